// Card, scroll view and line pieces shared by the food and item drawers.
#include "scenes/main/drawer_layout.h"

#include "services/widgets.h"

namespace nimlet::drawer_layout {

namespace ui = platform::ui;
using platform::GameObject;

GameObject& CardBase(const std::string& name, GameObject& content, glm::vec2 pivot) {
  GameObject& card = ui::CreateUiObject(name, &content.transform());
  ui::RectTransform& r = RectOf(card);
  // Both anchors are the same point, so sizeDelta is the card's real size and doesn't change with
  // the content's.
  r.SetAnchors({0, 0.5f}, {0, 0.5f});
  r.pivot = pivot;
  r.sizeDelta = {kCardWidth, kCardHeight};
  RoundedPanel(card, glm::vec4(1, 1, 1, 0.96f), 18);
  return card;
}

ui::Image& CardPlate(GameObject& card, glm::vec4 color) {
  // 16 less than the card's width leaves 8 units free on either side.
  GameObject& plate = CentredBox("CardColor", &card.transform(), {0.5f, 0}, {0, 58}, {kCardWidth - 16, 100});
  ui::Image& image = RoundedPanel(plate, color, 14);
  // The plate lies over the card; taking hits here would keep presses from the card's own panel.
  image.raycastTarget = false;
  return image;
}

ui::Image& CardFrame(GameObject& card) {
  GameObject& frame = ui::CreateUiObject("CardFrame", &card.transform());
  RectOf(frame).Stretch();
  ui::PanelStyle style;
  style.radius = 18;
  style.borderWidth = 5;
  // The fill is fully clear, so only the border shows and the picture beneath stays visible.
  style.fill = glm::vec4(1, 1, 1, 0);
  style.borderColor = glm::vec4(1);
  // Border and image are both white, so a colour set on the image later, as
  // DragFood::RenewFoodValue does for the stock, shows unchanged.
  auto& image = frame.AddComponent<ui::Image>(ui::PanelSprite(style), glm::vec4(1));
  // Slicing stretches the middle only, so the rounded corners keep their shape at card size.
  image.type = ui::ImageType::Sliced;
  image.raycastTarget = false;
  return image;
}

ui::Text& CardLabel(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    float fontSize, float minSize) {
  GameObject& o = CentredBox(name, &parent.transform(), anchor, pos, size);
  ui::Text& t = AddFitLabel(o, fontSize, glm::vec4(0.3f, 0.3f, 0.3f, 1), ui::TextAnchor::MiddleCenter, minSize);
  t.fontStyle = ui::FontStyle::Bold;
  // Lets a line run past the box sideways instead of wrapping.
  t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  return t;
}

CardScroll BuildCardScroll(GameObject& panel, const std::string& viewName, const std::string& contentName,
                           float anchorX, float width) {
  GameObject& view = ui::CreateUiObject(viewName, &panel.transform());
  RectOf(view).Stretch();
  view.AddComponent<ui::RectMask>();
  // A clear graphic so a drag between cards still reaches the view.
  view.AddComponent<ui::Image>(nullptr, glm::vec4(1, 1, 1, 0));
  GameObject& content = ui::CreateUiObject(contentName, &view.transform());
  ui::RectTransform& cr = RectOf(content);
  // Anchored from edge to edge vertically, the content takes the view's height, which is why its
  // sizeDelta has 0 there. The width is fixed by the caller.
  cr.SetAnchors({anchorX, 0}, {anchorX, 1});
  cr.pivot = {anchorX, 0.5f};
  cr.sizeDelta = {width, 0};
  cr.SetAnchoredPosition({0, 0});

  auto& scroll = view.AddComponent<ui::ScrollRect>();
  // The scroll view needs both rects: the content it moves and the viewport it moves within.
  scroll.content = cr;
  scroll.viewport = RectOf(view);
  scroll.horizontal = true;
  scroll.vertical = false;
  scroll.movementType = ui::MovementType::Elastic;
  // The struct holds references only; the objects live in the scene and must outlive it.
  return {view, content, scroll};
}

GameObject& DrawerLine(const std::string& name, GameObject& panel, float y) {
  GameObject& line = ui::CreateUiObject(name, &panel.transform());
  ui::RectTransform& r = RectOf(line);
  // The anchors span the panel's width, so the 0 in sizeDelta means full width and the 2 is the
  // line's height.
  r.SetAnchors({0, 1}, {1, 1});
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = {0, 2};
  r.SetAnchoredPosition({0, y});
  return line;
}

}  // namespace nimlet::drawer_layout
