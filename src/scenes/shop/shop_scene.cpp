// The shop's interface: coin total and coin button, the seven tabs over the goods grid,
// the trade button, the exchange and sale pop-ups and the coin-pack panel; and the
// scene registration.
#include "scenes/shop/shop_scene.h"

#include <algorithm>
#include <string>

#include "core/localization.h"
#include "core/shop_rules.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "scenes/shop/in_app_purchase.h"
#include "scenes/shop/shop_cards.h"
#include "scenes/shop/shop_decor.h"
#include "services/model_preview.h"
#include "scenes/shop/shop_script.h"
#include "services/room_scene.h"
#include "services/widgets.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

const glm::vec4 kCream{1.0f, 0.98f, 0.93f, 1};
const glm::vec4 kEdge{0.80f, 0.62f, 0.42f, 1};
const glm::vec4 kGreen{0.40f, 0.72f, 0.38f, 1};
const glm::vec4 kBlue{0.42f, 0.63f, 0.87f, 1};
const glm::vec4 kPink{0.96f, 0.50f, 0.60f, 1};

// Goods panel on the canvas (x, y from the top left).
constexpr float kPanelX = 642, kPanelY = 108, kPanelW = 672, kPanelH = 534;

struct TabLook {
  const char* icon;  // Material Icons code point
  glm::vec4 color;
};
const TabLook kTabLooks[8] = {
    {"", {}},
    {"eac6", {0.93f, 0.62f, 0.38f, 1}},  // table_restaurant
    {"efed", {0.55f, 0.76f, 0.46f, 1}},  // chair
    {"efdf", {0.42f, 0.63f, 0.87f, 1}},  // bed
    {"ea12", {0.80f, 0.58f, 0.86f, 1}},  // toys
    {"e1bc", {0.96f, 0.50f, 0.60f, 1}},  // wallpaper
    {"e3ec", {0.74f, 0.60f, 0.44f, 1}},  // grid_on
    {"e544", {0.98f, 0.72f, 0.25f, 1}},  // local_drink
};
const char* const kItemsLabel = TextId("SHOP_TAB_ITEMS");

ui::Text& Text(GameObject& o, float size, glm::vec4 color, ui::TextAnchor align = ui::TextAnchor::MiddleCenter,
               float minSize = 12) {
  return AddFitLabel(o, size, color, align, minSize);
}

GameObject& PillButton(const std::string& name, platform::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, glm::vec4 color, const std::string& label, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, anchor, pos, size);
  RoundedPanel(b, color, size.y / 2, 4, glm::vec4(1));
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  GameObject& t = CentredBox("Label", &b.transform(), {0.5f, 0.5f}, {0, 0}, size - glm::vec2(24, 8));
  ui::Text& text = Text(t, 28, glm::vec4(1));
  text.fontStyle = ui::FontStyle::Bold;
  text.text = label;
  return b;
}

GameObject& CloseButton(const std::string& name, platform::Transform* parent, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, {1, 0}, {-12, 12}, {64, 64});
  RoundedPanel(b, glm::vec4(0.85f, 0.45f, 0.40f, 1), 32, 4, glm::vec4(1));
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  GameObject& icon = CentredBox("Icon", &b.transform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
  icon.AddComponent<ui::Image>(ui::IconSprite("close", 64)).raycastTarget = false;
  return b;
}

GameObject& FullScreen(const std::string& name, platform::Transform* parent) {
  GameObject& o = ui::CreateUiObject(name, parent);
  o.GetComponent<ui::RectTransform>()->Stretch();
  return o;
}

// Calls op on the live shop, if any.
std::function<void()> OnShop(std::function<void(ShopScript&)> op) {
  return [op] {
    if (ShopScript* s = ShopScript::InstanceIfAny()) op(*s);
  };
}

void BuildCoins(ShopScript& shop, GameObject& canvas) {
  GameObject& unit = UiBox("myCoinUnit", &canvas.transform(), {0, 0}, {136, 36}, {270, 72});
  RoundedPanel(unit, kCream, 36, 4, kEdge);
  GameObject& coin = CentredBox("CoinIcon", &unit.transform(), {0, 0.5f}, {42, 0}, {54, 54});
  coin.AddComponent<ui::Image>(ui::EmojiSprite("🪙", 96)).raycastTarget = false;
  GameObject& text = UiBox("coinText", &unit.transform(), {0, 0}, {78, 8}, {176, 56});
  ui::Text& t = Text(text, 36, glm::vec4(0.80f, 0.42f, 0.08f, 1), ui::TextAnchor::MiddleRight, 16);
  t.fontStyle = ui::FontStyle::Bold;
  shop.coinText = t;
  shop.myCoinUnit = unit.handle();

  GameObject& btn = CentredBox("btnPurchaseCoin", &canvas.transform(), {0, 0}, {452, 72}, {72, 72});
  RoundedPanel(btn, kGreen, 36, 4, glm::vec4(1));
  btn.AddComponent<ui::Button>().onClick.AddListener(OnShop([](ShopScript& s) { s.OpenPurchasePanel(true); }));
  GameObject& plus = CentredBox("Icon", &btn.transform(), {0.5f, 0.5f}, {0, 0}, {48, 48});
  plus.AddComponent<ui::Image>(ui::IconSprite("add", 64)).raycastTarget = false;
  shop.btnPurchaseCoin = btn.handle();
}

void BuildTabs(ShopScript& shop, GameObject& canvas) {
  const float w = 92, gap = 4;
  for (int no = 1; no <= shop::kItemsTab; ++no) {
    GameObject& t = UiBox("tab" + std::to_string(no), &canvas.transform(), {0, 0},
                          {kPanelX + (no - 1) * (w + gap), kPanelY - 94}, {w, 100});
    RoundedPanel(t, kTabLooks[no].color, 22, 4, glm::vec4(1));
    t.AddComponent<ui::CanvasGroup>();
    t.AddComponent<ui::Button>().onClick.AddListener(OnShop([no](ShopScript& s) { s.ChangeCategory(no); }));
    GameObject& icon = CentredBox("Icon", &t.transform(), {0.5f, 0}, {0, 36}, {48, 48});
    icon.AddComponent<ui::Image>(ui::IconSprite(kTabLooks[no].icon, 64)).raycastTarget = false;
    GameObject& label = CentredBox("Label", &t.transform(), {0.5f, 0}, {0, 74}, {w - 8, 26});
    const shop::ShopTab* tab = shop::TabOf(no);
    ui::Text& text = Text(label, 18, glm::vec4(1), ui::TextAnchor::MiddleCenter, 10);
    text.fontStyle = ui::FontStyle::Bold;
    text.text = nimlet::GameText(tab ? tab->label : kItemsLabel);
    shop.tab[no] = t.handle();
  }
}

void BuildGoodsPanel(ShopScript& shop, GameObject& canvas) {
  GameObject& panel = UiBox("GoodsPanel", &canvas.transform(), {0, 0}, {kPanelX, kPanelY}, {kPanelW, kPanelH});
  RoundedPanel(panel, kCream, 24, 5, glm::vec4(1));
  GameObject& bg = UiBox("backGroundRawImage", &panel.transform(), {0, 0}, {8, 8}, {kPanelW - 16, kPanelH - 16});
  auto& raw = bg.AddComponent<ui::RawImage>();
  raw.raycastTarget = false;
  raw.uvRect = {0, 0, 3, 2.4f};
  shop.backGroundRawImage = raw;
  shop.blue_bg = platform::LoadTexture("Texture/shop/blue_bg");
  shop.pink_bg = platform::LoadTexture("Texture/shop/pink_bg");

  GameObject& view = UiBox("ContentScroll", &panel.transform(), {0, 0}, {12, 12}, {kPanelW - 24, kPanelH - 78});
  view.AddComponent<ui::Image>(ui::PanelSprite(), glm::vec4(1, 1, 1, 0));  // takes the drags
  view.AddComponent<ui::RectMask>();
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  scroll.horizontal = false;
  scroll.movementType = ui::MovementType::Clamped;
  GameObject& content = UiBox("ContentBox", &view.transform(), {0, 0}, {0, 0}, {kPanelW - 24, 100});
  auto& grid = content.AddComponent<ui::GridLayoutGroup>();
  grid.cellSize = {kGoodsCardWidth, kGoodsCardHeight};
  grid.spacing = {12, 12};
  grid.padding = {6, 6, 6, 6};
  grid.constraint = ui::GridConstraint::FixedColumnCount;
  grid.constraintCount = 2;
  scroll.content = *content.GetComponent<ui::RectTransform>();
  scroll.viewport = *view.GetComponent<ui::RectTransform>();
  shop.ContentBox = content.handle();
  shop.ContentScroll = view.handle();

  GameObject& counter = CentredBox("categoryHasValueText", &panel.transform(), {0.5f, 1}, {0, -34}, {kPanelW - 40, 50});
  RoundedPanel(counter, glm::vec4(0.36f, 0.25f, 0.16f, 0.85f), 25).raycastTarget = false;
  GameObject& counterText = CentredBox("Text", &counter.transform(), {0.5f, 0.5f}, {0, 0}, {kPanelW - 70, 44});
  Text(counterText, 24, glm::vec4(1), ui::TextAnchor::MiddleCenter, 12);
  shop.categoryHasValueText = counter.handle();
}

void BuildTradeButton(ShopScript& shop, GameObject& canvas) {
  GameObject& b = UiBox("changebuysellBtn", &canvas.transform(), {0, 1}, {136, -20}, {236, 96});
  RoundedPanel(b, kCream, 48, 5, kEdge);
  b.AddComponent<ui::Button>().onClick.AddListener(OnShop([](ShopScript& s) { s.ChangeTradeSide(); }));
  // UiBox pivots at the anchor: y counts up from the bottom edge here.
  b.GetComponent<ui::RectTransform>()->SetAnchoredPosition({136, -20});
  GameObject& icon = CentredBox("changebuysellBtnImage", &b.transform(), {0, 0.5f}, {50, 0}, {64, 64});
  shop.buy_image = ui::IconSprite("shopping_cart", 96);
  shop.sell_image = ui::IconSprite("e263", 96);  // monetization_on
  auto& image = icon.AddComponent<ui::Image>(shop.sell_image);
  image.raycastTarget = false;
  shop.changebuysellBtnImage = image;
  GameObject& label = UiBox("sell_buy_text", &b.transform(), {0, 0}, {90, 14}, {130, 68});
  ui::Text& text = Text(label, 36, glm::vec4(1));
  text.fontStyle = ui::FontStyle::Bold;
  shop.sell_buy_text = text;
}

struct PopUp {
  GameObject* box = nullptr;
  ui::Text* name = nullptr;
  ui::Text* price = nullptr;
  ui::Text* value = nullptr;
  GameObject* image = nullptr;
  GameObject* back = nullptr;
};

// The exchange and sale pop-ups share one layout: the good on a plate, its name, price
// and count, and the action button.
PopUp BuildPopUp(GameObject& canvas, const std::string& suffix, glm::vec4 plate, glm::vec4 action,
                 const std::string& actionLabel, std::function<void()> onAction, std::function<void()> onClose) {
  PopUp p;
  GameObject& box = CentredBox((suffix.empty() ? "exchangeBox" : "saleBox"), &canvas.transform(), {0.5f, 0.5f},
                               {0, 10}, {680, 430});
  RoundedPanel(box, kCream, 32, 6, kEdge);
  p.box = &box;
  GameObject& name = UiBox("popUpNameText" + suffix, &box.transform(), {0, 0}, {40, 26}, {600, 60});
  p.name = &Text(name, 34, kUiInk, ui::TextAnchor::MiddleCenter, 16);
  p.name->fontStyle = ui::FontStyle::Bold;
  p.name->richText = true;

  GameObject& plateBox = UiBox("Plate", &box.transform(), {0, 0}, {40, 100}, {290, 290});
  RoundedPanel(plateBox, plate, 24).raycastTarget = false;
  GameObject& back = CentredBox("popUpItemBackImage" + suffix, &plateBox.transform(), {0.5f, 0.5f}, {0, 0}, {280, 280});
  back.AddComponent<ui::RawImage>().raycastTarget = false;
  p.back = &back;
  GameObject& image = CentredBox("popUpImage" + suffix, &plateBox.transform(), {0.5f, 0.5f}, {0, 0}, {240, 240});
  image.AddComponent<ui::RawImage>().raycastTarget = false;
  image.SetActive(false);
  p.image = &image;

  GameObject& pricePill = UiBox("PricePill", &box.transform(), {0, 0}, {360, 120}, {280, 76});
  RoundedPanel(pricePill, glm::vec4(0.45f, 0.32f, 0.22f, 1), 38).raycastTarget = false;
  GameObject& coin = CentredBox("CoinIcon", &pricePill.transform(), {0, 0.5f}, {44, 0}, {52, 52});
  coin.AddComponent<ui::Image>(ui::EmojiSprite("🪙", 96)).raycastTarget = false;
  GameObject& price = UiBox("popUpPriceText" + suffix, &pricePill.transform(), {0, 0}, {80, 8}, {180, 60});
  p.price = &Text(price, 38, glm::vec4(1), ui::TextAnchor::MiddleCenter, 16);
  p.price->fontStyle = ui::FontStyle::Bold;

  GameObject& value = UiBox("popUpValueText" + suffix, &box.transform(), {0, 0}, {360, 210}, {280, 50});
  p.value = &Text(value, 28, kUiInk, ui::TextAnchor::MiddleCenter, 14);

  GameObject& act = PillButton(suffix.empty() ? "btnExchange" : "btnSell", &box.transform(), {0, 0}, {500, 330},
                               {260, 84}, action, actionLabel, std::move(onAction));
  (void)act;
  CloseButton("btnClose" + suffix, &box.transform(), std::move(onClose));
  box.SetActive(false);
  return p;
}

void BuildPopUps(ShopScript& shop, GameObject& canvas) {
  GameObject& black = FullScreen("BlackBackGround", &canvas.transform());
  black.AddComponent<ui::Image>(ui::PanelSprite(ui::PanelStyle{0, 0, glm::vec4(1), glm::vec4(0), 1}),
                                glm::vec4(0, 0, 0, 0.8f));
  black.SetActive(false);
  shop.BlackBackGround = black.handle();

  PopUp ex = BuildPopUp(
      canvas, "", glm::vec4(0.88f, 0.94f, 1.0f, 1), kGreen,
      nimlet::GameText("SHOP_EXCHANGE"),
      OnShop([](ShopScript& s) { s.ExchangeItem(); }), OnShop([](ShopScript& s) { s.DisplayExchangeBox(false); }));
  shop.exchangeBox = ex.box->handle();
  shop.popUpNameText = *ex.name;
  shop.popUpPriceText = *ex.price;
  shop.popUpValueText = *ex.value;
  shop.popUpImage = ex.image->handle();
  shop.popUpItemBackImage = ex.back->handle();
  if (GameObject* b = GameObject::Find("btnExchange")) shop.btnExchange = b->handle();

  PopUp sale = BuildPopUp(
      canvas, "_sale", glm::vec4(1.0f, 0.90f, 0.92f, 1), kPink, nimlet::GameText("SHOP_SELL"),
      OnShop([](ShopScript& s) { s.SellItem(); }), OnShop([](ShopScript& s) { s.DisplaySaleBox(false); }));
  shop.saleBox = sale.box->handle();
  shop.popUpNameText_sale = *sale.name;
  shop.popUpPriceText_sale = *sale.price;
  shop.popUpValueText_sale = *sale.value;
  shop.popUpImage_sale = sale.image->handle();
  shop.popUpItemBackImage_sale = sale.back->handle();
}

void BuildPurchasePanel(ShopScript& shop, GameObject& canvas) {
  GameObject& panel = FullScreen("purchasePanel", &canvas.transform());
  shop.purchasePanel = panel.handle();
  GameObject& backdrop = FullScreen("purchaseBackdrop", &panel.transform());
  backdrop.AddComponent<ui::Image>(ui::PanelSprite(ui::PanelStyle{0, 0, glm::vec4(1), glm::vec4(0), 1}),
                                   glm::vec4(0, 0, 0, 0.8f));
  shop.purchaseBackdrop = backdrop.handle();

  GameObject& list = CentredBox("purchaseItemListUnit", &panel.transform(), {0.5f, 0.5f}, {0, 0}, {960, 470});
  RoundedPanel(list, kCream, 32, 6, kEdge);
  shop.purchaseItemListUnit = list.handle();
  GameObject& title = UiBox("Title", &list.transform(), {0, 0}, {40, 22}, {880, 60});
  ui::Text& t = Text(title, 36, kUiInk);
  t.fontStyle = ui::FontStyle::Bold;
  t.text = nimlet::GameText("SHOP_BUY_COINS");
  const char* ops[] = {"PurchaseCoin5000", "PurchaseCoin28000", "PurchaseCoin60000"};
  int i = 0;
  for (const shop::CoinPack& pack : shop::CoinPacks()) {
    const std::string op = ops[i];
    GameObject& b = UiBox(std::string("Btn_") + op, &list.transform(), {0, 0}, {50 + i * 295.0f, 100}, {270, 330});
    RoundedPanel(b, glm::vec4(1.0f, 0.95f, 0.80f, 1), 26, 4, glm::vec4(0.95f, 0.72f, 0.30f, 1));
    b.AddComponent<ui::Button>().onClick.AddListener([op] {
      if (InAppPurcahse* iap = InAppPurcahse::InstanceIfAny()) iap->CallMethod(op);
    });
    // More coins, a taller pile.
    for (int c = 0; c <= i; ++c) {
      GameObject& coin = CentredBox("CoinIcon", &b.transform(), {0.5f, 0}, {(c - i / 2.0f) * 56, 84 - c * 6}, {84, 84});
      coin.AddComponent<ui::Image>(ui::EmojiSprite("🪙", 128)).raycastTarget = false;
    }
    GameObject& amount = CentredBox("Coins", &b.transform(), {0.5f, 0}, {0, 170}, {240, 56});
    ui::Text& a = Text(amount, 40, glm::vec4(0.80f, 0.42f, 0.08f, 1));
    a.fontStyle = ui::FontStyle::Bold;
    a.text = std::to_string(pack.coins);
    GameObject& pill = CentredBox("PricePill", &b.transform(), {0.5f, 0}, {0, 262}, {220, 66});
    RoundedPanel(pill, kGreen, 33, 3, glm::vec4(1)).raycastTarget = false;
    GameObject& price = CentredBox("purchaseValueText" + std::to_string(i + 1), &pill.transform(), {0.5f, 0.5f},
                                   {0, 0}, {196, 56});
    ui::Text& pt = Text(price, 32, glm::vec4(1));
    pt.fontStyle = ui::FontStyle::Bold;
    shop.purchaseValueText[i + 1] = pt;
    ++i;
  }
  // On the panel, not the list: it must stay when the list gives way to a message.
  GameObject& corner = CentredBox("PurchaseCloseCorner", &panel.transform(), {0.5f, 0.5f}, {480, -235}, {0, 0});
  CloseButton("btnClosePurchase", &corner.transform(), OnShop([](ShopScript& s) { s.OpenPurchasePanel(false); }));

  GameObject& loading = CentredBox("purchaseLoadingText", &panel.transform(), {0.5f, 0.5f}, {0, 0}, {900, 120});
  ui::Text& lt = Text(loading, 44, glm::vec4(1));
  lt.fontStyle = ui::FontStyle::Bold;
  shop.purchaseLoadingText = lt;
  loading.SetActive(false);

  GameObject& thanks = CentredBox("purchaseComfirmPopupBG", &panel.transform(), {0.5f, 0.5f}, {0, 0}, {640, 360});
  RoundedPanel(thanks, kCream, 32, 6, glm::vec4(0.95f, 0.72f, 0.30f, 1));
  GameObject& coin = CentredBox("CoinIcon", &thanks.transform(), {0.5f, 0}, {0, 66}, {90, 90});
  coin.AddComponent<ui::Image>(ui::EmojiSprite("🪙", 128)).raycastTarget = false;
  GameObject& done = UiBox("purchaseCompleteText", &thanks.transform(), {0, 0}, {30, 116}, {580, 140});
  ui::Text& dt = Text(done, 32, kUiInk, ui::TextAnchor::MiddleCenter, 14);
  shop.purchaseCompleteText = dt;
  PillButton("btnPurchaseOk", &thanks.transform(), {0.5f, 1}, {0, -50}, {200, 70}, kBlue, nimlet::GameText("BUTTON_OK"),
             OnShop([](ShopScript& s) { s.OpenPurchasePanel(false); }));
  thanks.SetActive(false);
  shop.purchaseComfirmPopupBG = thanks.handle();
  panel.SetActive(false);
}

// Keeps the grid's content as tall as its rows, so the view scrolls over all of them.
class ContentFit : public platform::Component {
 public:
  void LateUpdate() override {
    auto* grid = gameObject().GetComponent<ui::GridLayoutGroup>();
    auto* rt = gameObject().GetComponent<ui::RectTransform>();
    if (!grid || !rt) return;
    int n = 0;
    for (platform::Transform* c : transform().children()) n += c->gameObject().activeSelf() && !c->gameObject().destroyPending();
    const int columns = std::max(grid->constraintCount, 1);
    const int rows = (n + columns - 1) / columns;
    rt->sizeDelta.y = grid->padding.y + grid->padding.w + rows * grid->cellSize.y + std::max(rows - 1, 0) * grid->spacing.y;
  }
};

// The scene's name hangs over the counter like a shop sign, clear of the tabs.
void PlaceSign() {
  GameObject* title = GameObject::Find("sceneTitleText");
  auto* rt = title ? title->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {360, 70};
  rt->SetAnchoredPosition({322, 122});
}

void BuildShop(GameObject* canvas) {
  if (!canvas) return;
  PlaceSign();
  BuildShopDecor();
  GameObject& controller = GameObject::Create("ShopScript");
  auto& shop = controller.AddComponent<ShopScript>();
  BuildCoins(shop, *canvas);
  BuildGoodsPanel(shop, *canvas);
  BuildTabs(shop, *canvas);
  BuildTradeButton(shop, *canvas);
  if (GameObject* content = shop.ContentBox.Get()) content->AddComponent<ContentFit>();
  BuildPopUps(shop, *canvas);
  BuildPurchasePanel(shop, *canvas);
  controller.AddComponent<InAppPurcahse>();
}

}  // namespace

void RegisterShopScene() {
  platform::SceneManager::Register("Shop", [] {
    static const RoomSceneLook look{"Shop", TextAll("SHOP_SHOP"), {0.9f, 0.94f, 1.0f, 1}, true};
    SceneCommon common = BuildRoomScene(look);
    BuildShop(common.canvas);
  });
}

}  // namespace nimlet
