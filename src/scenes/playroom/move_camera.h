// MoveCamera: the play room's drag camera and its tap actions. The camera is a child of
// the rig camParent (a physics body with a collider); dragging turns and moves the rig,
// resting the finger (a hold) walks it forward, and a touch-down acts on what it hits:
// "Flower" sprays the birth flower, "Nimlet" pokes a wandering nimlet, "SpecialNimlet"
// opens a special visitor, "HideNimlet" goes to the hide-and-seek game, "TVScreen" is
// pressed (the release opens the news), "DropItem" is collected.
// CamAngleChanger is the slider that sets how steeply the camera looks down.
//
// Contract:
// - On the main camera (child of the rig); the scene sets rig and aimingMark. It is
//   disabled while a minigame moves the camera itself.
// - A touch that starts over the interface neither taps nor moves until it is released.
// - The rig stays within x, z ∈ [−10.8, 10.8] and height [0.2, 8].
// - onHideNimletTap is the hide-and-seek game's catch; empty, such a tap does nothing.
// Main thread only.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace platform {
class Rigidbody;
}

namespace nimlet {

class MoveCamera : public platform::Component {
 public:
  platform::ObjectHandle touchObj;
  platform::ObjectHandle compassObj;
  float distanceToNimlet = 0;
  glm::vec2 touchDownPos{0};
  float swipeDistanceX = 0, swipeDistanceY = 0;
  float holdCountTimer = 0;
  float moveSpeed = 1;
  float holdTime = 0.2f;
  bool boolHold = false;
  float cameraAngle = 2;
  platform::ObjectHandle camTarget;
  platform::ObjectHandle aimingMark;
  platform::ObjectHandle rig;
  platform::Ray ray;

  std::function<void(platform::GameObject& hidden)> onHideNimletTap;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  // ---- the rules ----
  static constexpr float kHoldRadius = 10;  // pixels a resting finger may drift
  // The rest timer after a frame: it counts only while the finger is within kHoldRadius
  // of its touch-down point, and stops at holdTime.
  static float NextHoldTimer(float timer, float deltaTime, float distanceFromDown, float holdTime);
  // The rig's position kept inside the room.
  static glm::vec3 ClampRig(glm::vec3 position);
  // Forward speed factor while holding near a target at distance d (0: no target).
  static float HoldSpeed(float d);
  // The vertical slide after the approach brake near a target at distance d.
  static float BrakeSlide(float swipeY, float d);

 private:
  void TapAction();
  void Release();
  void Move(float dt);
  platform::Rigidbody* RigBody() const;
  platform::Transform* RigTransform() const;
  bool touchValid_ = false;  // the touch began outside the interface
};

class CamAngleChanger : public platform::Component {
 public:
  platform::Ref<MoveCamera> roomCamera;
  void Start() override;
  void ResetAngle();
};

}  // namespace nimlet
