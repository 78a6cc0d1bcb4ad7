// Motion test components.
#include "pet/motion_samples.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace nimlet {

using platform::Input;
using platform::Time;

// Drives two test components through damped animator values. RunNimlet sends a fixed Speed and the
// key direction itself, while CharacterMotion picks speed and angle in Update and hands them to
// Locomotion, which needs the Animator found in Start.
void Locomotion::Do(float speed, float direction) {
  if (!animator_) return;
  const float dt = Time::deltaTime();
  animator_->SetFloat("Speed", speed, 0.25f, dt);
  // An angle of 90 gives 0.5; beyond 180 either way the value stays at the limit.
  animator_->SetFloat("Direction", std::clamp(direction / 180.0f, -1.0f, 1.0f), 0.25f, dt);
}

void RunNimlet::Start() {
  avatar = gameObject().GetComponent<platform::Animator>();
  controller = gameObject().GetComponent<platform::CharacterController>();
}

void RunNimlet::Update() {
  if (!avatar) return;
  const float dt = Time::deltaTime();
  avatar->SetFloat("Speed", 1, SpeedDampTime, dt);
  const float horizontal = DirectionFromKeys(Input::GetKey("left"), Input::GetKey("right"));
  transform().Translate(glm::vec3(5 * horizontal * dt, 0, 0), true);
  avatar->SetFloat("Direction", horizontal, DirectionDampTime, dt);
}

void CharacterMotion::Start() {
  animator = gameObject().GetComponent<platform::Animator>();
  locomotion = Locomotion(animator);
  direction = static_cast<float>(platform::Random::Range(-180, 180));
  startTime_ = Time::time();
}

void CharacterMotion::Update() {
  if (!animator) return;
  if (Time::frameCount() % 60 == 0) {
    totalTime = static_cast<int>(Time::time() - startTime_);
    // A turn lasts about 60 frames: the next check straightens it, and a new pick follows only
    // when the whole seconds since Start divide by ten.
    direction = 0;
    if (totalTime % 10 == 0) {
      speed = static_cast<float>(platform::Random::Range(0, 7));
      direction = static_cast<float>(platform::Random::Range(-180, 180));
    }
  }
  locomotion.Do(speed, direction);
}

void CharacterMotion::OnCollisionEnter(const platform::Collision& collision) {
  // Without a rigidbody there is nothing to push, so such contacts are dropped.
  if (!collision.gameObject || !collision.gameObject->CompareTag("Object") || !collision.rigidbody) return;
  collision.rigidbody->AddForce(transform().forward());
}

}  // namespace nimlet
