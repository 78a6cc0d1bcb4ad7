// Soap bubbles: blowing, drifting, merging, popping.
#include "scenes/main/bubble.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data_manager.h"
#include "pet/follow_obj.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/touch_manager.h"

namespace nimlet {

using platform::GameObject;

namespace {
// Null when there is no main scene, no pet or no FollowObj on it; the callers check for this, so
// bubbles also work without a pet.
FollowObj* PlayerFollow() {
  MainScript* ms = MainScript::InstanceIfAny();
  return ms && ms->myNimlet ? ms->myNimlet->GetComponent<FollowObj>() : nullptr;
}
// With no UIManager or panel the room counts as not being rearranged, so bubbles keep moving.
bool Rearranging() {
  UIManager* ui = UIManager::InstanceIfAny();
  GameObject* panel = ui ? ui->rearrangePanel.Get() : nullptr;
  return panel && panel->activeInHierarchy();
}
}  // namespace

// Counts below a fifth of the maximum are raised to that fifth, and counts above it are cut to the
// maximum. If the maximum were 50, 3 bubbles would count as 10 and give 0.2, 25 would give 0.5,
// and 60 would give 1.
float BubbleCreator::LoveFor(int count) {
  const int n = std::clamp(count, maxBubbleValue / 5, maxBubbleValue);
  return static_cast<float>(n) / maxBubbleValue;
}

void BubbleCreator::Start() {
  // A mask that has already been set is kept; only 0 is replaced.
  if (FloorLayer == 0) FloorLayer = platform::Layers::Mask({"Floor"});
}

void BubbleCreator::Update() {
  MainScript* ms = MainScript::InstanceIfAny();
  if (!ms || !ms->isCreateBubble) return;
  // TouchPosition casts this stored ray, so it must be renewed before anything below asks for a
  // position.
  if (platform::Camera* cam = platform::Camera::main()) ray = cam->ScreenPointToRay(platform::Input::pointerPosition());
  // The frame of the release is left out, so no new bubble is begun just before FinishBubble ends
  // the blowing.
  if (platform::Input::pointerHeld() && !platform::Input::pointerUp()) {
    GameObject* b = bubble.Get();
    if (!b) {
      CreateBubble();
      return;
    }
    const glm::vec3 t = TouchPosition();
    // The bubble's scale doubles as its reach. While the touch point stays within it the bubble
    // swells by 1 a second, and beyond it the bubble is let go and a new one begun. At scale 1.0,
    // a point 1.4 away sends it off.
    if (b->transform().localScale().x < glm::length(b->transform().position() - t)) {
      ShootBubble();
      CreateBubble();
    } else {
      b->transform().SetLocalScale(b->transform().localScale() + glm::vec3(platform::Time::deltaTime()));
    }
  }
  if (platform::Input::pointerUp()) FinishBubble();
}

glm::vec3 BubbleCreator::TouchPosition() {
  platform::RaycastHit hit;
  platform::Camera* cam = platform::Camera::main();
  // A zero vector means no spot was found; CreateBubble checks for exactly this value.
  if (!cam || !platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100, FloorLayer)) return glm::vec3(0);
  platform::Transform* rig = cam->transform().parent();
  // Dividing the view direction by the sine of the camera's pitch sets how far the floor point is
  // drawn back towards the camera. At 30 degrees the sine is 0.5, so a central ray with a
  // horizontal part of 0.87 moves it by 1.73. The lower limit on s avoids a division by zero when
  // the camera looks level.
  float s = std::sin(glm::radians(rig ? rig->eulerAngles().x : cam->transform().eulerAngles().x));
  if (std::abs(s) < 1e-3f) s = 1e-3f;
  glm::vec3 v = hit.point - cam->transform().position();
  const float len = glm::length(v);
  v = len > 1e-5f ? v / len : glm::vec3(0);
  TouchManager* tm = TouchManager::InstanceIfAny();
  const float ax = tm ? tm->maxAreaX : 6, az = tm ? tm->maxAreaZ : 6;
  return {std::clamp(hit.point.x - v.x / s, -ax, ax), platform::Random::Range(3.0f, 4.0f),
          std::clamp(hit.point.z - v.z / s, -az, az)};
}

void BubbleCreator::CreateBubble() {
  // Reaching the limit ends the blowing just as a release does: FinishBubble pays the love points
  // and clears isCreateBubble, so Update stops.
  if (createBubbleValue_ >= maxBubbleValue) {
    FinishBubble();
    return;
  }
  const glm::vec3 p = TouchPosition();
  MainScript* ms = MainScript::InstanceIfAny();
  GameObject* model = bubbleModel.Get();
  if (p == glm::vec3(0) || !ms || !model) return;
  // Counted only after the checks above, so a touch that misses the floor uses up nothing.
  ++createBubbleValue_;
  platform::Transform* box = ms->bubbleBox ? &ms->bubbleBox->transform() : nullptr;
  GameObject& b = GameObject::Instantiate(*model, p, glm::quat(1, 0, 0, 0), box);
  b.SetActive(true);
  b.transform().SetLocalScale(glm::vec3(platform::Random::Range(0.8f, 1.2f)));
  b.transform().SetLocalEulerAngles({0, platform::Random::Range(0.0f, 360.0f), 0});
  bubble = b;
  // The pet turns to the newest bubble. When that one pops, DestroyThisBubble passes the pet on to
  // another.
  if (FollowObj* f = PlayerFollow()) {
    f->TargetObj = b;
    f->moveSpeed = platform::Random::Range(0.8f, 1.0f);
    f->isRelax = false;
    f->isSit = false;
  }
}

void BubbleCreator::ShootBubble() {
  GameObject* b = bubble.Get();
  if (!b) return;
  if (auto* s = b->GetComponent<BubbleScript>()) {
    s->isShooted = true;
    s->power = {platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-1.0f, 1.0f),
                platform::Random::Range(-1.0f, 1.0f)};
  }
  // Letting go of the handle is what makes the next held frame start a new bubble.
  bubble = platform::ObjectHandle();
}

void BubbleCreator::FinishBubble() {
  ShootBubble();
  if (MainScript* ms = MainScript::InstanceIfAny()) ms->isCreateBubble = false;
  platform::Log(std::to_string(createBubbleValue_) + "個のシャボン玉を生成");
  // Worked out before the count is reset, which readies it for the next round of blowing.
  const float love = LoveFor(createBubbleValue_);
  platform::Log("愛情ポイントは" + std::to_string(love) + "pt");
  if (DataManager* dm = DataManager::InstanceIfAny()) dm->AddLovePoint(love);
  createBubbleValue_ = 0;
}

// ---- a bubble ----

float BubbleScript::MergedScale(float a, float b) {
  // Treats the scales as diameters and adds the volumes, so merging grows a bubble only a little:
  // 2 and 1 give 2.08, not 3.
  const float r1 = a / 2, r2 = b / 2;
  return 2 * std::cbrt(r1 * r1 * r1 + r2 * r2 * r2);
}

// Counts down only once the bubble has been shot, so one still being blown cannot run out of time.
void BubbleScript::Start() { lifeTime_ = platform::Random::Range(10.0f, 20.0f); }

void BubbleScript::Update() {
  if (popped_ || Rearranging()) return;  // bubbles freeze while the room is rearranged
  transform().Translate(power * platform::Time::deltaTime() * 0.2f);
  if (isShooted) {
    lifeTime_ -= platform::Time::deltaTime();
    if (lifeTime_ < 0) DestroyThisBubble();
  }
}

void BubbleScript::OnTriggerStay(GameObject& other) {
  if (popped_) return;
  if (other.CompareTag("Bubble")) {
    BubbleScript* o = other.GetComponent<BubbleScript>();
    // Only two bubbles that have both been let go can merge; one still being blown is left alone.
    if (!o || o->popped_ || !isShooted || !o->isShooted) return;
    // The pair is settled by whichever of the two hears of it first: the bigger one
    // takes in the smaller, equal ones both pop.
    const float mine = transform().localScale().x, theirs = other.transform().localScale().x;
    if (theirs < mine) {
      Absorb(*o);
    } else if (mine < theirs) {
      o->Absorb(*this);
    } else {
      o->DestroyThisBubble();
      DestroyThisBubble();
    }
    return;
  }
  // Bubbles pass through furniture, while touching anything else that is not a bubble pops them.
  if (other.CompareTag("Interior")) return;
  DestroyThisBubble();
}

void BubbleScript::Absorb(BubbleScript& smaller) {
  const float mine = transform().localScale().x, theirs = smaller.transform().localScale().x;
  transform().SetLocalScale(glm::vec3(MergedScale(mine, theirs)));
  // The merged bubble sits halfway between the two and keeps the bigger one's drift and remaining
  // life.
  transform().SetPosition((transform().position() + smaller.transform().position()) * 0.5f);
  smaller.DestroyThisBubble();
}

void BubbleScript::DestroyThisBubble() {
  if (popped_) return;
  // Set before anything else because the object may still get trigger calls until it is really
  // removed; popped_ makes those do nothing.
  popped_ = true;
  FollowObj* f = PlayerFollow();
  MainScript* ms = MainScript::InstanceIfAny();
  // Only the bubble the pet is following has to pass it on. The target becomes the last remaining
  // bubble in the box, or nothing if none is left.
  if (f && f->TargetObj == gameObject().handle()) {
    GameObject* box = ms ? ms->bubbleBox.Get() : nullptr;
    // Bubbles still in the box, this one not counted once it is on its way out.
    std::vector<GameObject*> others;
    if (box)
      for (platform::Transform* c : box->transform().children())
        if (&c->gameObject() != &gameObject() && !c->gameObject().destroyPending()) others.push_back(&c->gameObject());
    if (others.empty()) {
      f->TargetObj = platform::ObjectHandle();
    } else {
      f->TargetObj = *others.back();
    }
  }
  GameObject::Destroy(gameObject());
}

}  // namespace nimlet
