// FarmCameraManager: orbit, pan, zoom and their dying away.
#include "scenes/farm/farm_camera_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace nimlet {

using platform::Transform;

namespace {

const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kRight{1, 0, 0};

// Pitch and yaw of a rig turned as yaw about y, then pitch about x: read from where it
// looks, so no Euler decomposition drifts.
void PitchYawOf(const glm::quat& rotation, float& pitch, float& yaw) {
  const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
  pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
  yaw = glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

float FarmCameraManager::NextPitch(float pitch, float speed, float minPitch, float maxPitch) {
  pitch = std::fmod(pitch, 360.0f);
  if (pitch > 180) pitch -= 360;
  if (pitch <= -180) pitch += 360;
  return std::clamp(pitch + speed, minPitch, maxPitch);
}

float FarmCameraManager::NextDist(float d, float speed, float dt, float nearest, float farthest) {
  return std::clamp(d + dt * speed * 0.01f, farthest, nearest);
}

float FarmCameraManager::LowestPitch(float d, float rigY, float minPitch) {
  const float reach = std::max(std::abs(d), 1e-3f);
  const float need = std::clamp((kMinCameraHeight - rigY) / reach, -1.0f, 1.0f);
  return std::max(minPitch, glm::degrees(std::asin(need)));
}

glm::vec3 FarmCameraManager::ClampRig(glm::vec3 p) {
  return {std::clamp(p.x, -kPanLimit, kPanLimit), 0, std::clamp(p.z, -kPanLimit, kPanLimit)};
}

void FarmCameraManager::Damp(float dt) {
  // A frame longer than the fade itself stops the motion rather than reversing it.
  orbitSpeedX *= std::max(0.0f, 1 - 12 * dt);
  orbitSpeedY *= std::max(0.0f, 1 - 3 * dt);
  zoomSpeed *= std::max(0.0f, 1 - 4 * dt);
}

Transform* FarmCameraManager::Rig() const { return transform().parent(); }

void FarmCameraManager::Start() {
  dist = transform().localPosition().z;
  enableMoveCam = true;
}

void FarmCameraManager::OnEnable() { orbitSpeedX = orbitSpeedY = zoomSpeed = 0; }

void FarmCameraManager::Update() {
  const float dt = platform::Time::deltaTime();
  Transform* rig = Rig();
  if (!rig) return;
  if (enableMoveCam && !platform::ui::EventSystem::pressStartedOverUI()) {
    OneFingerDrag();
    Pan(dt);
    const platform::PinchGesture& pinch = platform::Gestures::pinch();
    // Fingers spreading bring the camera in, as the wheel pushed away does.
    if (pinch.active && !pinch.fromWheel) zoomSpeed += pinch.scaledDelta * zoomSpeedModifier;
  }

  float pitch = 0, yaw = 0;
  PitchYawOf(rig->localRotation(), pitch, yaw);
  dist = NextDist(dist, zoomSpeed, dt, minDist, maxDist);
  const float lowest = std::min(LowestPitch(dist, rig->position().y, minRotX), maxRotX);
  pitch = NextPitch(pitch, orbitSpeedX, lowest, maxRotX);
  rig->SetLocalRotation(glm::angleAxis(glm::radians(yaw), kUp) * glm::angleAxis(glm::radians(orbitSpeedY), kUp) *
                        glm::angleAxis(glm::radians(pitch), kRight));
  transform().SetLocalPosition({0, 0, dist});
  Damp(dt);
  if (!platform::ui::EventSystem::IsPointerOverUI())
    zoomSpeed += platform::Input::wheelDelta() * 500 * zoomSpeedModifier;
}

void FarmCameraManager::OneFingerDrag() {
  const platform::DragGesture& drag = platform::Gestures::oneFingerDrag();
  if (!drag.active || drag.ended) return;
  // Screen y grows downwards: dragging up tips the camera down onto the field.
  orbitSpeedX = rotXSpeedModifier * drag.scaledDelta.y;
  orbitSpeedY = rotYSpeedModifier * drag.scaledDelta.x;
}

void FarmCameraManager::Pan(float dt) {
  const platform::DragGesture& drag = platform::Gestures::multiFingerDrag();
  Transform* rig = Rig();
  if (!drag.active || !rig) return;
  float pitch = 0, yaw = 0;
  PitchYawOf(rig->rotation(), pitch, yaw);
  const glm::quat turn = glm::angleAxis(glm::radians(yaw), kUp);
  const glm::vec3 forward = turn * glm::vec3(0, 0, 1), right = turn * glm::vec3(1, 0, 0);
  // The field follows the fingers: dragging up carries the rig away from the viewer.
  glm::vec3 p = rig->position();
  p += forward * drag.scaledDelta.y * panSpeedModifier * dt;
  p += right * -drag.scaledDelta.x * panSpeedModifier * dt;
  rig->SetPosition(ClampRig(p));
}

}  // namespace nimlet
