// Builds the item drawer: a scroll view with the five item cards over the drawer panel,
// the drop line under it, and the nimlet's drink hooks.
#include "scenes/main/items/item_drawer.h"

#include <string>

#include "core/item_rules.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "scenes/main/drawer_layout.h"
#include "scenes/main/items/drag_item.h"
#include "scenes/main/items/item_info.h"
#include "scenes/main/items/item_ui.h"
#include "services/widgets.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

using namespace drawer_layout;

// Material Icons arrow_upward and arrow_downward.
constexpr const char* kArrowUp = "e5d8";
constexpr const char* kArrowDown = "e5db";

// The plate behind each card's picture.
glm::vec4 PlateColor(int myID) {
  switch (myID) {
    case kItemDrinkEX: return {1.0f, 0.78f, 0.25f, 1};
    case kItemDrink: return {0.55f, 0.82f, 0.35f, 1};
    case kItemBoxExtension:
    case kItemBoxReduction: return {0.80f, 0.64f, 0.45f, 1};
    case kItemBubble: return {0.55f, 0.80f, 0.98f, 1};
    default: return glm::vec4(0.8f, 0.8f, 0.8f, 1);
  }
}

GameObject& BuildCard(const ItemCardSpec& spec, GameObject& content, int index) {
  GameObject& card = CardBase(spec.objectName, content, {0.5f, 0.5f});
  RectOf(card).SetAnchoredPosition({kCardSpacing + kCardWidth / 2 + index * (kCardWidth + kCardSpacing), 0});
  auto& drag = card.AddComponent<DragItem>();
  drag.myID = spec.myID;

  CardPlate(card, PlateColor(spec.myID));

  GameObject& picture = CentredBox("ItemImage", &card.transform(), {0.5f, 0}, {0, 58}, {80, 80});
  auto& pictureImage = picture.AddComponent<ui::Image>();
  pictureImage.sprite = ui::EmojiSprite(spec.emoji, 128);
  if (!pictureImage.sprite) pictureImage.sprite = ui::EmojiSprite(spec.fallbackEmoji, 128);
  pictureImage.preserveAspect = true;
  pictureImage.raycastTarget = false;

  // The room-size cards carry an arrow over the box: up grows, down shrinks.
  if (spec.myID == kItemBoxExtension || spec.myID == kItemBoxReduction) {
    GameObject& badge = CentredBox("ArrowBadge", &card.transform(), {0, 0}, {30, 40}, {40, 40});
    RoundedPanel(badge, spec.myID == kItemBoxExtension ? glm::vec4(0.95f, 0.45f, 0.35f, 1)
                                                       : glm::vec4(0.35f, 0.55f, 0.90f, 1),
                 20, 3)
        .raycastTarget = false;
    GameObject& arrow = CentredBox("Arrow", &badge.transform(), {0.5f, 0.5f}, {0, 0}, {30, 30});
    auto& arrowImage = arrow.AddComponent<ui::Image>(
        ui::IconSprite(spec.myID == kItemBoxExtension ? kArrowUp : kArrowDown, 64), glm::vec4(1));
    arrowImage.raycastTarget = false;
  }

  // Long names (English) wrap onto a second line rather than shrink.
  ui::Text& name = CardLabel("ItemName", card, {0.5f, 1}, {0, -32}, {kCardWidth - 12, 52}, 20, 12);
  name.horizontalOverflow = ui::HorizontalWrapMode::Wrap;
  name.minSize = 15;
  name.lineSpacing = 0.9f;
  name.text = GameText(spec.nameId);

  GameObject& countBadge = CentredBox("ValueBadge", &card.transform(), {1, 0}, {-24, 24}, {42, 42});
  const glm::vec4 plateColor = PlateColor(spec.myID);
  RoundedPanel(countBadge, glm::vec4(glm::vec3(plateColor) * 0.8f, 1), 22, 3).raycastTarget = false;
  ui::Text& value = CardLabel("ItemValue", countBadge, {0.5f, 0.5f}, {0, 0}, {40, 40}, 22, 12);
  value.color = glm::vec4(1);
  drag.valueText = value;

  drag.uiCardFrame = CardFrame(card);
  return card;
}

}  // namespace

void BuildItemDrawer(GameObject& dragItemPanel) {
  const std::vector<ItemCardSpec>& cards = ItemCards();

  // Centred over the drawer; wider drawers than the row keep it there (elastic view).
  CardScroll scroll = BuildCardScroll(dragItemPanel, "ItemScroll", "ItemContent", 0.5f,
                                      kCardSpacing + cards.size() * (kCardWidth + kCardSpacing));

  // The drop line just under the cards.
  GameObject& line = DrawerLine("dropLine_Item", dragItemPanel, 10);
  item_ui::SetDrawerParts(dragItemPanel, line);

  for (size_t i = 0; i < cards.size(); ++i) {
    GameObject& card = BuildCard(cards[i], scroll.content, static_cast<int>(i));
    item_ui::SetCard(cards[i].objectName, card);
  }
}

}  // namespace nimlet
