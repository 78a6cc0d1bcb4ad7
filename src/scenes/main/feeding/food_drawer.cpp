// Builds the food drawer's carousel: a horizontal endless list of 15 cards over the
// drawer panel, and the drop and close lines under it. Installs the meal hook.
#include "scenes/main/feeding/food_drawer.h"

#include <string>

#include "core/food_rules.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "scenes/main/drawer_layout.h"
#include "scenes/main/feeding/drag_food.h"
#include "scenes/main/feeding/food_info.h"
#include "scenes/main/feeding/food_ui.h"
#include "services/widgets.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

using namespace drawer_layout;

// One card: white rounded card, the coloured plate with the picture, name, points, the
// stock badge and the frame drawn over everything.
GameObject& BuildCardTemplate(GameObject& content) {
  GameObject& card = CardBase("FoodCard", content, {0, 0.5f});
  auto& drag = card.AddComponent<DragFood>();
  drag.uiCardColor = CardPlate(card, glm::vec4(1));

  GameObject& picture = CentredBox("FoodImage", &card.transform(), {0.5f, 0}, {0, 58}, {84, 84});
  auto& pictureImage = picture.AddComponent<ui::Image>();
  pictureImage.preserveAspect = true;
  pictureImage.raycastTarget = false;
  drag.uiImage = pictureImage;

  drag.uiName = CardLabel("FoodName", card, {0.5f, 1}, {0, -44}, {kCardWidth - 10, 30}, 22, 14);
  drag.uiPoint = CardLabel("FoodPoint", card, {0.5f, 1}, {0, -18}, {kCardWidth - 10, 26}, 20, 14);

  GameObject& badge = CentredBox("ValueBadge", &card.transform(), {1, 0}, {-22, 22}, {38, 38});
  ui::PanelStyle badgeStyle;
  badgeStyle.radius = 19;
  badgeStyle.borderWidth = 3;
  badgeStyle.borderColor = glm::vec4(1);
  auto& badgeImage = badge.AddComponent<ui::Image>(ui::PanelSprite(badgeStyle), glm::vec4(1));
  badgeImage.raycastTarget = false;
  drag.uiValueColor = badgeImage;
  ui::Text& value = CardLabel("FoodValue", badge, {0.5f, 0.5f}, {0, 0}, {36, 36}, 20, 14);
  value.color = glm::vec4(1);
  drag.uiValue = value;

  drag.uiCardFrame = CardFrame(card);
  return card;
}

}  // namespace

void BuildFoodDrawer(GameObject& dragFoodPanel) {
  CardScroll cards = BuildCardScroll(dragFoodPanel, "FoodScroll", "FoodContent", 0,
                                     kFoodCardCount * (kCardWidth + kCardSpacing));
  cards.scroll.decelerationRate = 0.2f;  // elastic until the creater frees it after setup
  GameObject& scrollObj = cards.view;

  auto& creater = scrollObj.AddComponent<FoodCardCreater>();
  auto& list = scrollObj.AddComponent<ui::EndlessList>();
  list.axis = ui::Axis::Horizontal;
  list.itemSize = kCardWidth;
  list.spacing = kCardSpacing;
  list.padding = kCardSpacing;
  list.itemCount = -1;
  platform::Ref<FoodCardCreater> createrRef = creater;
  list.onItemShown = [createrRef](GameObject& card, int itemIndex) {
    if (FoodCardCreater* c = createrRef.Get()) c->OnUpdateItem(itemIndex, card);
  };
  list.onCardsMoved = [createrRef](const std::vector<ui::EndlessList::Card>&) {
    if (FoodCardCreater* c = createrRef.Get(); c && !c->setupDone()) c->OnPostSetupItems();
  };
  GameObject& cardTemplate = BuildCardTemplate(cards.content);
  list.SetTemplate(cardTemplate, kFoodCardCount);

  // The drop line across the cards' lower edge, so a short pull downwards takes a food
  // out; the close line a card's height under the drawer.
  GameObject& dropLine = DrawerLine("dropLine", dragFoodPanel, -12);
  GameObject& closeLine = DrawerLine("closeLine", dragFoodPanel, kCardHeight);
  food_ui::SetDrawerParts(dragFoodPanel, dropLine, closeLine);
}

}  // namespace nimlet
