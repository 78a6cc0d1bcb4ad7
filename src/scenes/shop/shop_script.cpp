// ShopScript: tabs, the card loader, the exchange and sale pop-ups, the trade side and
// the coin-pack panel's opening and closing.
#include "scenes/shop/shop_script.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/prefs_ex.h"
#include "core/shop_rules.h"
#include "core/text_table.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/services/device.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "scenes/shop/in_app_purchase.h"
#include "scenes/shop/shop_cards.h"
#include "services/model_preview.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;
using platform::PrefsStore;

namespace {

constexpr int kMaxCards = 100;  // rows the loader handles at most per tab
constexpr int kLookAhead = 3;   // rows made ahead of the last one seen
constexpr float kCounterRestY = -34;  // the counter's place under the grid (from the panel's bottom)
const glm::vec4 kPriceWhite{1, 1, 1, 1};
const glm::vec4 kPriceRed{1.0f, 0.36f, 0.36f, 1};
const glm::vec4 kBuyColor{23 / 255.0f, 151 / 255.0f, 196 / 255.0f, 1};
const glm::vec4 kSellColor{1.0f, 64 / 255.0f, 96 / 255.0f, 1};

DataManager* Data() { return DataManager::InstanceIfAny(); }

void SetText(const platform::Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* text = t.Get()) text->text = s;
}

void SetAlpha(GameObject* o, float alpha) {
  if (!o) return;
  auto* g = o->GetComponent<ui::CanvasGroup>();
  if (!g) g = &o->AddComponent<ui::CanvasGroup>();
  g->alpha = alpha;
}


// The first object of that name below parent (depth first).
GameObject* FindChild(GameObject& parent, const std::string& name) {
  for (platform::Transform* c : parent.transform().children()) {
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* below = FindChild(c->gameObject(), name)) return below;
  }
  return nullptr;
}

ui::Text* ChildText(GameObject& card, const std::string& name) {
  GameObject* o = FindChild(card, name);
  return o ? o->GetComponent<ui::Text>() : nullptr;
}

}  // namespace


void PlayRefusal() { PlayEffect(SoundManager::SE_duck[0]); }

// ---- component ----

namespace {

// "ui NAME 0|1" as a flag.
std::string FlagOperation(const std::vector<std::string>& args, const std::function<void(bool)>& run) {
  if (args.size() != 1 || (args[0] != "0" && args[0] != "1")) return "one argument, 0 or 1, expected";
  run(args[0] == "1");
  return {};
}

}  // namespace

void ShopScript::Awake() {
  RegisterMethod("ExchangeItem", [this] { ExchangeItem(); });
  RegisterMethod("ChangeTradeSide", [this] { ChangeTradeSide(); });
  RegisterMethod("SellItem", [this] { SellItem(); });
  for (const char* op : {"PurchaseCoin5000", "PurchaseCoin28000", "PurchaseCoin60000"}) {
    const std::string name = op;
    RegisterMethod(name, [this, name] {
      if (InAppPurcahse* iap = gameObject().GetComponent<InAppPurcahse>()) iap->CallMethod(name);
    });
  }
  AddUiMethods(*this);
  platform::Ref<ShopScript> self = this;
  AddUiOperation(gameObject(), "ChangeCategory", [self](const std::vector<std::string>& args) -> std::string {
    ShopScript* s = self.Get();
    std::optional<int32_t> no = args.size() == 1 ? PrefsEx::ParseInt(args[0]) : std::nullopt;
    if (!s || !no || *no < 1 || *no > shop::kItemsTab) return "a tab number 1 to 7 expected";
    s->ChangeCategory(*no);
    return {};
  });
  AddUiOperation(gameObject(), "OpenPurchasePanel", [self](const std::vector<std::string>& args) {
    return FlagOperation(args, [self](bool on) {
      if (ShopScript* s = self.Get()) s->OpenPurchasePanel(on);
    });
  });
  AddUiOperation(gameObject(), "DisplayExchangeBox", [self](const std::vector<std::string>& args) -> std::string {
    if (args.size() == 1 && args[0] == "1") return "opens from a card only";
    return FlagOperation(args, [self](bool) {
      if (ShopScript* s = self.Get()) s->DisplayExchangeBox(false);
    });
  });
  AddUiOperation(gameObject(), "DisplaySaleBox", [self](const std::vector<std::string>& args) -> std::string {
    if (args.size() == 1 && args[0] == "1") return "opens from a card only";
    return FlagOperation(args, [self](bool) {
      if (ShopScript* s = self.Get()) s->DisplaySaleBox(false);
    });
  });
}

void ShopScript::Start() {
  // Music and the coin button come from the scene's frame and InAppPurcahse.
  DataManager* data = Data();
  getAchievementValue = data ? shop::CertificateCount(data->getAchievement) : 0;
  SetActive(exchangeBox, false);
  SetActive(saleBox, false);
  SetActive(BlackBackGround, false);
  SetActive(purchasePanel, false);
  ShowCoin();
  currentPanelNo = 1;
  createdNo = displayedNo = 0;
  ChangeTabColor(1);
  UpdateTradeButton();
  CheckHasValue();
  platform::Ref<ShopScript> self = this;
  // The back key closes the exchange box, else the sale box; with neither open the
  // scene's last resort leads back to "Main".
  SystemManager::AddBackHandler("Shop", gameObject(), BackOrder::ExchangeBox, [self] {
    ShopScript* s = self.Get();
    GameObject* box = s ? s->exchangeBox.Get() : nullptr;
    if (!box || !box->activeSelf()) return false;
    s->DisplayExchangeBox(false);
    return true;
  });
  SystemManager::AddBackHandler("Shop", gameObject(), BackOrder::SaleBox, [self] {
    ShopScript* s = self.Get();
    GameObject* box = s ? s->saleBox.Get() : nullptr;
    if (!box || !box->activeSelf()) return false;
    s->DisplaySaleBox(false);
    return true;
  });
}

void ShopScript::Update() {
  if (isSellSide || currentPanelNo == shop::kItemsTab) return;
  const ShopData* table = CurrentTable();
  const shop::ShopTab* t = shop::TabOf(currentPanelNo);
  if (!table || !t) return;
  // One row a frame, a few rows ahead of what has been seen.
  const int limit = std::min(static_cast<int>(table->size()), displayedNo + kLookAhead);
  if (createdNo < kMaxCards && createdNo < limit) SetCardCategory(createdNo, t->category);
}

const ShopData* ShopScript::CurrentTable() const {
  const shop::ShopTab* t = shop::TabOf(currentPanelNo);
  return t ? MasterData::Get().ShopTable(t->category) : nullptr;
}

void ShopScript::ShowCoin() {
  if (DataManager* data = Data()) SetText(coinText, std::to_string(data->myCoin));
}

// ---- tabs ----

void ShopScript::ChangeTabColor(int no) {
  for (int i = 1; i <= shop::kItemsTab; ++i) SetAlpha(tab[i].Get(), i == no ? 1.0f : 0.3f);
}

void ShopScript::DestroyCards() {
  GameObject* content = ContentBox.Get();
  if (!content) return;
  for (platform::Transform* c : content->transform().children()) {
    // Out of the grid at once; the object goes at the end of the frame.
    c->gameObject().SetActive(false);
    GameObject::Destroy(c->gameObject());
  }
  if (GameObject* scroll = ContentScroll.Get())
    if (auto* s = scroll->GetComponent<ui::ScrollRect>()) {
      s->StopMovement();
      s->SetContentPosition({0, 0});
    }
}

void ShopScript::ChangeCategory(int no) {
  if (no < 1 || no > shop::kItemsTab || no == currentPanelNo) return;
  if (isSellSide && no == shop::kItemsTab) return;  // items are not sold
  DestroyCards();
  currentPanelNo = no;
  ChangeTabColor(no);
  GameObject* content = ContentBox.Get();
  auto* grid = content ? content->GetComponent<ui::GridLayoutGroup>() : nullptr;
  if (isSellSide) {
    InstantiateCard_Sell();
  } else {
    createdNo = displayedNo = 1;
    if (no == shop::kItemsTab) {
      DataManager* data = Data();
      for (const shop::ItemGood& g : shop::ItemGoods())
        SetItemCard(g.assetName, shop::ItemCardText(g.slot, data && data->itemValue.size() > shop::kSlotBoxExtension
                                                       ? data->itemValue[shop::kSlotBoxExtension]
                                                       : 0),
                    g.slot);
      if (grid) {
        grid->constraintCount = 1;
        grid->cellSize = {kItemCardWidth, kItemCardHeight};
      }
    } else if (grid) {
      grid->constraintCount = 2;
      grid->cellSize = {kGoodsCardWidth, kGoodsCardHeight};
    }
  }
  CheckHasValue();
}

void ShopScript::CheckHasValue() {
  GameObject* counter = categoryHasValueText.Get();
  isMaxCategoryHasValue = false;
  if (!counter) return;
  if (currentPanelNo == shop::kItemsTab) {
    counter->SetActive(false);
    return;
  }
  counter->SetActive(true);
  DataManager* data = Data();
  PrefsDictionary* owned = data ? shop::OwnedOf(*data, currentPanelNo) : nullptr;
  const int total = owned ? shop::OwnedTotal(*owned) : 0;
  const shop::ShopTab* t = shop::TabOf(currentPanelNo);
  if (!isSellSide && t && t->capacity - total <= 0) isMaxCategoryHasValue = true;
  if (auto* text = counter->GetComponentInChildren<ui::Text>()) text->text = shop::CounterText(currentPanelNo, isSellSide, total);
  // Slides up into place.
  auto* rt = counter->GetComponent<ui::RectTransform>();
  if (!rt) return;
  platform::Tween::Stop(*counter);
  const float restY = kCounterRestY;
  rt->SetAnchoredPosition({rt->anchoredPosition().x, restY + 20});
  platform::TweenArgs args;
  args.time = 0.3f;
  args.delay = 0.1f;
  args.easeType = "easeOutQuad";
  platform::Tween::ValueTo(*counter, restY + 20, restY, args, [h = counter->handle()](float y) {
    if (GameObject* o = h.Get())
      if (auto* r = o->GetComponent<ui::RectTransform>()) r->SetAnchoredPosition({r->anchoredPosition().x, y});
  });
}

// ---- the loader and the cards ----

void ShopScript::OnCardSeen(int row) { displayedNo = std::max(displayedNo, row); }

void ShopScript::SetCardCategory(int id, const std::string& category) {
  const ShopData* table = CurrentTable();
  DataManager* data = Data();
  if (!table || !data || id < 0 || id >= static_cast<int>(table->size())) {
    ++createdNo;
    return;
  }
  const ShopParam& row = table->Row(id);
  PrefsDictionary* owned = shop::OwnedOf(*data, currentPanelNo);
  const int count = owned ? shop::OwnedCount(*owned, row.path) : 0;
  switch (shop::DecideOffer(currentPanelNo, row, data->myLevel, count, getAchievementValue)) {
    case shop::Offer::Locked: InstantiateCard_CantExchange(category, id); break;
    case shop::Offer::Card:
    case shop::Offer::Hidden: InstantiateCard(category, id); break;
    case shop::Offer::SoldOut: displayedNo = std::max(displayedNo, id); break;
    case shop::Offer::Skip: break;
  }
  ++createdNo;
}

void ShopScript::InstantiateCard(const std::string& category, int id) {
  GameObject* content = ContentBox.Get();
  const ShopData* table = CurrentTable();
  DataManager* data = Data();
  if (!content || !table || !data) return;
  const ShopParam& row = table->Row(id);
  if (const int needed = shop::FigureCertificatesNeeded(row.path); needed > 0) {
    displayedNo = std::max(displayedNo, id);
    if (getAchievementValue < needed) return;
  }
  ShopItemInfo& card = MakeGoodsCard(*content, row.path);
  card.cardNo = id;
  card.myCategory = category;
  card.myAssetName = row.path;
  card.SetNames(row);
  card.myPrice = row.price;
  card.myMaxStock = row.stock;
  card.myLevel = row.level;
  card.viewport = ContentScroll;
  if (shop::IsFurnitureTab(currentPanelNo)) {
    card.is3D = true;
    PrefsDictionary* owned = shop::OwnedOf(*data, currentPanelNo);
    card.exchangedValue = owned ? shop::OwnedCount(*owned, row.path) : 0;
  }
  if (ui::Text* name = ChildText(card.gameObject(), "nameText")) name->text = card.Name();
  SetText(card.priceText, shop::PriceText(row.price));
  SetText(card.valueText, shop::IsFurnitureTab(currentPanelNo)
                              ? std::to_string(card.exchangedValue) + "/" + std::to_string(row.stock)
                              : std::string());
  if (GameObject* lv = FindChild(card.gameObject(), "levelText"))
    if (auto* t = lv->GetComponent<ui::Text>()) t->text = "LV." + std::to_string(row.level);
}

void ShopScript::InstantiateCard_CantExchange(const std::string& category, int id) {
  GameObject* content = ContentBox.Get();
  const ShopData* table = CurrentTable();
  if (!content || !table) return;
  const ShopParam& row = table->Row(id);
  ShopItemInfo_CantExchange& card = MakeLockedCard(*content, row.level);
  card.cardNo = id;
  card.myCategory = category;
  card.myAssetName = row.path;
  card.myLevel = row.level;
  card.is3D = shop::IsFurnitureTab(currentPanelNo);
  card.viewport = ContentScroll;
  SetText(card.infoText, shop::LockedText(row.level));
}

void ShopScript::SetItemCard(const std::string& assetName, const std::string& cardText, int itemNo) {
  GameObject* content = ContentBox.Get();
  DataManager* data = Data();
  if (!content || !data || itemNo < 0 || itemNo >= static_cast<int>(data->itemValue.size())) return;
  const int count = data->itemValue[itemNo];
  const std::optional<int> price = shop::ItemPrice(itemNo, count);
  if (!price) return;  // the box is as large as it gets
  ShopItemInfo_Item& card = MakeItemCard(*content, assetName);
  card.myID = itemNo;
  card.myAssetName = assetName;
  card.myName_Ja = cardText;
  card.myPrice = *price;
  card.myValue = count;
  if (GameObject* el = card.myItem3D.Get())
    if (auto* preview = el->GetComponent<ModelPreview>()) preview->modelScale = ItemPreviewScale(itemNo);
  SetText(card.nameText, cardText);
  SetText(card.priceText, shop::PriceText(*price));
  SetText(card.valueText, GameText("SHOP_OWNED", {{"count", count}}));
}

// ---- the exchange pop-up ----

void ShopScript::ShakeY(GameObject& o) {
  platform::Tween::Stop(o);
  o.transform().SetLocalScale(glm::vec3(1));
  platform::TweenArgs args;
  args.y = 0.1f;
  args.time = 1.0f;
  platform::Tween::ShakeScale(o, args);
}

void ShopScript::Refuse(platform::ObjectHandle& shaken) {
  if (GameObject* o = shaken.Get()) ShakeY(*o);
  PlayRefusal();
}

void ShopScript::ShowPreview(platform::ObjectHandle& back, const std::string& prefabPath, float scale,
                             glm::vec4 background) {
  GameObject* element = back.Get();
  if (!element) return;
  auto* preview = element->GetComponent<ModelPreview>();
  if (!preview) preview = &element->AddComponent<ModelPreview>();
  preview->pixels = 320;
  preview->modelScale = scale;
  preview->background = background;
  if (preview->Show(prefabPath)) currentItem3D = back;
}

void ShopScript::ClearPreview(platform::ObjectHandle& back) {
  if (GameObject* element = back.Get())
    if (auto* preview = element->GetComponent<ModelPreview>()) preview->Clear();
  currentItem3D = {};
}

void ShopScript::SelectItem(const std::string& itemName, int price, GameObject& currentCard) {
  DataManager* data = Data();
  if (!data) return;
  if (currentPanelNo != shop::kItemsTab && isMaxCategoryHasValue) {
    Refuse(categoryHasValueText);
    return;
  }
  currentItemCard = currentCard.handle();
  SetText(popUpNameText, itemName);
  SetText(popUpPriceText, shop::PriceText(price));
  SetText(popUpValueText, "");
  SetActive(popUpImage, false);
  ClearPreview(popUpItemBackImage);
  const glm::vec4 back{0.88f, 0.94f, 1.0f, 1};
  if (auto* good = currentCard.GetComponent<ShopItemInfo>()) {
    if (shop::IsFurnitureTab(currentPanelNo)) {
      SetText(popUpValueText, shop::OwnedLine(good->exchangedValue, good->myMaxStock));
      ShowPreview(popUpItemBackImage, GoodPrefabPath(good->myCategory, good->myAssetName), 1, back);
    } else if (GameObject* picture = popUpImage.Get()) {
      picture->SetActive(true);
      if (auto* raw = picture->GetComponent<ui::RawImage>()) {
        raw->texture = good->myItemTex;
        raw->color = glm::vec4(1);
      }
    }
  } else if (auto* item = currentCard.GetComponent<ShopItemInfo_Item>()) {
    int shown = item->myValue;
    if (item->myID == shop::kSlotBoxExtension)
      shown = shop::BoxExtensionsShown(item->myValue, PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE));
    SetText(popUpValueText, GameText("SHOP_OWNED", {{"count", shown}}));
    ShowPreview(popUpItemBackImage, ItemPrefabPath(item->myAssetName), ItemPreviewScale(item->myID),
                glm::vec4(1.0f, 0.95f, 0.82f, 1));
  }
  if (ui::Text* p = popUpPriceText.Get()) p->color = data->myCoin >= price ? kPriceWhite : kPriceRed;
  DisplayExchangeBox(true);
}

// The exchange and sale pop-ups open and close the same way: over the darkened shop,
// and closing clears the good they showed.
void ShopScript::DisplayTradeBox(platform::ObjectHandle& box, platform::ObjectHandle& preview,
                                 platform::ObjectHandle& picture, bool display) {
  GameObject* black = BlackBackGround.Get();
  if (display) {
    if (black && !black->activeSelf()) {
      black->SetActive(true);
      if (auto* image = black->GetComponent<ui::Image>())
        StartCoroutine(SystemManager::FadeBlack(platform::Ref<ui::Image>(*image), 0.3f, 0.8f, true));
    }
  } else {
    if (black) black->SetActive(false);
    ClearPreview(preview);
    if (GameObject* p = picture.Get()) {
      if (auto* raw = p->GetComponent<ui::RawImage>()) raw->texture.reset();
      p->SetActive(false);
    }
    currentItemCard = {};
  }
  if (GameObject* b = box.Get()) SystemManager::PopUpPanel(*b, display);
}

void ShopScript::DisplayExchangeBox(bool display) {
  DisplayTradeBox(exchangeBox, popUpItemBackImage, popUpImage, display);
}

void ShopScript::ExchangeItem() {
  DataManager* data = Data();
  GameObject* card = currentItemCard.Get();
  GameObject* box = exchangeBox.Get();
  if (!data || !card || !box || !box->activeSelf()) return;

  if (auto* item = card->GetComponent<ShopItemInfo_Item>()) {
    if (shop::CheckPurchase(shop::kItemsTab, 0, data->myCoin, item->myPrice) == shop::Refusal::NotEnoughCoins) {
      if (GameObject* p = popUpPriceText.Get() ? &popUpPriceText.Get()->gameObject() : nullptr) ShakeY(*p);
      Refuse(myCoinUnit);
      return;
    }
    std::optional<shop::BuyResult> bought = shop::BuyItem(*data, item->myID, item->myPrice);
    if (!bought) return;
    item->myValue = bought->newCount;
    if (item->myID == shop::kSlotBoxExtension) {
      if (bought->removeCard) {
        card->SetActive(false);
        GameObject::Destroy(*card);
      } else {
        item->myPrice = shop::BoxExtensionPrice(bought->newCount).value_or(99999);
        item->myName_Ja = shop::BoxExtensionName(bought->newCount);
        SetText(item->nameText, shop::ItemCardText(item->myID, bought->newCount));
        SetText(item->priceText, shop::PriceText(item->myPrice));
      }
    }
    SetText(item->valueText,
            GameText("SHOP_OWNED", {{"count", bought->newCount}}));
    ShowCoin();
    PlayEffect(SoundManager::SE_coin);
    DisplayExchangeBox(false);
    return;
  }

  auto* good = card->GetComponent<ShopItemInfo>();
  const ShopData* table = CurrentTable();
  if (!good || !table) return;
  PrefsDictionary* owned = shop::OwnedOf(*data, currentPanelNo);
  const shop::Refusal refusal =
      shop::CheckPurchase(currentPanelNo, owned ? shop::OwnedTotal(*owned) : 0, data->myCoin, good->myPrice);
  if (refusal == shop::Refusal::CategoryFull) {
    Refuse(categoryHasValueText);
    return;
  }
  if (refusal == shop::Refusal::NotEnoughCoins) {
    if (GameObject* p = popUpPriceText.Get() ? &popUpPriceText.Get()->gameObject() : nullptr) ShakeY(*p);
    Refuse(myCoinUnit);
    return;
  }
  std::optional<shop::BuyResult> bought = shop::BuyGood(*data, currentPanelNo, table->Row(good->cardNo));
  if (!bought) return;
  good->exchangedValue = bought->newCount;
  if (bought->removeCard) {
    card->SetActive(false);
    GameObject::Destroy(*card);
  } else {
    SetText(good->valueText, std::to_string(bought->newCount) + "/" + std::to_string(good->myMaxStock));
  }
  ShowCoin();
  PlayEffect(SoundManager::SE_coin);
  DisplayExchangeBox(false);
  CheckHasValue();
}

// ---- the sell side ----

void ShopScript::UpdateTradeButton() {
  if (ui::Image* image = changebuysellBtnImage.Get()) {
    image->sprite = isSellSide ? buy_image : sell_image;
    image->color = isSellSide ? kBuyColor : kSellColor;
  }
  if (ui::Text* t = sell_buy_text.Get()) {
    t->text = shop::TradeButtonText(isSellSide);
    t->color = isSellSide ? kBuyColor : kSellColor;
  }
  if (ui::RawImage* bg = backGroundRawImage.Get()) bg->texture = isSellSide ? pink_bg : blue_bg;
  SetActive(tab[shop::kItemsTab], !isSellSide);
}

void ShopScript::ChangeTradeSide() {
  isSellSide = !isSellSide;
  DestroyCards();
  createdNo = displayedNo = 1;
  if (currentPanelNo == shop::kItemsTab) currentPanelNo = 1;
  ChangeTabColor(currentPanelNo);
  UpdateTradeButton();
  GameObject* content = ContentBox.Get();
  if (auto* grid = content ? content->GetComponent<ui::GridLayoutGroup>() : nullptr) {
    grid->constraintCount = 2;
    grid->cellSize = {kGoodsCardWidth, kGoodsCardHeight};
  }
  if (isSellSide) InstantiateCard_Sell();
  CheckHasValue();
}

void ShopScript::InstantiateCard_Sell() {
  GameObject* content = ContentBox.Get();
  DataManager* data = Data();
  const shop::ShopTab* t = shop::TabOf(currentPanelNo);
  const ShopData* table = CurrentTable();
  if (!content || !data || !t || !table) return;
  PrefsDictionary* owned = shop::OwnedOf(*data, currentPanelNo);
  if (!owned) return;
  for (const auto& [asset, count] : *owned) {
    if (count <= 0) continue;
    SellItemInfo& card = MakeSellCard(*content, asset);
    card.myCategory = t->category;
    card.myAssetName = asset;
    card.exchangedValue = count;
    card.is3D = shop::IsFurnitureTab(currentPanelNo);
    card.viewport = ContentScroll;
    for (int row = 1; row < static_cast<int>(table->size()); ++row) {
      const ShopParam& p = table->Row(row);
      if (p.path != asset) continue;
      card.cardNo = row;
      card.SetNames(p);
      card.myPrice = shop::SellPrice(p.price);
      card.myMaxStock = p.stock;
      break;
    }
    if (card.cardNo == 0) platform::LogWarning("shop: " + asset + " is in no shop table; it sells for 0");
    if (ui::Text* name = ChildText(card.gameObject(), "nameText")) name->text = card.Name();
    SetText(card.valueText, "x " + std::to_string(count));
    SetText(card.priceText, std::to_string(card.myPrice));
  }
}

void ShopScript::SelectItem_Sell(const std::string& name, int price, GameObject& currentCard) {
  auto* card = currentCard.GetComponent<SellItemInfo>();
  if (!card) return;
  currentItemCard = currentCard.handle();
  SetText(popUpNameText_sale, name);
  SetText(popUpPriceText_sale, std::to_string(price));
  SetText(popUpValueText_sale, "");
  SetActive(popUpImage_sale, false);
  ClearPreview(popUpItemBackImage_sale);
  if (card->is3D) {
    SetText(popUpValueText_sale, shop::OwnedLine(card->exchangedValue, card->myMaxStock));
    ShowPreview(popUpItemBackImage_sale, GoodPrefabPath(card->myCategory, card->myAssetName), 1,
                glm::vec4(1.0f, 0.90f, 0.92f, 1));
  } else if (GameObject* picture = popUpImage_sale.Get()) {
    picture->SetActive(true);
    if (auto* raw = picture->GetComponent<ui::RawImage>()) {
      raw->texture = card->myItemTex;
      raw->color = glm::vec4(1);
    }
  }
  DisplaySaleBox(true);
}

void ShopScript::DisplaySaleBox(bool display) {
  DisplayTradeBox(saleBox, popUpItemBackImage_sale, popUpImage_sale, display);
}

void ShopScript::SellItem() {
  DataManager* data = Data();
  GameObject* cardObject = currentItemCard.Get();
  GameObject* box = saleBox.Get();
  if (!data || !cardObject || !box || !box->activeSelf()) return;
  auto* card = cardObject->GetComponent<SellItemInfo>();
  if (!card) return;
  std::optional<shop::SellResult> sold = shop::SellGood(*data, currentPanelNo, card->myAssetName, card->myPrice);
  if (!sold) {
    DisplaySaleBox(false);
    return;
  }
  card->exchangedValue = sold->newCount;
  if (sold->removeCard) {
    cardObject->SetActive(false);
    GameObject::Destroy(*cardObject);
  } else {
    SetText(card->valueText, "x " + std::to_string(sold->newCount));
  }
  ShowCoin();
  PlayEffect(SoundManager::SE_coin);
  DisplaySaleBox(false);
  CheckHasValue();
}

// ---- coin packs ----

void ShopScript::OpenPurchasePanel(bool isOpen) {
  platform::Audio* audio = SoundManager::audio();
  const float bgm = PrefsStore::GetFloat(DataManager::SETTING_BGM_VOLUME, 10);
  if (isOpen) {
    if (audio) audio->SetMusicVolume(bgm * 0.1f * 0.2f);
    if (GameObject* panel = purchasePanel.Get()) panel->SetActive(true);
    if (GameObject* backdrop = purchaseBackdrop.Get()) {
      if (auto* image = backdrop->GetComponent<ui::Image>())
        StartCoroutine(SystemManager::FadeBlack(platform::Ref<ui::Image>(*image), 0.3f, 0.8f, true));
    }
    if (GameObject* list = purchaseItemListUnit.Get()) {
      list->SetActive(false);
      SystemManager::PopUpPanel(*list, true);
    }
    SetActive(btnPurchaseCoin, false);
    if (GameObject* ex = exchangeBox.Get(); ex && ex->activeSelf()) DisplayExchangeBox(false);
    SetActive(purchaseComfirmPopupBG, false);
    if (ui::Text* t = purchaseLoadingText.Get()) t->gameObject().SetActive(false);
    isLoading = false;
    return;
  }
  if (isLoading) return;
  if (audio) audio->SetMusicVolume(bgm * 0.1f);
  SetActive(purchasePanel, false);
  SetActive(btnPurchaseCoin, InAppPurcahse::CoinButtonAllowed());
}

}  // namespace nimlet
