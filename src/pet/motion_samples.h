// Two small motion test components for trying nimlet animation in any scene:
// RunNimlet runs on the spot and slides sideways with the arrow keys; CharacterMotion
// wanders by speed and direction through a locomotion driver and pushes objects tagged
// "Object" it walks into.
//
// Contract: each sits on a nimlet's root object next to its Animator (and, for RunNimlet,
// the CharacterController it moves, when there is one). Main thread only.
#pragma once

#include "platform/core/component.h"

namespace platform {
class Animator;
class CharacterController;
}  // namespace platform

namespace nimlet {

// Maps a speed and a direction angle (degrees, −180 .. 180) to the state machine's
// "Speed" and "Direction" (−1 .. 1), damped, as the usual locomotion samples do.
class Locomotion {
 public:
  explicit Locomotion(platform::Animator* animator) : animator_(animator) {}
  void Do(float speed, float direction);

 private:
  platform::Animator* animator_ = nullptr;
};

class RunNimlet : public platform::Component {
 public:
  platform::Animator* avatar = nullptr;
  platform::CharacterController* controller = nullptr;

  void Start() override;
  void Update() override;

  // −1 while "left" is held, else 1 while "right" is held, else 0.
  static float DirectionFromKeys(bool left, bool right) { return left ? -1.0f : right ? 1.0f : 0.0f; }

 private:
  float SpeedDampTime = 0.25f;
  float DirectionDampTime = 0.5f;
};

class CharacterMotion : public platform::Component {
 public:
  platform::Animator* animator = nullptr;
  float speed = 3;
  float direction = 0;
  int totalTime = 0;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  double startTime_ = 0;
  Locomotion locomotion{nullptr};
};

}  // namespace nimlet
