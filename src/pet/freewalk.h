// freewalk: the simple wandering of nimlets outside the main room (the play room's
// visitors): strolls to random points, sits, relaxes, jumps and dives, and reacts to touches.
//
// Contract: on the nimlet's root object next to its Animator (taken at Start); TargetPos
// zero means no target. Contacts have no effect. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "pet/follow_obj.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace nimlet {

class freewalk : public platform::Component {
 public:
  glm::vec3 TargetPos{0};
  float moveSpeed = 0;
  bool isSleep = false, isJoy = false, isSit = false, isRelax = false;
  platform::ObjectHandle balloon;
  ObjectTemplate balloonModel;
  platform::ObjectHandle zzzParticleObj;
  ObjectTemplate particle_zzz;

  freewalk();
  freewalk(const freewalk& other);

  void Start() override;
  void Update() override;

  void Touched();
  void SelectRelaxAction();
  void QuitRelax();
  void TumbleSound();
  // The per-second tick with a given roll (0 .. 99).
  void ActionPer1sec(int roll);

 protected:
  platform::Animator* animator = nullptr;

 private:
  static glm::vec3 RandomGridPos();
  float SpeedDampTime = 0.25f;
  float DirectionDampTime = 0.25f;
  float timer = 0;
  int timerRand = 0;
};

}  // namespace nimlet
