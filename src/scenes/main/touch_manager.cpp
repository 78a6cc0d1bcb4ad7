// TouchManager: gestures on the room's objects, petting, carrying, the marks.
#include "scenes/main/touch_manager.h"

#include <algorithm>
#include <cmath>

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "core/stroke_rules.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/main/bubble.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Input;

namespace {


// Pointer position in screen pixels with z at zero, so the distances taken from it are pixel
// distances.
glm::vec3 Pointer() {
  const glm::vec2 p = Input::pointerPosition();
  return {p.x, p.y, 0};
}

// Called on each frame of a carry: the position is set by hand, and speed gathered from gravity or
// bumps would otherwise pull against it and remain at release.
void StillBody(GameObject& obj) {
  if (auto* rb = obj.GetComponent<platform::Rigidbody>()) {
    rb->SetVelocity(glm::vec3(0));
    rb->SetAngularVelocity(glm::vec3(0));
  }
}

// Signed turn between -180 and 180 degrees. From 350 to 0 the remainder is -350, and adding 360
// gives 10, a short turn forward instead of nearly a full one back.
float ShortestAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

// Steps back from the floor point along the view ray, towards the camera, so that the raised
// object still appears under the finger. With the rig at 30 degrees s is 0.5 and the step is twice
// kCarryHeight; a ray at that same pitch shifts the object about 1.73 times the height across the
// floor. The rig's pitch stands in for the ray's own, so the match is closest near the middle of
// the screen.
glm::vec3 TouchManager::CarryTarget(const glm::vec3& hit, const glm::vec3& cameraPos, float rigPitchDegrees) {
  float s = std::sin(glm::radians(rigPitchDegrees));
  // A level camera never sees the floor from above; keep the division finite.
  if (std::abs(s) < 1e-3f) s = s < 0 ? -1e-3f : 1e-3f;
  glm::vec3 v = hit - cameraPos;
  const float len = glm::length(v);
  // If the hit lies practically at the camera there is no direction to use, and the object stays
  // straight above the hit.
  v = len > 1e-5f ? v / len : glm::vec3(0);
  return {hit.x - (kCarryHeight / s) * v.x, kCarryHeight, hit.z - (kCarryHeight / s) * v.z};
}

void TouchManager::Start() {
  float scale = platform::PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE);
  // A missing or zero scale counts as 1. The reach is 6 units each way per unit of scale, so 1.5
  // gives 9.
  if (scale <= 0) scale = 1;
  maxAreaX = maxAreaZ = scale * 6;
  // Fills the mask only when none was set beforehand.
  if (floorlayer == 0) floorlayer = platform::Layers::Mask({"Floor"});
  for (const auto& mark : {holdMark, handMark, dropShadow})
    if (GameObject* m = mark.Get()) m->SetActive(false);
}

void TouchManager::Update() {
  GameObject* obj = touchObj.Get();
  // The interface blocks new touches only. Once an object is held its handler keeps running, so a
  // drag that passes over a button still gets its release.
  if (platform::ui::EventSystem::IsPointerOverUI() && !obj) return;
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return;
  // Kept as a member because PickUpObj and LateUpdate cast the same ray again within the frame.
  ray = cam->ScreenPointToRay(Input::pointerPosition());

  if (Input::pointerDown()) {
    // A touch on the room puts the drawers, the menu fan and the light button away.
    if (UIManager* u = UIManager::InstanceIfAny()) u->CloseForRoomTouch();
    touchDownPos = Pointer();
    holdTimer = 0;
    platform::RaycastHit hit;
    // Cleared before the cast, so a press on nothing drops the earlier object. After this the
    // object stays fixed until release, even when the finger slides off it.
    touchObj = platform::ObjectHandle();
    if (platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100) && hit.gameObject) touchObj = *hit.gameObject;
    obj = touchObj.Get();
  }
  if (!obj) return;

  if (obj->CompareTag("Nimlet")) {
    TouchTagNimlet(*obj);
  } else if (obj->CompareTag("Food")) {
    TouchTagFood(*obj);
  } else if (obj->CompareTag("Toy") || obj->CompareTag("Item")) {
    TouchTagToy(*obj);
  } else if (obj->CompareTag("Interior")) {
    if (IsRearranging()) TouchTagInterior(*obj);
  } else if (obj->CompareTag("Flower")) {
    TouchTagFlower(*obj);
  } else if (obj->CompareTag("Balloon")) {
    // Pops on release wherever the finger is by then, unlike bubbles and presents, which
    // LateUpdate tests with a second cast.
    if (Input::pointerUp()) {
      PlayEffect(SoundManager::SE_breakBalloon);
      GameObject::Destroy(*obj);
      if (DataManager* dm = DataManager::InstanceIfAny()) dm->GetAchievement(5);
    }
  }

  // A second finger lets carried food go.
  obj = touchObj.Get();
  // The object is fetched again above because a handler may have destroyed it. Letting go this way
  // skips ReleaseTowardsDropPoint, so the food gets no throw, and with touchObj cleared nothing
  // more happens until the next press.
  if (obj && Input::touchCount() == 2 && obj->CompareTag("Food")) {
    if (auto* rb = obj->GetComponent<platform::Rigidbody>()) rb->SetUseGravity(true);
    for (auto* c : obj->GetComponents<platform::Collider>()) c->SetEnabled(true);
    touchObj = platform::ObjectHandle();
  }
}

// Clearing waits until here so that the tag handlers in Update still see the object on the frame
// of the release.
void TouchManager::LateUpdate() {
  if (!Input::pointerUp()) return;
  GameObject* pressed = touchObj.Get();
  platform::RaycastHit hit;
  // Press and release must land on the same object; sliding off before letting go cancels the tap.
  if (pressed && platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100) && hit.gameObject == pressed) {
    if (pressed->CompareTag("Bubble")) {
      if (auto* bubble = pressed->GetComponent<BubbleScript>()) bubble->DestroyThisBubble();
      PlayEffect(SoundManager::SE_breakBalloon);
    } else if (pressed->CompareTag("Present")) {
      MainScript* ms = MainScript::InstanceIfAny();
      FollowObj* f = ms && ms->myNimlet ? ms->myNimlet->GetComponent<FollowObj>() : nullptr;
      // The present stays shut while the nimlet is evolving; when no FollowObj is found it opens.
      if (!f || !f->isEvolve) {
        if (UIManager* u = UIManager::InstanceIfAny()) u->OpenPresentPanel(true);
        PlayEffect(SoundManager::SE_select);
      }
    }
  }
  ReleaseEnd();
}

// Leaves thrownObj_ and throwVelocity_ alone: they are set just before this runs and wait for
// TakeThrow to collect them.
void TouchManager::ReleaseEnd() {
  touchObj = platform::ObjectHandle();
  hasDropPoint_ = false;
  isHold = false;
  isPickUp = false;
  for (const auto& mark : {holdMark, handMark, dropShadow})
    if (GameObject* m = mark.Get()) m->SetActive(false);
}

// ---- long press ----

void TouchManager::CheckHolding(GameObject& obj) {
  GameObject* mark = holdMark.Get();
  // Outside the radius the timer stands still and only the mark is hidden; it returns to zero at
  // the next press in Update. The mark makes one full turn a second while time runs.
  if (glm::length(Pointer() - touchDownPos) <= kHoldRadius) {
    if (holdTimer < kHoldSeconds) {
      holdTimer += platform::Time::deltaTime();
      if (mark) {
        mark->SetActive(true);
        PlaceMark(*mark);
        mark->transform().Rotate({0, 0, -360 * platform::Time::deltaTime()});
      }
    }
    // Tested apart from the counting above, so the hold begins on the very frame the time is
    // reached. TouchTagNimlet stops calling this once isHold is set, so the nimlet is lifted once
    // per press.
    if (holdTimer >= kHoldSeconds) {
      if (mark) mark->SetActive(false);
      isHold = true;
      if (obj.CompareTag("Nimlet")) CarryNimletEnter(obj);
    }
  } else if (mark) {
    mark->SetActive(false);
  }
}

void TouchManager::PlaceMark(GameObject& mark) {
  const glm::vec2 canvas = platform::Screen::ScreenToCanvas(Input::pointerPosition());
  // Canvas y runs down, so subtracting raises the mark three UI units above the finger, where it
  // is not covered.
  mark.transform().SetPosition({canvas.x, canvas.y - 3 * CameraManager::kUiUnit, 0});
}

// ---- the nimlet ----

void TouchManager::SetHandAlpha(float alpha) {
  GameObject* hand = handMark.Get();
  if (!hand) return;
  if (auto* image = hand->GetComponentInChildren<platform::ui::Image>(true)) image->color = {1, 1, 1, alpha};
}

void TouchManager::TouchTagNimlet(GameObject& obj) {
  CameraManager* cm = CameraManager::InstanceIfAny();
  MainScript* ms = MainScript::InstanceIfAny();
  FollowObj* follow = obj.GetComponent<FollowObj>();
  // Petting starts only while the camera has a target. A sleeping nimlet just makes a sound:
  // isTouchDown stays false, so no strokes follow.
  if (Input::pointerDown() && cm && cm->camTarget) {
    if (follow && follow->isSleep) {
      PlayEffect(SoundManager::SE_duck[0]);
    } else {
      isTouchDown = true;
      pettingPos = Pointer();
      if (GameObject* hand = handMark.Get()) {
        hand->SetActive(true);
        PlaceMark(*hand);
      }
      // A full hand means petting can still give something; the faint one tells the player that
      // hunger or the lack of lonelyPoint prevents it.
      const bool gives = ms && ms->hungryTime < MainScript::maxHungryTime && ms->lonelyPoint >= 1;
      SetHandAlpha(gives ? 1.0f : 0.4f);
    }
  }

  if (Input::pointerHeld() && !Input::pointerUp()) {
    if (isHold) {
      if (cm) cm->MoveHome();
      PickUpObj(obj);
      if (GameObject* hand = handMark.Get()) hand->SetActive(false);
    } else {
      CheckHolding(obj);
      if (isTouchDown && !isHold) {
        if (GameObject* hand = handMark.Get()) PlaceMark(*hand);
        const glm::vec3 p = Pointer();
        // pettingPos moves along on each frame, so this measures movement since the last frame and
        // not the whole path: a slow drag does not count, however long it gets.
        if (ms && ms->hungryTime <= MainScript::maxHungryTime - 1 && glm::length(p - pettingPos) >= kStrokePixels)
          StrokeStep(obj);
        pettingPos = p;
      }
    }
  }

  if (Input::pointerUp()) {
    if (follow) follow->isPickUp = false;
    // A tap on a nimlet the camera does not follow only turns the camera to it. The same branch
    // ends a carry, because CarryNimletEnter cleared the target, so the camera takes the nimlet up
    // again.
    if (cm && cm->camTarget != obj.handle()) {
      cm->ChangeCamTarget(obj);
    } else if (isTouchDown) {
      if (ms) {
        ms->SaveLonelyData();
        ms->UpdateLonelyData();
      }
      if (follow) {
        // After strokes the release just ends the joy; without any, it counts as a plain touch.
        if (follow->isJoy) {
          follow->isJoy = false;
        } else {
          follow->Touched();
          follow->isRelax = false;
          follow->isSit = false;
        }
      }
    }
    isTouchDown = false;
    pettingDist = 0;
  }
}

void TouchManager::StrokeStep(GameObject& nimlet) {
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms) return;
  if (FollowObj* f = nimlet.GetComponent<FollowObj>()) f->isJoy = true;
  StrokeState state{pettingDist, ms->lonelyPoint};
  // The namespace is needed, as this method hides the free function of the same name. That
  // function works on a local state, whose two values are copied back afterwards.
  const StrokeResult r = nimlet::StrokeStep(state, DataManager::InstanceIfAny());
  pettingDist = state.pettingDist;
  ms->lonelyPoint = state.lonelyPoint;
  if (r.petted) PlayEffect(SoundManager::SE_petting);
  if (r.exhausted) SetHandAlpha(0.4f);
  if (r.hearts > 0) ms->CreateHeart(r.hearts, nimlet, glm::vec4(1));
}

void TouchManager::CarryNimletEnter(GameObject& obj) {
  if (CameraManager* cm = CameraManager::InstanceIfAny()) {
    cm->isSmoothMove = true;
    // Frees the camera from the nimlet so that MoveHome can be used during the carry, and makes
    // the release choose ChangeCamTarget.
    cm->camTarget = platform::ObjectHandle();
  }
  PlayEffect(SoundManager::SE_liftUp);
  if (FollowObj* f = obj.GetComponent<FollowObj>()) f->isPickUp = true;
}

// ---- carrying ----

void TouchManager::PickUpObj(GameObject& obj) {
  platform::RaycastHit hit;
  platform::Camera* cam = platform::Camera::main();
  // Only the floor layer is tested, so the carried object cannot block the ray. When the ray
  // misses the floor the object does not move on and the last drop point is kept.
  if (cam && platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100, floorlayer)) {
    isPickUp = true;
    platform::Transform* rig = cam->transform().parent();
    const float pitch = rig ? rig->eulerAngles().x : cam->transform().eulerAngles().x;
    const glm::vec3 target = CarryTarget(hit.point, cam->transform().position(), pitch);
    dropPoint_ = hit.point;
    hasDropPoint_ = true;
    // Covers a share of the remaining way: about 13 percent per frame at 60 frames a second. From
    // 0.125 seconds upward the clamp makes it the whole way, so a slow frame cannot overshoot.
    const float k = std::clamp(8 * platform::Time::deltaTime(), 0.0f, 1.0f);
    obj.transform().SetPosition(glm::mix(obj.transform().position(), target, k));
  }
  // Runs without a floor hit as well, so the object is held inside the room's area on each frame
  // of the carry.
  glm::vec3 p = obj.transform().position();
  p.x = std::clamp(p.x, -maxAreaX, maxAreaX);
  p.z = std::clamp(p.z, -maxAreaZ, maxAreaZ);
  obj.transform().SetPosition(p);
  PlaceDropShadow(obj);
}

void TouchManager::PlaceDropShadow(const GameObject& carried) {
  GameObject* shadow = dropShadow.Get();
  if (!shadow) return;
  shadow->SetActive(hasDropPoint_ && carried.activeInHierarchy());
  // Raised slightly so that it does not lie in the same plane as the floor.
  shadow->transform().SetPosition(dropPoint_ + glm::vec3(0, 0.02f, 0));
}

// Finds the sideways speed that covers the distance in the time of the fall. From 5 units up with
// gravity 10 the fall takes one second, so a point 2 units away needs a speed of 2. With no height
// or no gravity there is no fall time to divide by, and the result is zero.
glm::vec3 TouchManager::ThrowVelocity(const glm::vec3& from, const glm::vec3& to, float gravity) {
  const float height = from.y - to.y;
  if (height <= 0 || gravity <= 0) return glm::vec3(0);
  const float seconds = std::sqrt(2 * height / gravity);
  return {(to.x - from.x) / seconds, 0, (to.z - from.z) / seconds};
}

// Has to run before ReleaseEnd clears hasDropPoint_. Gravity's y points down, so it is negated for
// ThrowVelocity, which wants a positive value.
void TouchManager::ReleaseTowardsDropPoint(GameObject& obj) {
  if (!hasDropPoint_) return;
  thrownObj_ = obj;
  throwVelocity_ = ThrowVelocity(obj.transform().position(), dropPoint_, -platform::Physics::gravity().y);
}

// Hands the velocity out once, and only to the piece released last; asking for another piece
// leaves the stored throw untouched.
std::optional<glm::vec3> TouchManager::TakeThrow(const GameObject& piece) {
  if (thrownObj_.Get() != &piece) return std::nullopt;
  thrownObj_ = platform::ObjectHandle();
  return throwVelocity_;
}

void TouchManager::TouchTagFood(GameObject& obj) {
  CameraManager* cm = CameraManager::InstanceIfAny();
  if (Input::pointerDown()) {
    if (cm) {
      cm->isSmoothMove = true;
      cm->camTarget = platform::ObjectHandle();
    }
    PlayEffect(SoundManager::SE_liftUp);
  }
  if (Input::pointerHeld() && !Input::pointerUp()) {
    if (cm) cm->MoveHome();
    StillBody(obj);
    PickUpObj(obj);
  }
  if (Input::pointerUp()) {
    ReleaseTowardsDropPoint(obj);
    if (NimletManager* nm = NimletManager::InstanceIfAny()) nm->CheckFoodBoxChild();
    CheckFoodAchievement();
  }
}

void TouchManager::CheckFoodAchievement() {
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* box = ms ? ms->FoodBox.Get() : nullptr;
  // Needs the food value exactly at its maximum and at least one piece; after that the pieces must
  // all share one number.
  if (!box || ms->currentFoodValue != MainScript::maxFoodValue || box->transform().childCount() == 0) return;
  // Food pieces are named after their food number ("Food_<id>") by the food drawer.
  auto idOf = [](GameObject& food) -> int {
    const std::string& n = food.name();
    const size_t cut = n.find_last_of('_');
    // "Food_7" gives 7, and a name without an underscore gives -1, which ends the check without an
    // achievement.
    return cut == std::string::npos ? -1 : std::atoi(n.c_str() + cut + 1);
  };
  const int first = idOf(box->transform().GetChild(0)->gameObject());
  for (platform::Transform* child : box->transform().children())
    if (idOf(child->gameObject()) != first) return;
  if (first < 0) return;
  // Numbers 0 to 4 give achievement 12, 5 to 9 give 13, and 10 upwards give 14.
  if (DataManager* dm = DataManager::InstanceIfAny()) dm->GetAchievement(first < 5 ? 12 : (first < 10 ? 13 : 14));
}

void TouchManager::TouchTagToy(GameObject& obj) {
  CameraManager* cm = CameraManager::InstanceIfAny();
  if (Input::pointerDown()) {
    if (cm) {
      cm->isSmoothMove = true;
      cm->camTarget = platform::ObjectHandle();
    }
    PlayEffect(SoundManager::SE_liftUp);
    MainScript* ms = MainScript::InstanceIfAny();
    if (ms && ms->myNimlet)
      if (FollowObj* f = ms->myNimlet->GetComponent<FollowObj>()) {
        // Picking up a toy also makes it the nimlet's target.
        f->TargetObj = obj;
        f->moveSpeed = 1;
      }
  }
  if (Input::pointerHeld() && !Input::pointerUp()) {
    if (cm) cm->MoveHome();
    StillBody(obj);
    PickUpObj(obj);
    const float k = std::clamp(5 * platform::Time::deltaTime(), 0.0f, 1.0f);
    const glm::vec3 e = obj.transform().eulerAngles();
    // Eases the tilt upright while leaving the heading alone. At 60 frames a second k is about
    // 0.083, so a tilt of 350 goes to about 350.8, the short way round to level.
    obj.transform().SetEulerAngles({e.x + ShortestAngle(e.x, 0) * k, e.y, e.z + ShortestAngle(e.z, 0) * k});
  }
  if (Input::pointerUp()) ReleaseTowardsDropPoint(obj);
}

void TouchManager::TouchTagFlower(GameObject& obj) {
  if (!Input::pointerDown()) return;
  PlayEffect(SoundManager::SE_spray);
  // The flower's animation timer: one second more (on the flower or a parent).
  for (GameObject* o = &obj; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    bool done = false;
    // Once one component has accepted the call the others are skipped, and the climb to the
    // parents stops there.
    for (const auto& c : o->components()) done = done || (c && c->CallMethod("AddTimer"));
    if (done) break;
  }
  if (GameObject* spray = particle_spray.Get()) createParticle(*spray, obj, 20);
}

// Places the copy at the parent's position without attaching it, so it does not follow the parent
// afterwards. The limit is set before Restart so that the new run begins with it.
GameObject* TouchManager::createParticle(const GameObject& prefab, const GameObject& parent, int maxParticles) {
  GameObject& copy = GameObject::Instantiate(prefab, parent.transform().position(), glm::quat(1, 0, 0, 0));
  copy.SetActive(true);
  if (auto* ps = copy.GetComponentInChildren<platform::ParticleSystem>(true)) {
    ps->maxParticles = maxParticles;
    ps->Restart();
  }
  return &copy;
}

}  // namespace nimlet
