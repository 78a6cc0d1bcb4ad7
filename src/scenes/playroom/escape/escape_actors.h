// The characters and pickups of the escape game: the runner (EscaperScript), the chasers
// (HunterScript), the coins (CoinScript) and the drinks (drinkScropt).
//
// Contract: the game adds them to the bodies and pickups it creates and sets `game`; they
// steer their bodies only through the animators' "Speed" and "Direction" (root motion
// moves them through their character controllers) and report through the game. A target
// equal to the zero vector means none. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "core/escape_rules.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/handle.h"

namespace platform {
class Animator;
}

namespace nimlet {

class EscapeGame;

// The game's bodies against the room's nimlet body: the chase camera follows from half a
// metre, so they run smaller.
inline constexpr float kEscapeBodySize = 0.4f;

// Steers an animated body toward a point: "Direction" from the steering rule of the
// nimlet controllers, damped over dampTime; straight on without a target or while standing.
void SteerAnimator(platform::Animator& animator, const glm::vec3& target, bool moving, float dampTime, float dt);

class EscaperScript : public platform::Component {
 public:
  float SpeedDampTime = 0.25f;
  float DirectionDampTime = 0.25f;
  glm::vec3 TargetPos{0};
  float moveSpeed = 0;
  bool isTumble = false;
  bool isSpeedUp = false;
  bool isScaleUp = false;
  platform::ObjectHandle sweatParticle;
  float scale = 0.5f;  // the body's own local scale at the start, where a growth returns to
  float SpeedUpTime = 0;
  float ScaleUpTime = 0;
  platform::Ref<EscapeGame> game;

  EscaperScript();
  EscaperScript(const EscaperScript& other);

  void Start() override;
  void Update() override;
  void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;

  // Pickups met by the body (the pickups report themselves).
  void Drink();
  // Scales the body uniformly from its size now to `to` over one second.
  void ScaleTo(float to);

 private:
  platform::Task ScaleChange(float from, float to);
  platform::CoroutineId scaling_ = 0;
};

class HunterScript : public platform::Component {
 public:
  float SpeedDampTime = 0.25f;
  float DirectionDampTime = 0.25f;
  platform::ObjectHandle TargetObj;
  glm::vec3 TargetPos{0};
  float moveSpeed = 0;
  platform::ObjectHandle myMark;
  float targetPosTimer = 0;
  float scale = 0.5f;
  platform::Ref<EscapeGame> game;

  HunterScript();
  HunterScript(const HunterScript& other);

  void Start() override;
  void Update() override;
  void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;
  // A new wander target on the floor of the game.
  void ChooseWanderTarget();
  bool chasing() const { return chasing_; }

 private:
  bool chasing_ = false;
};

class CoinScript : public platform::Component {
 public:
  int value = 1;  // 1 or 5, from the template
  bool isTouched = false;
  bool isBatterySavingMode = false;
  platform::Ref<EscapeGame> game;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::GameObject& other) override;
  // Pays the coin once: its sound, the game's count, maybe a new coin; then it goes.
  void AddCoin();
};

class drinkScropt : public platform::Component {
 public:
  bool isTouched = false;
  void OnTriggerEnter(platform::GameObject& other) override;
};

}  // namespace nimlet
