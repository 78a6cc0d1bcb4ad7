// Placed boxes, rounded panels and labels for the interface builders.
#include "services/widgets.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

// Creates placed interface boxes and dresses objects with panels or labels. The box functions
// differ only in the anchor and pivot they hand to PlacedBox; the panel and label functions add a
// graphic to an object the caller already has. RectOf dereferences without a check, so its object
// must carry a RectTransform, as PlacedBox expects of those from CreateUiObject.
ui::RectTransform& RectOf(GameObject& o) { return *o.GetComponent<ui::RectTransform>(); }

namespace {

GameObject& PlacedBox(const std::string& name, platform::Transform* parent, glm::vec2 anchor, glm::vec2 pivot,
                      glm::vec2 pos, glm::vec2 size) {
  GameObject& o = ui::CreateUiObject(name, parent);
  ui::RectTransform& r = RectOf(o);
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.sizeDelta = size;
  r.SetAnchoredPosition(pos);
  return o;
}

}  // namespace

GameObject& UiBox(const std::string& name, platform::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size) {
  // With the pivot equal to the anchor, pos is measured between matching points: anchor x 1 with
  // pos x -10 puts the box's right edge 10 units inside the parent's.
  return PlacedBox(name, parent, anchor, anchor, pos, size);
}

GameObject& CentredBox(const std::string& name, platform::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size) {
  return PlacedBox(name, parent, anchor, {0.5f, 0.5f}, pos, size);
}

GameObject& CentredBox(const std::string& name, platform::Transform* parent, glm::vec2 pos, glm::vec2 size) {
  return PlacedBox(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

ui::Image& RoundedPanel(GameObject& o, glm::vec4 color, float radius, float border, glm::vec4 borderColor) {
  ui::PanelStyle style;
  style.radius = radius;
  style.borderWidth = border;
  style.borderColor = borderColor;
  auto& image = o.AddComponent<ui::Image>(ui::PanelSprite(style), color);
  image.type = ui::ImageType::Sliced;
  return image;
}

ui::Text& AddLabel(GameObject& o, float size, glm::vec4 color, ui::TextAnchor align) {
  auto& t = o.AddComponent<ui::Text>("", size, color);
  t.alignment = align;
  t.raycastTarget = false;
  return t;
}

ui::Text& AddFitLabel(GameObject& o, float size, glm::vec4 color, ui::TextAnchor align, float minSize) {
  ui::Text& t = AddLabel(o, size, color, align);
  t.bestFit = true;
  // The requested size is the ceiling: text that does not fit shrinks from it towards minSize.
  t.maxSize = size;
  t.minSize = minSize;
  return t;
}

}  // namespace nimlet
