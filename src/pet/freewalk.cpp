// Wandering outside the main room (see freewalk.h).
#include "pet/freewalk.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "services/sound_manager.h"

namespace nimlet {
using platform::GameObject;
using platform::Random;

namespace {
}  // namespace

// Steers a wandering nimlet on two clocks. Each frame Update feeds damped Speed and Direction to
// the Animator, and about once a second ActionPer1sec decides on targets, poses and tricks from
// one roll. TargetPos, moveSpeed and the is-flags carry those decisions to the next frames, and
// clip events reach the registered methods by name.
freewalk::freewalk() {
  RegisterMethod("SelectRelaxAction", [this] { SelectRelaxAction(); });
  RegisterMethod("QuitRelax", [this] { QuitRelax(); });
  RegisterMethod("TumbleSound", [this] { TumbleSound(); });
}

// Delegates so that the registered callbacks capture this object and not o. The two effect handles
// stay empty, so the copy does not destroy effects that belong to o.
freewalk::freewalk(const freewalk& o) : freewalk() {
  TargetPos = o.TargetPos;
  moveSpeed = o.moveSpeed;
  isSleep = o.isSleep;
  isJoy = o.isJoy;
  isSit = o.isSit;
  isRelax = o.isRelax;
  balloonModel = o.balloonModel;
  particle_zzz = o.particle_zzz;
}

glm::vec3 freewalk::RandomGridPos() {
  return {static_cast<float>(Random::Range(-5, 5)), 0.0f, static_cast<float>(Random::Range(-5, 5))};
}

void freewalk::Start() {
  animator = gameObject().GetComponent<platform::Animator>();
  TargetPos = RandomGridPos();
  if (moveSpeed == 0) moveSpeed = Random::Range(0.1f, 0.5f);
}

void freewalk::Update() {
  if (!animator) return;
  const float dt = platform::Time::deltaTime();
  animator->SetFloat("Speed", moveSpeed, SpeedDampTime, dt);
  timer -= dt;
  if (timer <= 0) {
    // Set to 1 instead of adding 1, so a long frame gives one tick and no catch-up.
    timer = 1;
    ActionPer1sec(Random::Range(0, 100));
  }
  if (!FollowObj::IsNoTarget(TargetPos))
    animator->SetFloat("Direction",
                       FollowObj::SteerDirection(animator->rootRotation(), animator->rootPosition(), TargetPos),
                       DirectionDampTime, dt);
}

void freewalk::ActionPer1sec(int roll) {
  timerRand = roll;
  if (isSleep) {
    CreateSleepEffects(transform(), balloonModel, particle_zzz, balloon, zzzParticleObj);
  } else {
    if (GameObject* b = balloon.Get()) GameObject::Destroy(*b);
    if (GameObject* z = zzzParticleObj.Get()) GameObject::Destroy(*z);
    balloon = zzzParticleObj = platform::ObjectHandle();
  }
  if (FollowObj::IsNoTarget(TargetPos)) {
    moveSpeed = 0;
    // One roll serves both choices: without a target, 3 picks a new one here and also triggers a
    // jump below.
    if (timerRand <= 10) {
      TargetPos = RandomGridPos();
      moveSpeed = Random::Range(0.1f, 0.5f);
    }
  } else {
    glm::vec3 p = transform().position();
    // Height is left out because targets lie at y 0.
    if (glm::length(glm::vec3(p.x, 0, p.z) - TargetPos) <= 1.0f) TargetPos = glm::vec3(0);
  }
  if (!animator) return;
  switch (timerRand) {
    case 1:
      if (!isSit) isRelax = true;
      break;
    case 2:
      if (!isRelax) isSit = true;
      break;
    case 3:
      animator->SetTrigger("Jump");
      break;
    case 4:
      animator->SetTrigger("Dive");
      break;
    default:
      break;
  }
  animator->SetBool("Sleep", isSleep);
  animator->SetBool("Sit", isSit);
  animator->SetBool("Joy", isJoy);
  animator->SetBool("Relax", isRelax);
  if (isSleep) isSit = isRelax = false;
}

void freewalk::Touched() {
  PlayEffect(SoundManager::SE_duck[Random::Range(0, 5)]);
  if (!animator) return;
  // A nimlet at Speed 0.1 or less gets a standing reaction; a faster one gets a number from 11 up,
  // the tumbles.
  animator->SetInteger("Touch", animator->GetFloat("Speed") <= 0.1f ? Random::Range(1, 7) : Random::Range(11, 13));
}

void freewalk::SelectRelaxAction() {
  if (animator) animator->SetInteger("RelaxNo", Random::Range(1, 5));
}
void freewalk::QuitRelax() {
  // Zero matches no variant, so Relax does not start one again at once.
  if (animator) animator->SetInteger("RelaxNo", 0);
}
void freewalk::TumbleSound() { PlayEffect(SoundManager::SE_poka); }

}  // namespace nimlet
