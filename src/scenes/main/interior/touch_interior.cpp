// TouchManager's furniture gestures in the arrangement mode: the long press that lifts a
// placed piece, gliding and snapping it, the wall turn and warning look, the drop.
#include <algorithm>
#include <cmath>

#include "core/interior_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/interior/interior_room.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/touch_manager.h"
#include "services/interior_info.h"
#include "services/sound_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Input;

namespace {

constexpr float kLiftHeight = 3;  // a loose piece floats this high under the finger

}  // namespace

// The walls of this box stand at the floor's edge (maxArea), so that is the line a
// piece's edge may reach; a floor one unit wider than the walkable area would move it.
glm::vec2 TouchManager::InteriorWalls() const { return {maxAreaX, maxAreaZ}; }

namespace {


}  // namespace

bool TouchManager::IsRearranging() {
  UIManager* u = UIManager::InstanceIfAny();
  GameObject* panel = u ? u->rearrangePanel.Get() : nullptr;
  return panel && panel->activeSelf();
}

void TouchManager::TouchTagInterior(GameObject& piece) {
  auto* info = piece.GetComponent<InteriorInfo>();
  if (Input::pointerHeld() && !Input::pointerUp()) {
    if (!isHold) {
      CheckHolding(piece);
      if (isHold) CarryInteriorEnter(piece);
    } else if (info && info->isPick) {
      if (CameraManager* cm = CameraManager::InstanceIfAny()) cm->MoveHome();
      if (auto* rb = piece.GetComponent<platform::Rigidbody>()) {
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
      }
      PickUpInterior(piece);
    } else {
      CarryInteriorMove(piece);
    }
  }
  if (Input::pointerUp() && isHold) CarryInteriorExit(piece);
}

void TouchManager::CarryInteriorEnter(GameObject& piece) {
  auto* info = piece.GetComponent<InteriorInfo>();
  objScaleX = info ? info->ScaleX : 1;
  objScaleZ = info ? info->ScaleZ : 1;
  if (CameraManager* cm = CameraManager::InstanceIfAny()) cm->MoveHome();
  if (info) info->SetCarried(true);
  PlayEffect(SoundManager::SE_liftUp);
}

void TouchManager::CheckInteriorPlace(GameObject& piece, glm::vec2 p, bool hitOther) {
  const Footprint f = FootprintAt(objScaleX, objScaleZ, piece.transform().eulerAngles().y);
  const PlaceCheck check = CheckPlace(p, f, InteriorWalls().x, InteriorWalls().y, hitOther);
  if (check.turnTo) piece.transform().SetEulerAngles({0, *check.turnTo, 0});
  isOutOfArea = !check.valid;
  if (auto* info = piece.GetComponent<InteriorInfo>()) info->ShowWarning(isOutOfArea);
}

void TouchManager::CarryInteriorMove(GameObject& piece) {
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100, floorlayer)) return;
  auto* info = piece.GetComponent<InteriorInfo>();
  const Footprint f = FootprintAt(objScaleX, objScaleZ, piece.transform().eulerAngles().y);
  glm::vec2 p = GridSnap({hit.point.x, hit.point.z}, f, info && info->isGrid);
  p = ClampCarry(p, f, InteriorWalls().x, InteriorWalls().y);
  piece.transform().SetPosition({p.x, 0, p.y});
  CheckInteriorPlace(piece, p, info && info->ishitOtherObj);
}

void TouchManager::PickUpInterior(GameObject& piece) {
  glm::vec2 ab(0);
  platform::RaycastHit hit;
  platform::Camera* cam = platform::Camera::main();
  if (cam && platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100, floorlayer)) {
    platform::Transform* rig = cam->transform().parent();
    float s = std::sin(glm::radians(rig ? rig->eulerAngles().x : cam->transform().eulerAngles().x));
    if (std::abs(s) < 1e-3f) s = s < 0 ? -1e-3f : 1e-3f;  // a level camera: keep it finite
    glm::vec3 v = hit.point - cam->transform().position();
    v = glm::length(v) > 1e-5f ? glm::normalize(v) : glm::vec3(0);
    const glm::vec3 target(hit.point.x - (kLiftHeight / s) * v.x, kLiftHeight, hit.point.z - (kLiftHeight / s) * v.z);
    const float k = std::clamp(8 * platform::Time::deltaTime(), 0.0f, 1.0f);
    piece.transform().SetPosition(glm::mix(piece.transform().position(), target, k));
    ab = {target.x, target.z};
  }
  CheckInteriorPlace(piece, ab, false);
}

void TouchManager::CarryInteriorExit(GameObject& piece) {
  if (auto* info = piece.GetComponent<InteriorInfo>()) {
    info->SetCarried(false);
    info->ShowWarning(false);
  }
  if (isOutOfArea) {
    isOutOfArea = false;
    interior_room::StorePiece(piece);
    PlayEffect(SoundManager::SE_pon);
  } else {
    PlayEffect(SoundManager::SE_put);
  }
  // Saved at once: a drop must survive the app being closed straight after it. Half a
  // second later once more, and again while a loose piece is still falling, so the
  // save holds where it came to rest.
  ReNewInteriorValurText();
  settleSaves = kSettleSaves;
  if (!HasMethod("ReNewInteriorValurText"))
    RegisterMethod("ReNewInteriorValurText", [this] {
      ReNewInteriorValurText();
      if (--settleSaves > 0 && interior_room::AnyPieceMoving()) Invoke("ReNewInteriorValurText", 0.5);
    });
  CancelInvoke("ReNewInteriorValurText");
  Invoke("ReNewInteriorValurText", 0.5);
}

void TouchManager::ReNewInteriorValurText() {
  interior_room::Save();
  interior_room::ShowCount();
}

}  // namespace nimlet
