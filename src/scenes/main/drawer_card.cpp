// The press, scale and drag pass-on behaviour shared by the drawer cards, and where a
// pulled-out piece lands.
#include "scenes/main/drawer_card.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/touch_manager.h"

namespace nimlet {

namespace ui = platform::ui;

// The running tween has to stop first: a press takes 0.4 seconds, so a quick release would
// otherwise leave two tweens pulling at the same scale.
void DrawerCard::ScaleTo(float s, float seconds, const char* ease) {
  platform::Tween::Stop(gameObject());
  platform::TweenArgs args = platform::TweenArgs::Vec(glm::vec3(s, s, 1));
  args.time = seconds;
  args.easeType = ease;
  platform::Tween::ScaleTo(gameObject(), args);
}

void DrawerCard::OnPointerDown(ui::PointerEventData&) { ScaleTo(0.8f, 0.4f); }

void DrawerCard::OnPointerUp(ui::PointerEventData&) { ScaleTo(1, 0.2f); }

// The card receives the drag events itself, so the scroll view above it moves only when they are
// handed on.
void DrawerCard::PassBeginDrag(ui::PointerEventData& e) {
  ui::EventSystem::PassToAncestors<ui::IBeginDragHandler>(*this, e, &ui::IBeginDragHandler::OnBeginDrag);
}

void DrawerCard::PassDrag(ui::PointerEventData& e) {
  ui::EventSystem::PassToAncestors<ui::IDragHandler>(*this, e, &ui::IDragHandler::OnDrag);
}

void DrawerCard::PassEndDrag(ui::PointerEventData& e) {
  ui::EventSystem::PassToAncestors<ui::IEndDragHandler>(*this, e, &ui::IEndDragHandler::OnEndDrag);
}

bool DrawerCard::IsDragging() {
  UIManager* m = UIManager::InstanceIfAny();
  return m && m->isDragging;
}

void DrawerCard::SetDragging(bool dragging) {
  if (UIManager* m = UIManager::InstanceIfAny()) m->isDragging = dragging;
}

// The fallback keeps just x and y of the transform's position.
glm::vec2 DrawerCard::CanvasCentre(platform::GameObject& o) {
  auto* r = o.GetComponent<ui::RectTransform>();
  return r ? r->WorldCenter() : glm::vec2(o.transform().position());
}

glm::vec3 DrawerCard::DropPointUnder(glm::vec2 screenPointer) {
  // Kept when there is no main camera or the ray hits nothing within 100 units.
  glm::vec3 local(0, 3, 0);
  if (platform::Camera* cam = platform::Camera::main()) {
    const platform::Ray ray = cam->ScreenPointToRay(screenPointer);
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100, platform::kAllLayers)) {
      TouchManager* tm = TouchManager::InstanceIfAny();
      // The touch handler's limits keep the piece where the finger can reach it again; 6 stands in
      // without one.
      const float ax = tm ? tm->maxAreaX : 6, az = tm ? tm->maxAreaZ : 6;
      // With limits of 6, a hit at (8, 0.5, -2) gives (6, 3.5, -2): the height is counted from the
      // surface hit, so a piece also starts above furniture.
      local = {std::clamp(hit.point.x, -ax, ax), hit.point.y + 3, std::clamp(hit.point.z, -az, az)};
    }
  }
  return local;
}

glm::quat DrawerCard::RandomTilt() {
  const glm::vec3 euler(platform::Random::Range(-40, 40), platform::Random::Range(0, 360),
                        platform::Random::Range(-40, 40));
  // glm builds a quaternion from Euler angles in radians, hence the conversion.
  return glm::quat(glm::radians(euler));
}

}  // namespace nimlet
