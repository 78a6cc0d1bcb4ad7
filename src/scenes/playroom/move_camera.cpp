// The play room's drag camera and its tap actions.
#include "scenes/playroom/move_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "online/web_image_texture.h"
#include "pet/freewalk.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/services/browser.h"
#include "platform/tween/tween.h"
#include "scenes/playroom/flower_animation.h"
#include "scenes/playroom/room_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Input;
using platform::Time;

namespace {

// Turns one pointer into taps, drags and holds that move the camera's rig. Update builds the
// pointer ray first, because TapAction and Release both cast it, then runs Move while a valid
// touch is held, and last measures the distance to the target. Move therefore works with the
// distance of the frame before. LateUpdate then eases the rotations from the rig's new position:
// toward the target when camTarget is set, otherwise to a level rig with a pitched camera. A
// distance of 0 stands for no target throughout.
constexpr float kRayLength = 100;
const char* const kHeadPath = "metarig/hips/spine/neck/head/head_end";


void SetColor(GameObject& o, glm::vec4 color) {
  if (auto* r = o.GetComponent<platform::MeshRenderer>()) r->material().color = color;
}

// The point the camera aims at on a target: its head bone, else its own position (at its
// feet, which keeps the whole body above the middle of the view and clear of the boxes
// shown under it).
glm::vec3 AimPoint(GameObject& target) {
  if (platform::Transform* head = target.transform().Find(kHeadPath)) return head->position();
  return target.transform().position();
}

// Where the aiming mark sits: over the head, or the top of what is drawn of a model
// without a head bone.
glm::vec3 HeadPoint(GameObject& target) {
  if (platform::Transform* head = target.transform().Find(kHeadPath)) return head->position();
  // The first drawn part sets both corners. Starting from the zero vectors would stretch the box
  // to the world's origin.
  bool any = false;
  glm::vec3 lo(0), hi(0);
  for (const platform::MeshRenderer* r : target.GetComponentsInChildren<platform::MeshRenderer>()) {
    if (!r->enabled() || !r->gameObject().activeInHierarchy()) continue;
    const platform::Bounds b = r->worldBounds();
    lo = any ? glm::min(lo, b.min()) : b.min();
    hi = any ? glm::max(hi, b.max()) : b.max();
    any = true;
  }
  if (!any) return target.transform().position();
  return {(lo.x + hi.x) / 2, hi.y, (lo.z + hi.z) / 2};
}

// Turns the spray count into the soil's colour: red toward 75/255, green and blue toward
// 50/255, about 1/13 of the way each spray.
void DarkenSoil(platform::Material& mud) {
  // Each step is a thirteenth of the way from full to the floor: 180 / 3315 is (255 - 75) / 255 /
  // 13. The test comes before the subtraction, so a channel can end up to one step below its
  // floor, but never below zero.
  glm::vec4 c = mud.color;
  if (c.r > 75 / 255.0f) c.r -= 180 / 3315.0f;
  if (c.g > 50 / 255.0f) c.g -= 205 / 3315.0f;
  if (c.b > 50 / 255.0f) c.b -= 205 / 3315.0f;
  mud.color = c;
}

}  // namespace

// ---- rules ----

float MoveCamera::NextHoldTimer(float timer, float deltaTime, float distanceFromDown, float hold) {
  // Drifting out of the radius pauses the timer and does not reset it, so a finger that comes back
  // goes on counting. The sum is capped at hold: 0.19 plus a frame of 0.016 gives exactly 0.2,
  // which the test in Move then accepts.
  if (distanceFromDown > kHoldRadius || timer >= hold) return timer;
  return std::min(timer + deltaTime, hold);
}

// Each axis is limited on its own, so a rig pressed against one wall can still slide along it.
glm::vec3 MoveCamera::ClampRig(glm::vec3 p) {
  p.x = std::clamp(p.x, -10.8f, 10.8f);
  p.z = std::clamp(p.z, -10.8f, 10.8f);
  p.y = std::clamp(p.y, 0.2f, 8.0f);
  return p;
}

// The cube slows the walk sharply close to the target: 0.125 of full speed at distance 0.5. At
// distance 1 it meets full speed without a jump, and 0, no target, is full speed too.
float MoveCamera::HoldSpeed(float d) { return d > 0 && d <= 1 ? d * d * d : 1; }

// Only the approach is braked: a slide of 200 at distance 0.5 becomes 50, and within 0.15 it
// becomes 0. A negative slide passes unchanged, so the player can always back away from a target.
float MoveCamera::BrakeSlide(float swipeY, float d) {
  if (d <= 0 || d > 1 || swipeY <= 0) return swipeY;
  return d <= 0.15f ? 0 : swipeY * d * d;
}

// ---- component ----

void MoveCamera::Awake() {
  // Lets objects on these two layers pass through each other instead of colliding. The setting is
  // skipped when either name has no layer.
  const int cameraLayer = platform::Layers::NameToLayer("Camera");
  const int nimletLayer = platform::Layers::NameToLayer("Nimlet");
  if (cameraLayer >= 0 && nimletLayer >= 0) platform::Physics::IgnoreLayerCollision(cameraLayer, nimletLayer);
  // This overrides a holdTime set before Awake; a different value has to be set afterwards.
  holdTime = 0.2f;
  if (GameObject* mark = aimingMark.Get()) mark->SetActive(false);
  if (GameObject* compass = compassObj.Get()) compass->SetActive(false);
}

// Looks the rig up again at each call and returns null when there is none, so callers have to
// check the result.
platform::Transform* MoveCamera::RigTransform() const {
  GameObject* r = rig.Get();
  return r ? &r->transform() : nullptr;
}

platform::Rigidbody* MoveCamera::RigBody() const {
  GameObject* r = rig.Get();
  return r ? r->GetComponent<platform::Rigidbody>() : nullptr;
}

void MoveCamera::Update() {
  auto* cam = gameObject().GetComponent<platform::Camera>();
  const glm::vec2 pointer = Input::pointerPosition();
  if (cam) ray = cam->ScreenPointToRay(pointer);

  if (Input::pointerDown()) {
    if (SystemManager::IsHitUI()) {
      // The flag stays false for the rest of this touch, so a finger that slides off the interface
      // does not start to drag the room.
      touchValid_ = false;
      touchDownPos = glm::vec2(0);
    } else {
      touchValid_ = true;
      touchDownPos = pointer;
      holdCountTimer = 0;
      TapAction();
    }
  }

  RoomScript* room = RoomScript::InstanceIfAny();
  // isStopCam blocks dragging only. Taps on objects and the release are still handled, so a touch
  // cannot stay stuck while the camera is stopped.
  const bool stopped = room && room->isStopCam;
  if (!stopped && Input::pointerHeld() && touchValid_) Move(Time::deltaTime());
  if (Input::pointerUp()) Release();

  GameObject* target = camTarget.Get();
  platform::Transform* r = RigTransform();
  // Measured to the target's own position, not to its head, and after this frame's move.
  distanceToNimlet = target && r ? glm::distance(r->position(), target->transform().position()) : 0;
}

// Moves the rig for one frame of a held touch: first forward or back, then sideways, then into the
// room's limits. A hold walks on by itself; a drag moves in proportion to how far the finger is
// from its touch-down point.
void MoveCamera::Move(float dt) {
  platform::Transform* r = RigTransform();
  if (!r) return;
  const glm::vec2 pointer = Input::pointerPosition();
  holdCountTimer = NextHoldTimer(holdCountTimer, dt, glm::distance(pointer, touchDownPos), holdTime);
  // Once set, the hold lasts until Release, even when the finger then leaves the radius. That lets
  // the player steer while walking.
  if (holdCountTimer >= holdTime) boolHold = true;
  swipeDistanceX = pointer.x - touchDownPos.x;
  // Screen y grows downward; a finger moved up the screen is a positive slide.
  swipeDistanceY = touchDownPos.y - pointer.y;
  const float d = distanceToNimlet;
  GameObject* target = camTarget.Get();
  platform::Rigidbody* body = RigBody();
  // Clears what collisions have left in the body, so physics does not carry the rig on beside the
  // moves made here.
  auto stop = [body] {
    if (body) {
      body->SetVelocity(glm::vec3(0));
      body->SetAngularVelocity(glm::vec3(0));
    }
  };

  if (boolHold) {
    moveSpeed = HoldSpeed(d);
    stop();
    // The walk covers 1.5 units a second at full speed, and 0.1875 at distance 0.5. The vertical
    // slide changes the height meanwhile, 0.02 a call for 100 pixels.
    r->Translate(glm::vec3(0, swipeDistanceY / 5000, dt * 1.5f * moveSpeed));
  } else {
    swipeDistanceY = BrakeSlide(swipeDistanceY, d);
    if (!target) {
      stop();
      r->Translate(glm::vec3(0, 0, dt * swipeDistanceY / 100));
    } else {
      // The approach aims slightly above the target's position. The step is cut to the remaining
      // length so the rig cannot overshoot, while a negative step moves it away along the same
      // line.
      const glm::vec3 goal = target->transform().position() + glm::vec3(0, 0.1f, 0);
      const glm::vec3 to = goal - r->position();
      const float step = swipeDistanceY / 10000;
      const float len = glm::length(to);
      // At the goal itself there is no direction, and dividing by the length would fail.
      if (len > 1e-5f) r->SetPosition(r->position() + to / len * std::min(step, len));
    }
  }

  if (!target) {
    r->Rotate(glm::vec3(0, swipeDistanceX / 200, 0));
  } else if (d != 0) {
    // The angle grows as the rig comes closer. With a slide of 100 pixels and a frame of 0.02
    // seconds it is -0.1 degrees at distance 2 and -0.4 at distance 0.5. The test above keeps the
    // division away from 0.
    const float degrees = (0.1f / d) * (dt * -swipeDistanceX);
    const glm::vec3 pivot = target->transform().position();
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), target->transform().rotation() * glm::vec3(0, 1, 0));
    // Position and rotation take the same turn about the target, so the rig circles it and keeps
    // facing it the same way.
    r->SetPosition(pivot + turn * (r->position() - pivot));
    r->SetRotation(turn * r->rotation());
  }
  // Comes last because each of the moves above can carry the rig out of the room.
  r->SetPosition(ClampRig(r->position()));
}

// Ends a touch, including one that began on the interface, and clears the hold so the next touch
// starts as a drag.
void MoveCamera::Release() {
  boolHold = false;
  touchValid_ = false;
  if (platform::Rigidbody* body = RigBody()) body->SetVelocity(glm::vec3(0));
  touchDownPos = glm::vec2(0);
  GameObject* pressed = touchObj.Get();
  if (pressed && pressed->CompareTag("TVScreen")) {
    SetColor(*pressed, glm::vec4(1));
    platform::RaycastHit hit;
    // The screen opens its page only if the finger is still over it. Sliding off before letting go
    // cancels the press, though the colour is restored either way.
    if (platform::Physics::Raycast(ray.origin, ray.direction, &hit, kRayLength, platform::kAllLayers) &&
        hit.gameObject == pressed) {
      if (auto* tv = pressed->GetComponent<WebImageTexture>()) tv->MoveURL();
    }
  }
  touchObj = platform::ObjectHandle();
}

void MoveCamera::TapAction() {
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(ray.origin, ray.direction, &hit, kRayLength, platform::kAllLayers) || !hit.gameObject)
    return;
  GameObject& o = *hit.gameObject;
  // Remembered before the tags are tested, because Release needs it to recognise a pressed screen.
  touchObj = o.handle();
  RoomScript* room = RoomScript::InstanceIfAny();
  if (o.CompareTag("Flower")) {
    // The pot takes fairy water once the god has shown where to tap (the tap mark).
    if (room && !room->canSpray) return;
    PlayEffect(SoundManager::SE_spray);
    // The component is looked for upward from the object hit, so a collider on a child part works
    // too.
    if (auto* flower = o.GetComponentInParent<FlowerAnimation>()) flower->timer += 1;
    // Without a room the sound and the flower's timer still run; only the particles, the soil and
    // the tap mark need it.
    if (room) {
      room->CreateParticle(room->particle_spray, o, 20);
      if (room->mudMat) DarkenSoil(*room->mudMat);
      GameObject* mark = room->tapMark.Get();
      if (mark && mark->activeSelf()) {
        if (auto* image = mark->GetComponent<platform::ui::Image>())
          room->StartCoroutine(SystemManager::FadeImage(platform::Ref<platform::ui::Image>(image), 0.4f, 0, false));
      }
    }
  } else if (o.CompareTag("Nimlet")) {
    PlayEffect(SoundManager::SE_duck[0]);
    if (auto* walk = o.GetComponentInParent<freewalk>()) {
      walk->Touched();
      walk->isRelax = false;
      walk->isSit = false;
    }
  } else if (o.CompareTag("SpecialNimlet")) {
    if (room) room->OpenSpecialNimlet(o);
  } else if (o.CompareTag("HideNimlet")) {
    if (onHideNimletTap) onHideNimletTap(o);
  } else if (o.CompareTag("TVScreen")) {
    SetColor(o, {0.5f, 0.5f, 0.5f, 1});
  } else if (o.CompareTag("DropItem")) {
    if (room) room->CollectDropItem(o);
  }
}

// Runs after Update, so the view is turned from the position the rig has just reached. With a
// target the rig does the aiming and the function returns early; without one the camera pitches
// and the rig levels out.
void MoveCamera::LateUpdate() {
  platform::Transform* r = RigTransform();
  if (!r) return;
  const float dt = Time::deltaTime();
  GameObject* target = camTarget.Get();
  GameObject* mark = aimingMark.Get();
  if (target) {
    const glm::vec3 look = AimPoint(*target) - r->position();
    // A rig standing on the aim point has no direction to look in, and normalising a zero vector
    // gives no valid rotation.
    if (glm::length(look) > 1e-4f) {
      const glm::quat want = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0));
      // The share of the turn made in a frame is capped at 1, so a long frame lands on the wanted
      // rotation and does not pass it.
      r->SetRotation(glm::slerp(r->rotation(), want, std::min(1.0f, 3 * dt)));
    }
    // The pitch left over from the free view eases back to none, since it would add to the rig's
    // own aim.
    transform().SetLocalRotation(glm::slerp(transform().localRotation(), glm::quat(1, 0, 0, 0), std::min(1.0f, 2 * dt)));
    if (mark) {
      const float d = distanceToNimlet;
      auto* cam = gameObject().GetComponent<platform::Camera>();
      mark->SetActive(d > 0.6f && cam);
      if (d > 0.6f && cam) {
        const glm::vec3 p = cam->WorldToCanvasPoint(HeadPoint(*target));
        mark->transform().SetPosition({p.x, p.y, 0});
        // The mark fades as the camera comes closer: alpha is 1 at distance 3.2, 0.4 at 2 and 0 at
        // 1.2.
        if (auto* image = mark->GetComponent<platform::ui::Image>()) image->color.a = d * 0.5f - 0.6f;
      }
    }
    return;
  }
  // Pitch from the rig's height: the higher the camera, the more it looks down.
  const float pitch = r->localPosition().y * cameraAngle;
  const glm::vec3 euler = transform().localEulerAngles();
  // Drops yaw and roll before the blend, so the camera's sideways direction comes from the rig
  // alone.
  transform().SetLocalEulerAngles({euler.x, 0, 0});
  const glm::quat want = r->rotation() * glm::quat(glm::radians(glm::vec3(pitch, 0, 0)));
  transform().SetRotation(glm::slerp(transform().rotation(), want, std::min(1.0f, 2 * dt)));
  const glm::vec3 rigEuler = r->localEulerAngles();
  // Keeps the rig's yaw and eases away the tilt that aiming at a target has left in it.
  const glm::quat level = glm::quat(glm::radians(glm::vec3(0, rigEuler.y, 0)));
  r->SetLocalRotation(glm::slerp(r->localRotation(), level, std::min(1.0f, 2 * dt)));
  if (mark) mark->SetActive(false);
}

// ---- the angle slider ----

void CamAngleChanger::Start() {
  auto* slider = gameObject().GetComponent<platform::ui::Slider>();
  if (!slider) return;
  // The reference is copied here, so roomCamera has to be set before Start runs.
  platform::Ref<MoveCamera> cam = roomCamera;
  slider->onValueChanged.AddListener([cam](float v) {
    if (MoveCamera* c = cam.Get()) c->cameraAngle = v;
  });
}

// Sets the camera directly as well, so it returns to its default of 2 even on an object without a
// slider.
void CamAngleChanger::ResetAngle() {
  if (auto* slider = gameObject().GetComponent<platform::ui::Slider>()) slider->SetValue(2);
  if (MoveCamera* c = roomCamera.Get()) c->cameraAngle = 2;
}

}  // namespace nimlet
