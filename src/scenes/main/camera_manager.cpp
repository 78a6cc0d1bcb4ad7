// CameraManager: gliding, orbit, pan, zoom and the sparkle under the finger.
#include "scenes/main/camera_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "core/data_manager.h"
#include "pet/follow_obj.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/main/main_script.h"
#include "scenes/main/room_size.h"
#include "scenes/main/touch_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;

namespace {

// Brings an angle into 0 up to 360. std::fmod keeps the sign of its input, so negatives need the
// extra turn: 725 gives 5, and -30 stays -30 until 360 is added, giving 330.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360 : a;
}

// Blends each angle as a plain number and knows nothing of the wrap at 360: from 350 to 10 it runs
// down through 180. Callers have to pick a goal on the right side of the wrap, as CamAngleFor does
// with 359.9.
glm::vec3 MoveAngles(glm::vec3 from, glm::vec3 to, float k) { return from + (to - from) * k; }

bool InMain() { return platform::SceneManager::ActiveSceneName() == "Main"; }

}  // namespace

// Snaps a yaw to the nearest quarter turn. From 315 up the answer is 359.9 rather than 0, because
// Glide blends angles as plain numbers: a rig at 350 then turns 9.9 degrees on, where a goal of 0
// would spin it back through 350.
float CameraManager::CamAngleFor(float y) {
  y = Wrap360(y);
  if (y < 45) return 0;
  if (y < 135) return 90;
  if (y < 225) return 180;
  if (y < 315) return 270;
  return 359.9f;
}

// Distances are negative, so farthest is the lower limit and must not be above nearest. A positive
// speed comes closer: -10 at speed 500 and dt 0.02 becomes -9.9.
float CameraManager::ZoomedDist(float dist, float speed, float dt, float nearest, float farthest) {
  return std::clamp(dist + dt * speed * 0.01f, farthest, nearest);
}

// Works on a signed pitch, because the limits are signed. A stored 350 becomes -10, and a step of
// 5 gives -5; clamping 350 directly would throw the camera to maxPitch.
float CameraManager::OrbitPitch(float pitch, float speed, float minPitch, float maxPitch) {
  pitch = Wrap360(pitch);
  if (pitch > 180) pitch -= 360;
  return std::clamp(pitch + speed, minPitch, maxPitch);
}

// The incoming y is dropped: the pivot is put at the given height whatever it was before.
glm::vec3 CameraManager::ClampPivot(glm::vec3 p, float height) {
  return {std::clamp(p.x, -7.0f, 7.0f), height, std::clamp(p.z, -7.0f, 7.0f)};
}

Transform* CameraManager::Rig() const { return transform().parent(); }

// Falls back to the nimlet's own transform when the skeleton path is missing, so callers can use
// the result without a null check.
Transform* CameraManager::HeadOf(GameObject& nimlet) const {
  Transform* head = nimlet.transform().Find("metarig/hips/spine/neck/head");
  return head ? head : &nimlet.transform();
}

// The camera's placement in the scene gives the first distance. Without a DataManager, minDist
// keeps its default.
void CameraManager::Start() {
  dist_ = transform().localPosition().z;
  if (DataManager* dm = DataManager::InstanceIfAny()) minDist = MinDistFor(dm->myNimletScale);
  if (Transform* rig = Rig()) rig->SetLocalPosition({0, camParentHeight, 0});
  if (GameObject* p = touchParticle.Get()) _ParticleSystem = p->GetComponentInChildren<platform::ParticleSystem>(true);
}

// Clears what is left of earlier gestures, so the camera doesn't coast on when it is enabled
// again.
void CameraManager::OnEnable() {
  orbitSpeedX = orbitSpeedY = zoomSpeed = 0;
}

void CameraManager::CheckCamAngle() {
  if (Transform* rig = Rig()) camParentAngleY_ = CamAngleFor(rig->localEulerAngles().y);
}

// The yaw is snapped once, here, since Glide's overview branch only reads camParentAngleY_.
// Emptying camTarget is what selects that branch.
void CameraManager::MoveHome() {
  CheckCamAngle();
  isSmoothMove = true;
  camTarget = platform::ObjectHandle();
}

// Asking again for the current target does nothing, so repeated calls don't restart a glide the
// player has interrupted.
void CameraManager::ChangeCamTarget(GameObject& nimlet) {
  if (camTarget == nimlet.handle()) return;
  isSmoothMove = true;
  camTarget = nimlet;
}

void CameraManager::Update() {
  const float dt = platform::Time::deltaTime();
  MainScript* ms = MainScript::InstanceIfAny();
  const bool evolving = ms && ms->isEvolutionTime;
  // A press or the start of a multi-finger drag takes the camera from the glide. Presses that
  // began on the interface don't count, and an evolution can't be interrupted.
  if ((platform::Input::pointerDown() || (platform::Input::secondaryHeld() && platform::Gestures::multiFingerDrag().began)) &&
      InMain() && !evolving && !platform::ui::EventSystem::pressStartedOverUI())
    isSmoothMove = false;
  Sparkle();
  if (isSmoothMove) {
    Glide(dt);
  } else {
    PlayerControl(dt);
  }
  // Runs last because it corrects the position just set. It leaves dist_ alone, so under player
  // control the camera returns to the chosen distance once the wall is out of the way.
  KeepOutOfWalls();
}

float CameraManager::UnblockedDistance(glm::vec3 p, glm::vec3 b, float halfExtent, float wallTop) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // A pivot outside the box or above the walls has no wall to look through, so nothing limits the
  // camera.
  if (std::abs(p.x) > halfExtent || std::abs(p.z) > halfExtent || p.y >= wallTop) return kInf;
  // Distance along the line to the wall it is heading for, on one axis. From 0 with half extent 6
  // and direction -0.6 that is 10. A line almost parallel to the wall never meets it, and the test
  // avoids dividing by nearly zero.
  auto exit = [&](float from, float dir) {
    if (std::abs(dir) < 1e-6f) return kInf;
    return ((dir > 0 ? halfExtent : -halfExtent) - from) / dir;
  };
  const float side = std::min(exit(p.x, b.x), exit(p.z, b.z));
  // Distance at which the line rises past the wall top. If that comes no later than the side wall,
  // the view clears it. With half extent 6, top 4 and a pivot at height 1.5 in the middle,
  // direction (0, 0.6, -0.8) is over the top at 4.2 before the wall at 7.5, so the result is
  // infinity; direction (0, 0, -1) gives 6.
  const float over = b.y > 1e-6f ? (wallTop - p.y) / b.y : kInf;
  return over <= side ? kInf : side;
}

// A close-up from behind a wall would show the wall's back instead of the nimlet: the
// camera comes in along its line of sight until it is inside the box or above the walls.
void CameraManager::KeepOutOfWalls() {
  MainScript* ms = MainScript::InstanceIfAny();
  Transform* rig = Rig();
  GameObject* room = ms ? ms->RoomBox.Get() : nullptr;
  if (!rig || !room || !InMain()) return;
  const float scale = room->transform().localScale().x;
  const glm::vec3 pivot = rig->position();
  const glm::vec3 offset = transform().position() - pivot;
  const float d = glm::length(offset);
  const glm::vec3 local = transform().localPosition();
  // Too short an offset has no direction to divide out, and a camera that isn't behind the pivot
  // is left where it is.
  if (d < 1e-3f || local.z >= 0) return;
  constexpr float kMargin = 0.3f;
  // The margin makes the box narrower and the walls taller, so the camera stops 0.3 short of a
  // wall and passes at least 0.3 above its rim.
  const float half = kRoomHalfExtent * scale - kMargin, top = kRoomWallHeight * scale + kMargin;
  const float free = UnblockedDistance(pivot, offset / d, half, top);
  if (d <= free) return;
  // Coming in all the way would put a grown nimlet's face against the lens: a close-up
  // stops where the nimlet fills about half the view and looks down over the wall.
  GameObject* target = camTarget.Get();
  platform::Camera* cam = gameObject().GetComponent<platform::Camera>();
  // Zero without a target or camera, which makes the next test true. The code after it can
  // therefore use target without checking. Otherwise the close-up is never farther than the camera
  // already stands.
  const float nearest = target && cam ? std::min(d, FramingDistance(target->transform().lossyScale().y, cam->fieldOfView)) : 0;
  if (free >= nearest) {
    transform().SetLocalPosition({local.x, local.y, -std::max(free, kMargin)});
    return;
  }
  // Stored angles run from 0 to 360; the search below needs a signed pitch, so 350 is read as -10.
  glm::vec3 e = rig->localEulerAngles();
  const float pitch = e.x > 180 ? e.x - 360 : e.x;
  // The feet too: a view over the wall that the rim cuts at the knees is no close-up.
  const glm::vec3 feet = target->transform().position();
  // Tilts up in steps of 2 degrees and takes the first pitch, at the close-up distance, from which
  // neither the pivot nor the feet are hidden by a wall.
  for (float p = std::max(pitch, 0.0f); p <= kOverWallPitchMax; p += 2) {
    // Direction from the pivot to the camera at the trial pitch. It rises with the pitch: at yaw
    // 0, 30 degrees gives about (0, 0.5, -0.87).
    const glm::vec3 back = glm::quat(glm::radians(glm::vec3(p, e.y, 0))) * glm::vec3(0, 0, -1);
    const glm::vec3 toCamera = pivot + back * nearest - feet;
    const float feetDistance = glm::length(toCamera);
    if (UnblockedDistance(pivot, back, half, top) >= nearest &&
        (feetDistance < 1e-3f || UnblockedDistance(feet, toCamera / feetDistance, half, top) >= feetDistance)) {
      if (p > pitch) rig->SetLocalEulerAngles({p, e.y, e.z});
      transform().SetLocalPosition({local.x, local.y, -nearest});
      return;
    }
  }
  // No pitch up to the limit sees over the wall, so the camera comes in to the wall after all, but
  // stays at least kMargin behind the pivot.
  transform().SetLocalPosition({local.x, local.y, -std::max(free, kMargin)});
}

// The view is 2 * distance * tan(fov / 2) high, solved here for the distance. At scale 1 and a 90
// degree view that is 0.9 / (0.45 * 2 * 1) = 1 metre.
float CameraManager::FramingDistance(float nimletScale, float fieldOfView) {
  const float height = kNimletHeight * nimletScale;
  return height / (kCloseUpShare * 2 * std::tan(glm::radians(fieldOfView) / 2));
}

void CameraManager::Sparkle() {
  platform::ParticleSystem* ps = _ParticleSystem.Get();
  if (!ps) return;
  TouchManager* tm = TouchManager::InstanceIfAny();
  const bool busy = tm && (tm->isTouchDown || tm->isPickUp);
  const bool saving = platform::PrefsStore::GetInt(DataManager::SETTING_BATTERY_SAVING_MODE) != 0;
  if (busy && platform::Input::pointerHeld() && !saving) {
    if (!ps->isPlaying()) {
      DataManager* dm = DataManager::InstanceIfAny();
      // The rate is set only when the sparkle starts: 150 love points give 15, and from 200 points
      // on it stays at 20.
      ps->rateOverTime = std::clamp((dm ? dm->myLovePt : 0) / 100.0f, 0.0f, 2.0f) * 10;
      ps->Play();
    }
    // The sparkle lives in the room: put it where the finger's ray meets the camera's view.
    if (platform::Camera* cam = gameObject().GetComponent<platform::Camera>()) {
      const glm::vec2 p = platform::Input::pointerPosition();
      ps->transform().SetPosition(cam->ScreenToWorldPoint({p.x, p.y, 3}));
    }
  }
  // Stopping depends on the release alone, so the sparkle lasts until the finger lifts even if the
  // touch handler lets go earlier.
  if (platform::Input::pointerUp() && ps->isPlaying()) ps->Stop();
}

void CameraManager::Glide(float dt) {
  orbitSpeedX = orbitSpeedY = 0;
  Transform* rig = Rig();
  if (!rig) return;
  // The share of the remaining way covered this frame: 0.1 at dt 0.02. The clamp keeps a long
  // frame from overshooting the goal.
  const float k = std::clamp(5 * dt, 0.0f, 1.0f);
  if (GameObject* target = camTarget.Get()) {
    CheckCamAngle();
    rig->SetPosition(glm::mix(rig->position(), HeadOf(*target)->position(), k));
    transform().SetLocalPosition(glm::mix(transform().localPosition(), glm::vec3(0, 0, -8), k));
    // Outside the main scene the camera only approaches and doesn't turn. dist_ has to be stored
    // before leaving, as at the end of the method.
    if (!InMain()) {
      dist_ = transform().localPosition().z;
      return;
    }
    MainScript* ms = MainScript::InstanceIfAny();
    if (!(ms && ms->isEvolutionTime)) {
      const glm::vec3 e = rig->localEulerAngles();
      rig->SetLocalEulerAngles(MoveAngles(e, {15, camParentAngleY_, 0}, k));
    } else {
      MoveToNimletFront(dt);
      // This pull follows the one towards -8 in the same frame, so z settles between the two
      // goals: near -5.9 when k is 0.1.
      transform().SetLocalPosition(glm::mix(transform().localPosition(), glm::vec3(0, 0, -4), k));
    }
  } else {
    rig->SetLocalPosition(glm::mix(rig->localPosition(), glm::vec3(0, camParentHeight, 0), k));
    glm::vec3 e = rig->localEulerAngles();
    e.y = Wrap360(e.y);
    rig->SetLocalEulerAngles(MoveAngles(e, {40, camParentAngleY_, 0}, k));
    transform().SetLocalPosition(glm::mix(transform().localPosition(), glm::vec3(0, 0, -24), k));
  }
  // PlayerControl zooms from dist_, so it has to know where the glide left the camera.
  dist_ = transform().localPosition().z;
}

void CameraManager::MoveToNimletFront(float dt) {
  GameObject* target = camTarget.Get();
  Transform* rig = Rig();
  if (!target || !rig) return;
  // Once the nimlet counts as facing front the turn stops; a target without FollowObj keeps being
  // turned to.
  if (FollowObj* f = target->GetComponent<FollowObj>(); f && f->isFront) return;
  const float t = std::clamp(dt, 0.0f, 1.0f);
  const glm::vec3 e = rig->localEulerAngles();
  const float nimletYaw = target->transform().localEulerAngles().y;
  // Facing the nimlet means looking half a turn against its yaw. The sign keeps the goal on the
  // rig's side: rig 200 and nimlet 30 give 210, rig 10 and nimlet 200 give 20.
  const float goalYaw = (e.y - target->transform().eulerAngles().y) >= 0 ? nimletYaw + 180 : nimletYaw - 180;
  rig->SetLocalEulerAngles({e.x + (5 - e.x) * t, e.y + (goalYaw - e.y) * t, e.z});
}

void CameraManager::PlayerControl(float dt) {
  Transform* rig = Rig();
  if (!rig) return;
  if (GameObject* target = camTarget.Get()) {
    // The pivot keeps following a walking target while the player steers. During petting the rig
    // also turns to the nimlet's front.
    rig->SetPosition(glm::mix(rig->position(), HeadOf(*target)->position(), std::clamp(5 * dt, 0.0f, 1.0f)));
    TouchManager* tm = TouchManager::InstanceIfAny();
    if (tm && tm->isTouchDown) MoveToNimletFront(dt);
  }
  // Gestures of this frame (the recognizer ran in the input stage).
  if (!platform::ui::EventSystem::pressStartedOverUI()) {
    OneFingerDrag();
    Pan(dt);
    const platform::PinchGesture& pinch = platform::Gestures::pinch();
    // Wheel pinches are skipped because the wheel is added separately at the end of the method;
    // counting both would zoom twice.
    if (pinch.active && !pinch.fromWheel) zoomSpeed -= pinch.delta * zoomSpeedModifier / platform::Gestures::dpiFactor();
  }
  const glm::vec3 e = rig->localEulerAngles();
  rig->SetLocalEulerAngles({OrbitPitch(e.x, orbitSpeedX, minRotX, maxRotX), Wrap360(e.y) + orbitSpeedY, 0});
  dist_ = ZoomedDist(dist_, zoomSpeed, dt, minDist, maxDist);
  transform().SetLocalPosition({0, 0, dist_});
  // The speeds die away after the gesture, pitch fastest: at dt 0.02 they keep 0.76, 0.94 and 0.92
  // of their value.
  orbitSpeedX *= (1 - 12 * dt);
  orbitSpeedY *= (1 - 3 * dt);
  zoomSpeed *= (1 - 4 * dt);
  // Added after the zoom step, so a wheel turn moves the camera from the next frame on.
  zoomSpeed += platform::Input::wheelDelta() * 500 * zoomSpeedModifier;
}

void CameraManager::OneFingerDrag() {
  const platform::DragGesture& drag = platform::Gestures::oneFingerDrag();
  // Leaving without touching the speeds lets the orbit coast after the finger lifts.
  if (!drag.active || drag.ended) return;
  TouchManager* tm = TouchManager::InstanceIfAny();
  // Petting and carrying use the finger themselves.
  if (tm && (tm->isTouchDown || tm->touchObj)) return;
  // Screen y grows downwards: dragging up pitches the camera down onto the room.
  orbitSpeedX = drag.scaledDelta.y * rotXSpeedModifier;
  orbitSpeedY = drag.scaledDelta.x * rotYSpeedModifier;
}

void CameraManager::Pan(float dt) {
  const platform::DragGesture& drag = platform::Gestures::multiFingerDrag();
  Transform* rig = Rig();
  if (!drag.active || !rig) return;
  // Only the yaw is used, so panning stays level however steeply the camera looks down. At yaw 90,
  // forward is (1, 0, 0) and right is (0, 0, -1).
  const float yaw = glm::radians(rig->eulerAngles().y);
  const glm::vec3 forward(std::sin(yaw), 0, std::cos(yaw));
  const glm::vec3 right(std::cos(yaw), 0, -std::sin(yaw));
  // Screen y down: dragging the fingers up moves the pivot forward (away).
  glm::vec3 p = rig->position();
  p += forward * (drag.scaledDelta.y) * panSpeedModifier * dt;
  // The minus sign moves the pivot against the fingers, so the room seems to follow them sideways.
  p += right * (-drag.scaledDelta.x) * panSpeedModifier * dt;
  rig->SetPosition(ClampPivot(p, camParentHeight));
}

}  // namespace nimlet
