// Building the interior drawer's cards.
#include "scenes/main/interior/interior_cards.h"

#include "core/localization.h"
#include "core/master_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "scenes/main/drawer_layout.h"
#include "scenes/main/interior/drag_image.h"
#include "scenes/main/interior/drag_interior.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/model_preview.h"
#include "services/widgets.h"

namespace nimlet::interior_cards {

namespace ui = platform::ui;
using platform::GameObject;
using namespace drawer_layout;

namespace {

// Builds the drawer's cards and connects each to the component that handles its drag. Both
// factories start from Base, which names and places the card, then add the plate, the picture, the
// name and the frame. The drag component gets its category, its asset and a handle to the picture
// here, so it need not search the card for them. LayOut is a separate step: it sizes the content
// with the same width and spacing that Base uses to place cards, so the two formulas must change
// together.
const glm::vec4 kFurniturePlate{0.86f, 0.93f, 0.82f, 1};
const glm::vec4 kPaperPlate{0.93f, 0.88f, 0.80f, 1};

// Linear search of the category's shop table, starting at row 1, so row 0 is never matched. With
// no table or no matching row the asset name itself is the label, so a card always gets some text
// to show.
std::string GoodName(const std::string& category, const std::string& assetName) {
  if (const ShopData* table = MasterData::Get().ShopTable(category))
    for (size_t i = 1; i < table->size(); ++i)
      if (table->Row(static_cast<int>(i)).path == assetName) return table->Row(static_cast<int>(i)).Name(CurrentLanguage());
  return assetName;
}

GameObject& Base(const std::string& assetName, GameObject& content, int index) {
  GameObject& card = CardBase(assetName, content, {0.5f, 0.5f});
  // The position is that of the card's centre, hence the half width. Index 2 lands at 3 spacings
  // plus 2.5 card widths.
  RectOf(card).SetAnchoredPosition({kCardSpacing + kCardWidth / 2 + index * (kCardWidth + kCardSpacing), 0});
  return card;
}

void NameLabel(GameObject& card, const std::string& name) {
  ui::Text& t = CardLabel("ItemName", card, {0.5f, 1}, {0, -32}, {kCardWidth - 12, 52}, 19, 12);
  // Words wrap onto a second line; a name without spaces (Japanese, Chinese) shrinks
  // instead of breaking in the middle of a word.
  const bool words = name.find(' ') != std::string::npos;
  if (words) t.horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  // A name that wraps has two lines to fill, so it need not shrink as far as one that must fit on
  // a single line.
  t.minSize = words ? 14 : 12;
  t.lineSpacing = 0.9f;
  t.text = name;
}

}  // namespace

GameObject& FurnitureCard(const std::string& category, const std::string& assetName, int owned, GameObject& content,
                          int index) {
  GameObject& card = Base(assetName, content, index);
  auto& drag = card.AddComponent<DragInterior>();
  drag.myCategory = category;
  drag.myAssetName = assetName;
  drag.purchasedValue = owned;
  CardPlate(card, kFurniturePlate);
  GameObject& picture = CentredBox("myItem3D", &card.transform(), {0.5f, 0}, {0, 58}, {108, 96});
  auto& preview = picture.AddComponent<ModelPreview>();
  // The same colour as the plate, so the preview's rectangle blends into the card.
  preview.background = kFurniturePlate;
  preview.pixels = 160;
  drag.myItem3D = picture;
  NameLabel(card, GoodName(category, assetName));
  GameObject& badge = CentredBox("ValueBadge", &card.transform(), {1, 0}, {-34, 22}, {62, 34});
  // The badge does not take the pointer, so a press on it can still start the card's drag.
  RoundedPanel(badge, glm::vec4(0.45f, 0.62f, 0.38f, 1), 17, 3).raycastTarget = false;
  ui::Text& value = CardLabel("Value", badge, {0.5f, 0.5f}, {0, 0}, {58, 32}, 20, 12);
  value.color = glm::vec4(1);
  CardFrame(card);
  return card;
}

GameObject& PaperCard(const std::string& category, const std::string& assetName, GameObject& content, int index) {
  GameObject& card = Base(assetName, content, index);
  auto& drag = card.AddComponent<DragImage>();
  drag.myCategory = category;
  drag.myAssetName = assetName;
  CardPlate(card, kPaperPlate);
  GameObject& frame = CentredBox("ImageFrame", &card.transform(), {0.5f, 0}, {0, 58}, {96, 88});
  GameObject& pic = ui::CreateUiObject("rawImage", &frame.transform());
  RectOf(pic).Stretch();
  auto& raw = pic.AddComponent<ui::RawImage>();
  raw.raycastTarget = false;
  if (category == "floor") raw.uvRect = {0, 0, 2, 2};  // a few tiles, as the floor shows them
  // No texture is set here, so the picture starts hidden instead of showing a blank rectangle.
  pic.SetActive(false);
  drag.rawImage = raw;
  NameLabel(card, GoodName(category, assetName));
  CardFrame(card);
  return card;
}

void LayOut(UIManager& u, int count) {
  GameObject* content = u.contentBox_Interior.Get();
  if (!content) return;
  ui::RectTransform& r = RectOf(*content);
  // One spacing before each card and one after the last: 3 cards need 4 spacings and 3 widths. A
  // count of 0 leaves a single spacing.
  r.sizeDelta = {kCardSpacing + count * (kCardWidth + kCardSpacing), 0};
  r.SetAnchoredPosition({0, 0});
}

}  // namespace nimlet::interior_cards
