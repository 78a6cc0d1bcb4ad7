// What scripts see of the interface: the canvas point of an object by name and the
// text an element shows.
#include "platform/core/game_object.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

bool UnderCanvas(const GameObject& o) {
  const Transform* t = &o.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().GetComponent<ui::Canvas>() != nullptr;
}

}  // namespace

std::optional<glm::vec2> FindObjectCanvasPoint(const std::string& name) {
  ui::UiSystem::UpdateLayout();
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
