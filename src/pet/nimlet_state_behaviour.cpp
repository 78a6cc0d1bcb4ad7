// The nimlet's state behaviours (see nimlet_state_behaviour.h).
#include "pet/nimlet_state_behaviour.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/data_manager.h"
#include "pet/follow_obj.h"
#include "pet/pet_room.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace nimlet {
using platform::Animator;
using platform::AnimatorStateInfo;
using platform::GameObject;

namespace {
// Shared by the sit and sleep exits, which pass the GetComponent result straight in, hence the
// null check. Handle and position are reset together, so no later state can pair an old position
// with a new target.
void ClearTarget(FollowObj* f) {
  if (!f) return;
  f->TargetObj = platform::ObjectHandle();
  f->TargetPos = glm::vec3(0);
}
// Fraction of the remaining way to cover this frame: a dt of 0.02 gives 0.03. From about 0.67 s up
// the clamp holds it at 1, so a long frame lands on the target instead of passing it.
float Slide(float dt) { return std::clamp(1.5f * dt, 0.0f, 1.0f); }
}  // namespace

void BabyRandomAction::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  DataManager* dm = DataManager::InstanceIfAny();
  if (dm && dm->myNimletAge == 1 && platform::Random::Range(0, 10) == 0) animator.SetTrigger("WalkRun");
  // Integer ranges exclude their upper bound, so 5 is not drawn.
  animator.SetInteger("Random", platform::Random::Range(1, 5));
}

void CrawlToTarget::OnStateUpdate(Animator& animator, const AnimatorStateInfo&) {
  FollowObj* f = animator.gameObject().GetComponent<FollowObj>();
  GameObject* target = f ? f->TargetObj.Get() : nullptr;
  if (!target) return;
  platform::Transform& t = animator.transform();
  glm::vec3 d = target->transform().position() - t.position();
  d.y = 0;
  // Normalizing a near-zero vector would put NaN into the rotation, so a nimlet already at its
  // target, or directly above or below it, keeps its heading.
  if (glm::length(d) < 1e-5f) return;
  glm::quat look = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
  t.SetRotation(glm::slerp(t.rotation(), look, platform::Time::deltaTime() / 3.0f));
}

float ReviseSitPos::TurnYaw(float current, float target, float t) {
  // fmod leaves delta between -360 and 360, and the two folds bring it within half a turn. From
  // 350 to 10, delta is -340, then 20; with t = 0.5 the sum 360 wraps to 0.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  float out = std::fmod(current + delta * t, 360.0f);
  return out < 0 ? out + 360 : out;
}

void ReviseSitPos::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  follow = animator.gameObject().GetComponent<FollowObj>();
}

void ReviseSitPos::OnStateUpdate(Animator& animator, const AnimatorStateInfo&) {
  FollowObj* f = follow.Get();
  GameObject* chair = f ? f->TargetObj.Get() : nullptr;
  if (!f || !f->isSit || !chair || !chair->CompareTag("Interior")) return;
  platform::Transform& t = animator.transform();
  float k = Slide(platform::Time::deltaTime());
  t.SetPosition(glm::mix(t.position(), f->TargetPos, k));
  // The same k drives position and yaw, so both close in at the same rate.
  float yaw = TurnYaw(t.eulerAngles().y, chair->transform().eulerAngles().y + 180.0f, k);
  // Rebuilding the rotation from yaw alone drops any pitch or roll the nimlet had.
  t.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

void ReviseSitPos::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
  ClearTarget(animator.gameObject().GetComponent<FollowObj>());
}

void ReviseSleepPos::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  follow = animator.gameObject().GetComponent<FollowObj>();
}

void ReviseSleepPos::OnStateUpdate(Animator& animator, const AnimatorStateInfo&) {
  FollowObj* f = follow.Get();
  GameObject* bed = f ? f->TargetObj.Get() : nullptr;
  // Stricter than the seat check: a nimlet that isn't the player's own is not moved here.
  if (!f || !f->isMyNimlet() || !f->isSleep || !bed || !bed->CompareTag("Interior")) return;
  platform::Transform& t = animator.transform();
  t.SetPosition(glm::mix(t.position(), f->TargetPos, Slide(platform::Time::deltaTime())));
}

void ReviseSleepPos::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
  ClearTarget(animator.gameObject().GetComponent<FollowObj>());
}

void SelectTraining::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  animator.SetInteger("Training", platform::Random::Range(1, 4));
}

// Exit runs once the fade out of the state has ended, so "Touch" keeps its value during that fade.
void TouchFlagOff::OnStateExit(Animator& animator, const AnimatorStateInfo&) { animator.SetInteger("Touch", 0); }

void RegisterNimletStateBehaviours() {
  using platform::StateMachineBehaviour;
  // These strings are what a state's behaviour names are matched against when an Animator receives
  // its controller, so register first; an unknown name only logs a warning.
  StateMachineBehaviour::Register("BabyRandomAction", [] { return std::make_unique<BabyRandomAction>(); });
  StateMachineBehaviour::Register("CrawlToTarget", [] { return std::make_unique<CrawlToTarget>(); });
  StateMachineBehaviour::Register("ReviseSitPos", [] { return std::make_unique<ReviseSitPos>(); });
  StateMachineBehaviour::Register("ReviseSleepPos", [] { return std::make_unique<ReviseSleepPos>(); });
  StateMachineBehaviour::Register("SelectTraining", [] { return std::make_unique<SelectTraining>(); });
  StateMachineBehaviour::Register("TouchFlagOff", [] { return std::make_unique<TouchFlagOff>(); });
}

}  // namespace nimlet
