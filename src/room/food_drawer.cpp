// Builds the food drawer's carousel: a horizontal endless list of 15 cards over the
// drawer panel, and the drop and close lines under it. Installs the meal hook.
#include "room/food_drawer.h"

#include <string>

#include "pet/pet_room_links.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "room/drag_food.h"
#include "room/food_info.h"
#include "room/food_rules.h"
#include "room/food_ui.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

// Assembles a tree of interface objects under the given panel: a masked scroll view, a content
// strip, one template card and two thin lines. The template's DragFood component receives
// references to the card's widgets, and the endless list then gets the template with the card
// count. When the list shows or moves cards, its callbacks pass them on to FoodCardCreater. At the
// end the panel and both lines are handed to food_ui, and the eatFood hook is set with the panel
// as its owner.
constexpr float kCardWidth = 132;
constexpr float kCardHeight = 176;
constexpr float kCardSpacing = 14;

// The result is dereferenced unchecked, so the object must carry a RectTransform, as those from
// CreateUiObject do here.
ui::RectTransform& Rect(GameObject& o) { return *o.GetComponent<ui::RectTransform>(); }

// Both anchors are the same point, so sizeDelta is the plain size, and pos runs from that point to
// the box's centre. Positive y goes down: anchor y 0 is the parent's top edge, 1 its bottom edge.
GameObject& Box(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject& o = ui::CreateUiObject(name, &parent.transform());
  ui::RectTransform& r = Rect(o);
  r.SetAnchors(anchor, anchor);
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = size;
  r.SetAnchoredPosition(pos);
  return o;
}

ui::Text& Label(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                float fontSize) {
  GameObject& o = Box(name, parent, anchor, pos, size);
  auto& t = o.AddComponent<ui::Text>("", fontSize, glm::vec4(0.3f, 0.3f, 0.3f, 1));
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.fontStyle = ui::FontStyle::Bold;
  t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  // With bestFit a long string can shrink from fontSize down to 14.
  t.bestFit = true;
  t.minSize = 14;
  t.maxSize = fontSize;
  // Texts and pictures on a card take no hits, so a press lands on the card's own background.
  t.raycastTarget = false;
  return t;
}

// One card: white rounded card, the coloured plate with the picture, name, points, the
// stock badge and the frame drawn over everything.
GameObject& BuildCardTemplate(GameObject& content) {
  GameObject& card = ui::CreateUiObject("FoodCard", &content.transform());
  ui::RectTransform& r = Rect(card);
  // Only the size and the left-middle anchor are fixed here. The template gets no position, as the
  // list lays the cards out.
  r.SetAnchors({0, 0.5f}, {0, 0.5f});
  r.pivot = {0, 0.5f};
  r.sizeDelta = {kCardWidth, kCardHeight};
  ui::PanelStyle cardStyle;
  cardStyle.radius = 18;
  auto& bg = card.AddComponent<ui::Image>(ui::PanelSprite(cardStyle), glm::vec4(1, 1, 1, 0.96f));
  bg.type = ui::ImageType::Sliced;
  // DragFood is added before the widgets exist. Each reference is filled in below as its widget is
  // made, so a new widget needs its own assignment.
  auto& drag = card.AddComponent<DragFood>();

  // The plate's centre lies 58 below the card's top and it is 100 high, so it covers 8 to 108 of
  // the card's 176.
  GameObject& plate = Box("CardColor", card, {0.5f, 0}, {0, 58}, {kCardWidth - 16, 100});
  ui::PanelStyle plateStyle;
  plateStyle.radius = 14;
  auto& plateImage = plate.AddComponent<ui::Image>(ui::PanelSprite(plateStyle), glm::vec4(1));
  plateImage.type = ui::ImageType::Sliced;
  plateImage.raycastTarget = false;
  drag.uiCardColor = plateImage;

  GameObject& picture = Box("FoodImage", card, {0.5f, 0}, {0, 58}, {84, 84});
  auto& pictureImage = picture.AddComponent<ui::Image>();
  pictureImage.preserveAspect = true;
  pictureImage.raycastTarget = false;
  drag.uiImage = pictureImage;

  // Measured up from the bottom edge: the name's centre is at 176 - 44 = 132 from the top, the
  // points' at 176 - 18 = 158, both below the plate.
  drag.uiName = Label("FoodName", card, {0.5f, 1}, {0, -44}, {kCardWidth - 10, 30}, 22);
  drag.uiPoint = Label("FoodPoint", card, {0.5f, 1}, {0, -18}, {kCardWidth - 10, 26}, 20);

  GameObject& badge = Box("ValueBadge", card, {1, 0}, {-22, 22}, {38, 38});
  ui::PanelStyle badgeStyle;
  // Half of the badge's 38, which makes it a circle.
  badgeStyle.radius = 19;
  badgeStyle.borderWidth = 3;
  badgeStyle.borderColor = glm::vec4(1);
  auto& badgeImage = badge.AddComponent<ui::Image>(ui::PanelSprite(badgeStyle), glm::vec4(1));
  badgeImage.raycastTarget = false;
  drag.uiValueColor = badgeImage;
  ui::Text& value = Label("FoodValue", badge, {0.5f, 0.5f}, {0, 0}, {36, 36}, 20);
  value.color = glm::vec4(1);
  drag.uiValue = value;

  // Made last among the card's children so that it is drawn on top. The clear fill leaves only the
  // border visible.
  GameObject& frame = ui::CreateUiObject("CardFrame", &card.transform());
  Rect(frame).Stretch();
  ui::PanelStyle frameStyle;
  frameStyle.radius = 18;
  frameStyle.borderWidth = 5;
  frameStyle.fill = glm::vec4(1, 1, 1, 0);
  frameStyle.borderColor = glm::vec4(1);
  auto& frameImage = frame.AddComponent<ui::Image>(ui::PanelSprite(frameStyle), glm::vec4(1));
  frameImage.type = ui::ImageType::Sliced;
  frameImage.raycastTarget = false;
  drag.uiCardFrame = frameImage;
  return card;
}

GameObject& Line(const std::string& name, GameObject& panel, float belowPanel) {
  GameObject& line = ui::CreateUiObject(name, &panel.transform());
  ui::RectTransform& r = Rect(line);
  // Anchored to both ends of the panel's bottom edge, the line is as wide as the panel. A positive
  // belowPanel puts it under that edge, a negative one above it.
  r.SetAnchors({0, 1}, {1, 1});
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = {0, 2};
  r.SetAnchoredPosition({0, belowPanel});
  return line;  // no graphic: an invisible mark that takes no hits
}

}  // namespace

void BuildFoodDrawer(GameObject& dragFoodPanel) {
  GameObject& scrollObj = ui::CreateUiObject("FoodScroll", &dragFoodPanel.transform());
  Rect(scrollObj).Stretch();
  scrollObj.AddComponent<ui::RectMask>();
  // A clear graphic so a drag between cards still scrolls the list.
  scrollObj.AddComponent<ui::Image>(nullptr, glm::vec4(1, 1, 1, 0));
  GameObject& content = ui::CreateUiObject("FoodContent", &scrollObj.transform());
  ui::RectTransform& cr = Rect(content);
  cr.SetAnchors({0, 0}, {0, 1});
  cr.pivot = {0, 0.5f};
  // One card with its gap takes 132 + 14 = 146, so 15 cards make a strip 2190 wide. The height
  // follows the panel through the stretched anchors.
  cr.sizeDelta = {kFoodCardCount * (kCardWidth + kCardSpacing), 0};
  cr.SetAnchoredPosition({0, 0});

  auto& scroll = scrollObj.AddComponent<ui::ScrollRect>();
  scroll.content = cr;
  scroll.viewport = Rect(scrollObj);
  scroll.horizontal = true;
  scroll.vertical = false;
  scroll.movementType = ui::MovementType::Elastic;  // the creater frees it after setup
  scroll.decelerationRate = 0.2f;

  auto& creater = scrollObj.AddComponent<FoodCardCreater>();
  auto& list = scrollObj.AddComponent<ui::EndlessList>();
  // The list's sizes must agree with the template's, so both use the same constants.
  list.axis = ui::Axis::Horizontal;
  list.itemSize = kCardWidth;
  list.spacing = kCardSpacing;
  list.padding = kCardSpacing;
  list.itemCount = -1;
  // The callbacks hold a checked reference and do nothing once the component is gone.
  platform::Ref<FoodCardCreater> createrRef = creater;
  list.onItemShown = [createrRef](GameObject& card, int itemIndex) {
    if (FoodCardCreater* c = createrRef.Get()) c->OnUpdateItem(itemIndex, card);
  };
  // Passes card movement on only until setupDone() reports true; later moves are ignored here.
  list.onCardsMoved = [createrRef](const std::vector<ui::EndlessList::Card>&) {
    if (FoodCardCreater* c = createrRef.Get(); c && !c->setupDone()) c->OnPostSetupItems();
  };
  GameObject& cardTemplate = BuildCardTemplate(content);
  list.SetTemplate(cardTemplate, kFoodCardCount);

  // The drop line across the cards' lower edge, so a short pull downwards takes a food
  // out; the close line a card's height under the drawer.
  GameObject& dropLine = Line("dropLine", dragFoodPanel, -12);
  GameObject& closeLine = Line("closeLine", dragFoodPanel, kCardHeight);
  food_ui::SetDrawerParts(dragFoodPanel, dropLine, closeLine);

  // A food object without FoodInfo is ignored.
  PetRoomLinks::Get().eatFood.Set(dragFoodPanel, [](GameObject& food) {
    if (FoodInfo* info = food.GetComponent<FoodInfo>()) info->AddPoint();
  });
}

}  // namespace nimlet
