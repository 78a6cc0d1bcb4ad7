// Behaviours attached to states of the nimlet's state machine: the baby's random action,
// crawling towards a target, sliding onto a chair or bed, the training pick and the
// one-shot touch reaction. Registered by name (RegisterNimletStateBehaviours) for
// controllers described as data; the nimlet controller attaches them in code.
//
// Contract: each receives the Animator that runs it; the nimlet is that animator's
// object. Main thread only.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/handle.h"

namespace nimlet {

class FollowObj;

// Enter: at age 1, one chance in 10 of "WalkRun"; always "Random" = 1 .. 4.
class BabyRandomAction : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
};

// Every frame: turn towards the FollowObj's target on the horizontal plane (slerp by dt / 3).
class CrawlToTarget : public platform::StateMachineBehaviour {
 public:
  void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
};

// Slides a seated nimlet onto its chair and turns it to face out (y rotation chair + 180°
// the short way); leaving the state clears the target.
class ReviseSitPos : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
  void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
  // The y angle after one step from `current` towards `target` by fraction t, the short way.
  static float TurnYaw(float current, float target, float t);

 private:
  platform::Ref<FollowObj> follow;
};

// Slides the player's sleeping nimlet onto its bed; leaving the state clears the target.
class ReviseSleepPos : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
  void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&) override;

 private:
  platform::Ref<FollowObj> follow;
};

// Enter: "Training" = 1 .. 3.
class SelectTraining : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
};

// Exit: "Touch" = 0, so a touch reaction plays once.
class TouchFlagOff : public platform::StateMachineBehaviour {
 public:
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&) override;
};

// Registers the behaviours above by their class names. Idempotent.
void RegisterNimletStateBehaviours();

}  // namespace nimlet
