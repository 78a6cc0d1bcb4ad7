// The shop's card components and the card makers.
#include "scenes/shop/shop_cards.h"

#include <algorithm>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/shop_rules.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "services/model_preview.h"
#include "scenes/shop/shop_script.h"
#include "services/asset_bundle_manager.h"
#include "services/loading_rotation.h"
#include "services/loading_text_animation.h"
#include "services/widgets.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

// Builds the shop's cards and runs them while they scroll. The Make functions assemble a card from
// the small helpers, store handles to its parts in the info component and connect the button to
// SelectThisItem; the caller then fills in the good's data. For goods and sell cards, Update waits
// until the card overlaps the viewport, reports it to the ShopScript and loads the picture once. A
// successful load sets isLoadedResource, which unlocks selection, and OnDisable with OnEnable
// resets the cycle. Item cards load in Start instead, and locked cards only report being seen.
const glm::vec4 kCardFill{1.0f, 0.99f, 0.96f, 1};
const glm::vec4 kCardEdge{0.86f, 0.72f, 0.55f, 1};
const glm::vec4 kPlateFill{0.88f, 0.94f, 1.0f, 1};
const glm::vec4 kSellPlateFill{1.0f, 0.90f, 0.92f, 1};
const glm::vec4 kPriceInk{0.80f, 0.42f, 0.08f, 1};

// Accepts a name only if it can serve as a single path part: "chair_stool" passes, while "a/b",
// "..", and the empty string fail. A double dot inside a name, as in "a..b", is refused as well.
bool PlainName(const std::string& s) {
  return !s.empty() && s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
         s.find("..") == std::string::npos;
}

// Creates the box and its text in one step. The text is fitted to the box, with minSize as the
// lower bound for long translations.
ui::Text& Label(const std::string& name, GameObject& parent, glm::vec2 pos, glm::vec2 size, float fontSize,
                glm::vec4 color, ui::TextAnchor align = ui::TextAnchor::MiddleLeft, float minSize = 12) {
  GameObject& o = UiBox(name, &parent.transform(), {0, 0}, pos, size);
  return AddFitLabel(o, fontSize, color, align, minSize);
}

GameObject& CardBody(GameObject& content, const std::string& name, glm::vec2 size, glm::vec4 fill) {
  GameObject& card = UiBox(name, &content.transform(), {0, 0}, {0, 0}, size);
  RoundedPanel(card, fill, 20, 3, kCardEdge);
  // The button has no action yet. The makers fetch it with GetComponent and use it without a null
  // check, so it has to be added here.
  card.AddComponent<ui::Button>();
  return card;
}

// The coloured plate a picture sits on, with the loading marks over it.
GameObject& Plate(GameObject& card, ShopCardBase* base, glm::vec2 pos, float side, glm::vec4 fill) {
  GameObject& plate = UiBox("Plate", &card.transform(), {0, 0}, pos, {side, side});
  // Decoration does not take raycasts, so a tap on the plate reaches the card's button. The same
  // holds for the spinner, coin, paper and badge images.
  RoundedPanel(plate, fill, 16).raycastTarget = false;
  // A null base gives a bare plate. Item cards pass null because they are not a ShopCardBase and
  // have no handles for the loading marks.
  if (!base) return plate;
  GameObject& spinner = CentredBox("loadingImage", &plate.transform(), {0, -14}, {40, 40});
  auto& spin = spinner.AddComponent<ui::Image>(ui::IconSprite("refresh", 64), glm::vec4(0.55f, 0.62f, 0.75f, 1));
  spin.raycastTarget = false;
  spinner.AddComponent<LoadingRotation>();
  GameObject& text = CentredBox("loadingText", &plate.transform(), {0, 26}, {side - 8, 26});
  AddLabel(text, 16, glm::vec4(0.45f, 0.52f, 0.65f, 1));
  text.AddComponent<LoadingTextAnimation>();
  // Kept as handles so that LoadResource can hide both marks and OnDisable can bring them back.
  base->loadingImage = spinner.handle();
  base->loadingText = text.handle();
  return plate;
}

GameObject& CoinIcon(GameObject& parent, glm::vec2 pos, float side) {
  GameObject& coin = UiBox("CoinIcon", &parent.transform(), {0, 0}, pos, {side, side});
  auto& image = coin.AddComponent<ui::Image>(ui::EmojiSprite("🪙", 64));
  image.preserveAspect = true;
  image.raycastTarget = false;
  return coin;
}

ShopScript* Shop() { return ShopScript::InstanceIfAny(); }

}  // namespace

std::string GoodPrefabPath(const std::string& category, const std::string& assetName) {
  return AssetBundleManager::FurniturePath(category, assetName);
}
std::string GoodTexturePath(const std::string& category, const std::string& assetName) {
  return AssetBundleManager::PaperPath(category, assetName);
}
std::string ItemPrefabPath(const std::string& assetName) { return "Prefab/Item/" + assetName; }
float ItemPreviewScale(int slot) { return slot == shop::kSlotBoxExtension ? 0.85f : 1.5f; }

// ---- ShopCardBase ----

std::string ShopCardBase::Name() const { return TableText(myName_Ja, myName_En, myName_Tw, myName_Cn); }

// Copies all four languages, so Name() can choose at the time of the call instead of when the card
// was filled.
void ShopCardBase::SetNames(const ShopParam& row) {
  myName_Ja = row.nameJa;
  myName_En = row.nameEn;
  myName_Tw = row.nameTw;
  myName_Cn = row.nameCn;
}

// Arms Update again, so a card that is shown after being disabled loads its picture a second time.
void ShopCardBase::OnEnable() { isRendered = false; }

bool ShopCardBase::InView() const {
  GameObject* view = viewport.Get();
  auto* mine = gameObject().GetComponent<ui::RectTransform>();
  // Without a viewport, or without a rect on either side, the card counts as out of view and
  // therefore never loads.
  auto* theirs = view ? view->GetComponent<ui::RectTransform>() : nullptr;
  if (!mine || !theirs) return false;
  const auto a = mine->GetWorldCorners();
  const auto b = theirs->GetWorldCorners();
  // Corners run TL, TR, BR, BL with y down.
  return a[0].x < b[2].x && a[2].x > b[0].x && a[0].y < b[2].y && a[2].y > b[0].y;
}

void ShopCardBase::Update() {
  if (isRendered || !InView()) return;
  // Set before loading and whatever the result, so a missing asset is tried once per enable and
  // not on every frame.
  isRendered = true;
  // The shop hears of the card before the load and even if the load fails, so OnCardSeen says
  // nothing about the picture being there.
  if (ShopScript* s = Shop()) s->OnCardSeen(cardNo);
  LoadResource();
}

void ShopCardBase::LoadResource() {
  bool loaded = false;
  // Both names become parts of an asset path, so they are checked before any path is built.
  if (!PlainName(myCategory) || !PlainName(myAssetName)) {
    platform::LogWarning("shop: " + myCategory + "/" + myAssetName + " is no asset name");
  } else if (is3D) {
    if (GameObject* element = myItem3D.Get()) {
      auto* preview = element->GetComponent<ModelPreview>();
      // Show's result decides success; a missing preview component also leaves loaded false.
      loaded = preview && preview->Show(GoodPrefabPath(myCategory, myAssetName));
    }
  } else if (GameObject* element = Image.Get()) {
    const std::string path = GoodTexturePath(myCategory, myAssetName);
    // Existence is asked first, so an absent paper ends in the warning below and not in a load
    // attempt.
    std::shared_ptr<platform::Texture> texture = platform::Assets::Exists(path) ? platform::LoadTexture(path) : nullptr;
    if (!texture) {
      platform::LogWarning("shop: " + path + " が見つかりません");
    } else {
      // The card holds a clone, separate from the texture LoadTexture returned, and lets go of it
      // in OnDisable.
      myItemTex = texture->Clone();
      auto* raw = element->GetComponent<ui::RawImage>();
      if (raw) {
        raw->texture = myItemTex;
        // MakeGoodsCard and MakeSellCard create this image with alpha 0; opaque white makes it
        // visible and leaves the texture's colours unchanged.
        raw->color = glm::vec4(1);
      }
      loaded = true;
    }
  }
  if (!loaded) return;  // the loading marks stay: the good cannot be shown
  // SelectThisItem of goods and sell cards checks this flag, so it may only be set after a
  // successful load.
  isLoadedResource = true;
  if (GameObject* o = loadingImage.Get()) o->SetActive(false);
  if (GameObject* o = loadingText.Get()) o->SetActive(false);
}

void ShopCardBase::OnDisable() {
  // Cleared with the texture, so the card cannot be selected until it has loaded again.
  isLoadedResource = false;
  // Both references to the clone must go, the image's and the card's; either one left would keep
  // the texture alive.
  if (GameObject* element = Image.Get())
    if (auto* raw = element->GetComponent<ui::RawImage>()) raw->texture.reset();
  myItemTex.reset();
  if (GameObject* o = loadingImage.Get()) o->SetActive(true);
  if (GameObject* o = loadingText.Get()) o->SetActive(true);
}

// ---- ShopItemInfo ----

void ShopItemInfo::Start() {
  DataManager* data = DataManager::InstanceIfAny();
  // The badge marks goods of exactly the player's level: at level 7 a level 7 good shows it and a
  // level 6 good does not. It is decided once in Start, so myLevel must be filled in by then.
  // Without a DataManager the badge stays hidden.
  if (GameObject* badge = NewInfo.Get()) badge->SetActive(data && myLevel == data->myLevel);
}

void ShopItemInfo::SelectThisItem() {
  // A tap is ignored while the picture is still missing, so a good that cannot be shown cannot be
  // chosen either.
  if (!isLoadedResource) return;
  if (ShopScript* s = Shop()) s->SelectItem(Name(), myPrice, gameObject());
}

// Loads at once, without waiting for the view. The result of Show is not kept, and selection does
// not depend on it.
void ShopItemInfo_Item::Start() {
  if (GameObject* element = myItem3D.Get())
    if (auto* preview = element->GetComponent<ModelPreview>()) preview->Show(ItemPrefabPath(myAssetName));
}

void ShopItemInfo_Item::SelectThisItem() {
  // Despite its name, myName_Ja holds the card text in the current language, so no lookup through
  // Name() is needed here.
  if (ShopScript* s = Shop()) s->SelectItem(myName_Ja, myPrice, gameObject());
}

// Repeats the overlap test of ShopCardBase::InView, because this class does not derive from it; a
// change to one belongs in the other. Nothing in this class resets isRendered, so a locked card
// reports itself once and not again after being disabled and enabled.
void ShopItemInfo_CantExchange::Update() {
  if (isRendered) return;
  GameObject* view = viewport.Get();
  auto* mine = gameObject().GetComponent<ui::RectTransform>();
  auto* theirs = view ? view->GetComponent<ui::RectTransform>() : nullptr;
  if (!mine || !theirs) return;
  const auto a = mine->GetWorldCorners();
  const auto b = theirs->GetWorldCorners();
  if (!(a[0].x < b[2].x && a[2].x > b[0].x && a[0].y < b[2].y && a[2].y > b[0].y)) return;
  isRendered = true;
  if (ShopScript* s = Shop()) s->OnCardSeen(cardNo);
}

void SellItemInfo::SelectThisItem() {
  // Same gate as for goods, but the selection goes to the shop's sell side.
  if (!isLoadedResource) return;
  if (ShopScript* s = Shop()) s->SelectItem_Sell(Name(), myPrice, gameObject());
}

// ---- makers ----

ShopItemInfo& MakeGoodsCard(GameObject& content, const std::string& assetName) {
  GameObject& card = CardBody(content, assetName, {kGoodsCardWidth, kGoodsCardHeight}, kCardFill);
  auto& info = card.AddComponent<ShopItemInfo>();
  // The square plate fills the card's height: 12 above, 152 for the plate and 12 below make
  // kGoodsCardHeight, 176.
  GameObject& plate = Plate(card, &info, {12, 12}, 152, kPlateFill);
  // Both a model element and a paper image are built on every goods card, since is3D is not known
  // yet; LoadResource later uses one of them.
  GameObject& picture = CentredBox("myItem3D", &plate.transform(), {0, 0}, {146, 146});
  picture.AddComponent<ModelPreview>().background = kPlateFill;
  info.myItem3D = picture.handle();
  GameObject& paper = CentredBox("Image", &plate.transform(), {0, 0}, {124, 124});
  auto& raw = paper.AddComponent<ui::RawImage>();
  raw.raycastTarget = false;
  raw.color = glm::vec4(0);  // clear until the picture is there
  info.Image = paper.handle();

  // No reference to this label is stored in info, unlike the price and value texts, so code that
  // fills it has to find it by its object name.
  Label("nameText", card, {176, 12}, {132, 62}, 22, kUiInk, ui::TextAnchor::UpperLeft);
  CoinIcon(card, {174, 82}, 30);
  info.priceText = Label("priceText", card, {208, 78}, {104, 38}, 28, kPriceInk);
  info.priceText->fontStyle = ui::FontStyle::Bold;
  info.valueText = Label("valueText", card, {176, 124}, {82, 36}, 18, kUiInk);
  GameObject& levelPill = UiBox("LevelPill", &card.transform(), {0, 0}, {236, 128}, {66, 30});
  RoundedPanel(levelPill, glm::vec4(0.55f, 0.75f, 0.45f, 1), 15).raycastTarget = false;
  GameObject& level = CentredBox("levelText", &levelPill.transform(), {0.5f, 0.5f}, {0, 0}, {60, 26});
  AddFitLabel(level, 18, glm::vec4(1), ui::TextAnchor::MiddleCenter, 10).fontStyle = ui::FontStyle::Bold;

  // The negative offset lets the badge stick out over the card's corner.
  GameObject& badge = UiBox("NewInfo", &card.transform(), {0, 0}, {-6, -8}, {66, 30});
  RoundedPanel(badge, glm::vec4(0.93f, 0.30f, 0.32f, 1), 15, 2, glm::vec4(1)).raycastTarget = false;
  GameObject& badgeText = CentredBox("Text", &badge.transform(), {0.5f, 0.5f}, {0, 0}, {60, 26});
  ui::Text& newText = AddFitLabel(badgeText, 18, glm::vec4(1), ui::TextAnchor::MiddleCenter, 10);
  newText.text = "NEW";
  newText.fontStyle = ui::FontStyle::Bold;
  // Hidden until ShopItemInfo::Start compares the levels, so it does not flash on goods that are
  // not new.
  badge.SetActive(false);
  info.NewInfo = badge.handle();

  // The listener holds a Ref and tests it on each tap, so a component that is gone by then is
  // skipped instead of being reached through a dangling reference.
  platform::Ref<ShopItemInfo> self = info;
  card.GetComponent<ui::Button>()->onClick.AddListener([self] {
    if (ShopItemInfo* i = self.Get()) i->SelectThisItem();
  });
  return info;
}

ShopItemInfo_Item& MakeItemCard(GameObject& content, const std::string& assetName) {
  // A darker card: the effect lines of the item texts are gold.
  GameObject& card = CardBody(content, assetName, {kItemCardWidth, kItemCardHeight}, glm::vec4(0.47f, 0.34f, 0.24f, 1));
  auto& info = card.AddComponent<ShopItemInfo_Item>();
  // Here 12 + 126 + 12 gives kItemCardHeight, 150. The plate and the preview background share one
  // colour, so the model's square does not stand out.
  GameObject& plate = Plate(card, nullptr, {12, 12}, 126, glm::vec4(1.0f, 0.95f, 0.82f, 1));
  GameObject& picture = CentredBox("myItem3D", &plate.transform(), {0, 0}, {122, 122});
  auto& preview = picture.AddComponent<ModelPreview>();
  preview.background = glm::vec4(1.0f, 0.95f, 0.82f, 1);
  info.myItem3D = picture.handle();
  info.nameText = Label("nameText", card, {154, 16}, {300, 118}, 24, glm::vec4(1), ui::TextAnchor::MiddleLeft);
  // The item text carries markup, which would appear as raw tags without this.
  info.nameText->richText = true;
  CoinIcon(card, {470, 38}, 34);
  info.priceText = Label("priceText", card, {510, 34}, {130, 42}, 30, glm::vec4(1.0f, 0.85f, 0.45f, 1));
  info.priceText->fontStyle = ui::FontStyle::Bold;
  info.valueText = Label("valueText", card, {470, 90}, {170, 34}, 20, glm::vec4(1));
  platform::Ref<ShopItemInfo_Item> self = info;
  card.GetComponent<ui::Button>()->onClick.AddListener([self] {
    if (ShopItemInfo_Item* i = self.Get()) i->SelectThisItem();
  });
  return info;
}

// Built without CardBody, so it has the same size as a goods card but no button and cannot be
// tapped. Level 5 gives the object name "over5".
ShopItemInfo_CantExchange& MakeLockedCard(GameObject& content, int level) {
  GameObject& card = UiBox("over" + std::to_string(level), &content.transform(), {0, 0}, {0, 0},
                           {kGoodsCardWidth, kGoodsCardHeight});
  RoundedPanel(card, glm::vec4(0.86f, 0.84f, 0.82f, 1), 20, 3, glm::vec4(0.72f, 0.68f, 0.64f, 1));
  auto& info = card.AddComponent<ShopItemInfo_CantExchange>();
  GameObject& lock = UiBox("LockIcon", &card.transform(), {0, 0}, {24, 40}, {96, 96});
  lock.AddComponent<ui::Image>(ui::IconSprite("lock", 128), glm::vec4(0.55f, 0.52f, 0.50f, 1)).raycastTarget = false;
  info.infoText = Label("infoText", card, {130, 14}, {176, 148}, 24, glm::vec4(0.38f, 0.35f, 0.33f, 1),
                        ui::TextAnchor::MiddleCenter);
  return info;
}

// Follows the goods card's layout and loading, without the level pill and the badge. The freed
// space goes to valueText, which is 130 wide here against 82: starting at 176 it ends at 306,
// inside the card's 312.
SellItemInfo& MakeSellCard(GameObject& content, const std::string& assetName) {
  GameObject& card = CardBody(content, assetName, {kGoodsCardWidth, kGoodsCardHeight}, kCardFill);
  auto& info = card.AddComponent<SellItemInfo>();
  GameObject& plate = Plate(card, &info, {12, 12}, 152, kSellPlateFill);
  GameObject& picture = CentredBox("myItem3D", &plate.transform(), {0, 0}, {146, 146});
  // Matches the sell plate's fill, so the preview blends into it; change the two together.
  picture.AddComponent<ModelPreview>().background = kSellPlateFill;
  info.myItem3D = picture.handle();
  GameObject& paper = CentredBox("Image", &plate.transform(), {0, 0}, {124, 124});
  auto& raw = paper.AddComponent<ui::RawImage>();
  raw.raycastTarget = false;
  // Transparent for the same reason as on goods cards: an image without a texture would otherwise
  // cover the model.
  raw.color = glm::vec4(0);
  info.Image = paper.handle();
  Label("nameText", card, {176, 12}, {132, 62}, 22, kUiInk, ui::TextAnchor::UpperLeft);
  CoinIcon(card, {174, 82}, 30);
  info.priceText = Label("priceText", card, {208, 78}, {104, 38}, 28, kPriceInk);
  info.priceText->fontStyle = ui::FontStyle::Bold;
  info.valueText = Label("valueText", card, {176, 124}, {130, 36}, 24, kUiInk);
  platform::Ref<SellItemInfo> self = info;
  card.GetComponent<ui::Button>()->onClick.AddListener([self] {
    if (SellItemInfo* i = self.Get()) i->SelectThisItem();
  });
  return info;
}

}  // namespace nimlet
