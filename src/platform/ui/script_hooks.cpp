// What scripts see of the interface: the canvas point of an object by name and the
// text an element shows.
#include "platform/core/game_object.h"
#include "platform/render/render.h"
#include "platform/ui/detail/ui_frame.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

// Any canvas above, not only at the root: a canvas may hang inside a scene object.
bool UnderCanvas(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<ui::Canvas>()) return true;
  return false;
}

// The centre of what is visible of a drawn element: its final rectangle on the canvas
// (scroll, scale and layout applied) cut by the masks above it. Nothing when the element
// is not drawn this frame; a point off screen when it is masked away entirely.
std::optional<glm::vec2> DrawnCenter(const std::string& name, bool* hidden) {
  for (const ui::detail::UiNode& n : ui::detail::Frame().nodes) {
    if (!n.rect || n.rect->gameObject().name() != name || n.rect->gameObject().destroyPending()) continue;
    auto corners = n.rect->GetWorldCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    if (n.clipped) {
      lo = glm::max(lo, glm::vec2(n.clip.x, n.clip.y));
      hi = glm::min(hi, glm::vec2(n.clip.z, n.clip.w));
    }
    if (hi.x < lo.x || hi.y < lo.y) {
      *hidden = true;
      continue;  // a copy of the same name may still show
    }
    *hidden = false;
    return (lo + hi) * 0.5f;
  }
  return std::nullopt;
}

}  // namespace

std::optional<glm::vec2> FindObjectCanvasPoint(const std::string& name) {
  ui::UiSystem::UpdateLayout();
  bool hidden = false;
  if (auto drawn = DrawnCenter(name, &hidden)) return drawn;
  if (hidden) return std::nullopt;  // scrolled or masked out of sight: nothing to press
  for (ui::RectTransform* rt : FindObjectsOfType<ui::RectTransform>()) {
    GameObject& o = rt->gameObject();
    if (o.name() == name && !o.destroyPending() && UnderCanvas(o)) return rt->WorldCenter();
  }
  GameObject* o = GameObject::Find(name);
  if (!o) return std::nullopt;
  if (auto* rt = o->GetComponent<ui::RectTransform>(); rt && UnderCanvas(*o)) return rt->WorldCenter();
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  glm::vec3 p = camera->WorldToCanvasPoint(o->transform().position());
  if (p.z <= 0) return std::nullopt;  // behind the camera
  return glm::vec2(p);
}

std::optional<std::string> FindTextOf(GameObject& object) {
  if (auto* field = object.GetComponent<ui::InputField>()) return field->text();
  ui::Text* text = object.GetComponent<ui::Text>();
  if (!text) text = object.GetComponentInChildren<ui::Text>();
  if (!text) return std::nullopt;
  return text->richText ? ui::StripRichText(text->text) : text->text;
}

}  // namespace platform
