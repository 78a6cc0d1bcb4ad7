// The runner, the chasers, the coins and the drinks of the escape game.
#include "scenes/playroom/escape/escape_actors.h"

#include <algorithm>

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "scenes/playroom/escape/escape_game.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::ObjectHandle;

namespace {

constexpr int kHunterLayer = 13;



// The runner behind a touch: the object itself or the body it belongs to.
EscaperScript* RunnerOf(GameObject& o) {
  // Looks one level up at most, so a collider nested deeper under the body does not count as the
  // runner.
  if (auto* r = o.GetComponent<EscaperScript>()) return r;
  platform::Transform* p = o.transform().parent();
  return p ? p->gameObject().GetComponent<EscaperScript>() : nullptr;
}

}  // namespace

void SteerAnimator(platform::Animator& animator, const glm::vec3& target, bool moving, float dampTime, float dt) {
  // Standing still, a turn would walk the body in place: the locomotion blend walks at
  // any "Direction" off its centre.
  const float direction = moving && !FollowObj::IsNoTarget(target)
                              ? FollowObj::SteerDirection(animator.rootRotation(), animator.rootPosition(), target)
                              : 0.0f;
  animator.SetFloat("Direction", direction, dampTime, dt);
}

// ---- the runner ----

EscaperScript::EscaperScript() {
  RegisterMethod("TumbleSound", [] { PlayEffect(SoundManager::SE_poka); });
  RegisterMethod("Step", [] {});  // the chase's music covers the footfalls
}

// Delegates to the default constructor so that the copy registers its own methods. Boost and
// growth timers, their flags and the running scale coroutine are not carried over; a copy starts
// with their defaults.
EscaperScript::EscaperScript(const EscaperScript& o) : EscaperScript() {
  TargetPos = o.TargetPos;
  moveSpeed = o.moveSpeed;
  scale = o.scale;
  game = o.game;
}

// Picks a first target and remembers the body's size, but leaves the speed alone. Two seconds
// later the delayed call sets the running speed, marks the game as playing, and starts the music
// and the play panel.
void EscaperScript::Start() {
  TargetPos = {platform::Random::Range(-6.0f, 6.0f), 0, platform::Random::Range(-6.0f, 6.0f)};
  scale = transform().localScale().x;
  platform::Ref<EscaperScript> self = this;
  Invoke(
      [self] {
        EscaperScript* r = self.Get();
        EscapeGame* g = r ? r->game.Get() : nullptr;
        // The runner or the game may be gone by the time the delay ends, and a runner that has
        // already tumbled must not start the game.
        if (!g || r->isTumble) return;
        r->moveSpeed = kEscaperSpeed;
        g->isPlayingGame = true;
        if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlayBGM(SoundManager::BGM_run);
        g->ShowPlayPanel();
      },
      2.0);
}

void EscaperScript::Update() {
  auto* animator = gameObject().GetComponent<platform::Animator>();
  const float dt = platform::Time::deltaTime();
  if (!animator) return;
  animator->SetFloat("Speed", moveSpeed, SpeedDampTime, dt);
  animator->SetSpeed(StrideRate(moveSpeed) * kRunnerAgility);
  // On arrival the target becomes the zero vector, which means none, and the pointer is hidden.
  // The speed is untouched, so the runner keeps going straight ahead.
  if (!FollowObj::IsNoTarget(TargetPos) && FlatDistance(transform().position(), TargetPos) < kTargetReach) {
    TargetPos = glm::vec3(0);
    if (EscapeGame* g = game.Get()) SetActive(g->pointer, false);
  }
  SteerAnimator(*animator, TargetPos, moveSpeed > 0, DirectionDampTime, dt);
  SetActive(sweatParticle, isSpeedUp);
  animator->SetBool("Tumble", isTumble);

  // The boost rule works on a plain copy of the timer and flag. Both must be written back, or the
  // next frame would start from stale values.
  Boost boost{SpeedUpTime, isSpeedUp};
  const BoostChange change = StepBoost(boost, dt);
  SpeedUpTime = boost.speedUpTime;
  isSpeedUp = boost.isSpeedUp;
  // A fallen runner stays down whatever its boost does.
  if (change == BoostChange::SlowDown) {
    platform::Log("スピードダウン");
    if (!isTumble) moveSpeed = kEscaperSpeed;
  } else if (change == BoostChange::SpeedUp) {
    platform::Log("スピードアップ！");
    if (!isTumble) {
      moveSpeed = kBoostSpeed;
      // Set without damping, so the animation jumps to the boost speed at once instead of easing
      // in as it does with the damped call above.
      animator->SetFloat("Speed", kBoostSpeed);
    }
  }
  // When the growth runs out, the body returns to the size stored in Start, not to the size it had
  // when it ate.
  if (StepGrowth(ScaleUpTime, isScaleUp, dt)) ScaleTo(scale);
}

// Only adds time; Update turns the boost on through StepBoost. Drinks stack: two taken together
// add twice kBoostSeconds.
void EscaperScript::Drink() {
  PlayEffect(SoundManager::SE_throw);
  SpeedUpTime += kBoostSeconds;
  SystemManager::Vibrate(VibrateTypes::Success);
}

void EscaperScript::OnControllerColliderHit(const platform::ControllerColliderHit& hit) {
  GameObject* other = hit.gameObject;
  EscapeGame* g = game.Get();
  if (!other || !g) return;
  if (other->layer() == kHunterLayer) {
    // Running into a chaser is as much a catch as being run into.
    if (g->isPlayingGame && other->GetComponent<HunterScript>()) {
      // Cleared before FinishGame because the chaser's own hit handler tests the same flag.
      // Whichever handler runs first ends the game, and later contacts do nothing.
      g->isPlayingGame = false;
      g->FinishGame();
    }
    return;
  }
  // One meal at a time: nothing more is eaten while grown or after a tumble. The last test keeps
  // out bodies that are runners themselves.
  if (other->CompareTag("Nimlet") && !isScaleUp && !isTumble && other->GetComponent<EscaperScript>() == nullptr) {
    // A visiting nimlet: eaten, and the runner grows to its size for a while.
    // Its size among the game's bodies, which run smaller than the room's.
    const float to = other->transform().localScale().x * kEscapeBodySize;
    GameObject::Destroy(*other);
    ScaleUpTime += kGrowthSeconds;
    ScaleTo(to);
    isScaleUp = true;
  }
}

void EscaperScript::ScaleTo(float to) {
  // Stops a change still under way, so two coroutines never write the scale in turn. The new one
  // starts from the current size, which avoids a jump.
  if (scaling_) StopCoroutine(scaling_);
  scaling_ = StartCoroutine(ScaleChange(transform().localScale().x, to));
}

platform::Task EscaperScript::ScaleChange(float from, float to) {
  float t = 0;
  while (true) {
    t += platform::Time::deltaTime();
    transform().SetLocalScale(glm::vec3(ScaleChangeAt(from, to, t)));
    // Tested after the scale is written, so the step that passes 1 is applied too. With frames of
    // 0.4 s, t runs 0.4, 0.8, 1.2 and then the loop ends.
    if (t > 1) break;
    co_await platform::NextFrame();
  }
  // Zero marks that no change is running, so the next ScaleTo has nothing to stop.
  scaling_ = 0;
}

// ---- the chasers ----

HunterScript::HunterScript() {
  RegisterMethod("Step", [] {});
}

HunterScript::HunterScript(const HunterScript& o) : HunterScript() {
  TargetObj = o.TargetObj;
  TargetPos = o.TargetPos;
  moveSpeed = o.moveSpeed;
  myMark = o.myMark;
  scale = o.scale;
  game = o.game;
}

// Places the chaser at a random floor point away from the runner and gives it a wander target. It
// stands still until its speed is set three seconds later.
void HunterScript::Start() {
  EscapeGame* g = game.Get();
  if (g) TargetObj = g->myNimlet;
  SetActive(myMark, false);
  if (DataManager* dm = DataManager::InstanceIfAny()) scale = dm->myNimletScale;
  const float span = 6 * scale * kFloorSpread;
  GameObject* runner = TargetObj.Get();
  const glm::vec3 runnerPos = runner ? runner->transform().position() : glm::vec3(0);
  glm::vec3 p(0);
  // Far enough from the runner to give it a start; a bounded draw, so a tiny floor
  // cannot hold the game.
  for (int tries = 0; tries < 200; ++tries) {
    p = {platform::Random::Range(-span, span), 0, platform::Random::Range(-span, span)};
    // If all 200 draws fall too close, the last one is used, so the gap is not guaranteed.
    if (FlatDistance(p, runnerPos) >= kHunterSpawnGap) break;
  }
  transform().SetLocalPosition(p);
  ChooseWanderTarget();
  platform::Ref<HunterScript> self = this;
  Invoke(
      [self] {
        if (HunterScript* h = self.Get()) h->moveSpeed = kHunterSpeed;
      },
      3.0);
}

void HunterScript::ChooseWanderTarget() {
  const float span = 6 * scale * kFloorSpread;
  TargetPos = {platform::Random::Range(-span, span), 0, platform::Random::Range(-span, span)};
  targetPosTimer = 0;
}

// Each frame picks between chasing and wandering, then passes the resulting target and speed to
// the animator. Without a game or an animator it does nothing.
void HunterScript::Update() {
  EscapeGame* g = game.Get();
  auto* animator = gameObject().GetComponent<platform::Animator>();
  if (!g || !animator) return;
  const float dt = platform::Time::deltaTime();
  if (!TargetObj.Get()) TargetObj = g->myNimlet;
  if (GameObject* runner = TargetObj.Get()) {
    const glm::vec3 pos = transform().position();
    const glm::vec3 runnerPos = runner->transform().position();
    const HunterStep step =
        DecideHunter(FlatDistance(pos, runnerPos), chasing_, targetPosTimer, dt, FlatDistance(pos, TargetPos));
    chasing_ = step.chase;
    // The runner's position is copied anew on each chasing frame, with the height flattened to the
    // floor.
    if (step.chase) TargetPos = {runnerPos.x, 0, runnerPos.z};
    if (step.newWanderTarget) ChooseWanderTarget();
    // Must follow ChooseWanderTarget, which zeroes the timer: the value from the rule is the one
    // that stays.
    targetPosTimer = step.targetPosTimer;
  }
  SetActive(myMark, chasing_ && g->isPlayingGame);
  // Runs once when play ends, since it sets the speed to 0 and nothing in Update raises it again.
  // Before play starts the speed is still 0, so the branch is skipped. A chaser that gets its
  // speed while the flag is off is halted here too, so play must begin before the three-second
  // delay ends.
  if (!g->isPlayingGame && moveSpeed != 0) {
    TargetObj = ObjectHandle();
    TargetPos = glm::vec3(0);
    moveSpeed = 0;
    animator->SetFloat("Speed", 0);
  }
  animator->SetFloat("Speed", moveSpeed, SpeedDampTime, dt);
  animator->SetSpeed(StrideRate(moveSpeed));
  SteerAnimator(*animator, TargetPos, moveSpeed > 0, DirectionDampTime, dt);
}

void HunterScript::OnControllerColliderHit(const platform::ControllerColliderHit& hit) {
  EscapeGame* g = game.Get();
  if (!g || !g->isPlayingGame || !hit.gameObject) return;
  GameObject* target = TargetObj.Get();
  // The contact may report a child of the runner's body instead of the body itself, so descendants
  // count as well.
  if (target && (hit.gameObject == target || hit.gameObject->transform().IsChildOf(target->transform()))) {
    g->isPlayingGame = false;
    g->FinishGame();
  }
}

// ---- coins and drinks ----

void CoinScript::Start() {
  transform().SetLocalEulerAngles({90, 0, platform::Random::Range(0.0f, 360.0f)});
  // Read once, so a change of the setting affects only coins that start later.
  isBatterySavingMode = PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE);
}

void CoinScript::Update() {
  // 60 degrees per second, a full turn in 6 s.
  if (!isBatterySavingMode) transform().Rotate({0, 0, 60 * platform::Time::deltaTime()});
}

void CoinScript::OnTriggerEnter(GameObject& other) {
  // AddCoin has its own guard; this one also keeps a coin already taken from vibrating again.
  if (isTouched || !RunnerOf(other)) return;
  AddCoin();
  SystemManager::Vibrate(VibrateTypes::LightImpact);
}

void CoinScript::AddCoin() {
  if (isTouched) return;
  // Set before anything else, so a second call cannot pay again.
  isTouched = true;
  // Colliders and renderers are switched off first, so the coin can be neither met nor seen while
  // it waits for removal.
  for (platform::Collider* c : gameObject().GetComponents<platform::Collider>()) c->SetEnabled(false);
  for (auto* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) r->SetEnabled(false);
  const CoinPay pay = PayCoin(value, platform::Random::Range(0, 2));
  PlayEffect(value == 5 ? SoundManager::SE_coin5 : SoundManager::SE_coin);
  if (EscapeGame* g = game.Get()) {
    g->AddCollected(pay.add);
    // The replacement is requested from the game, because this coin is about to be destroyed.
    if (pay.respawn) g->CreateCoin();
  }
  GameObject::Destroy(gameObject());
}

void drinkScropt::OnTriggerEnter(GameObject& other) {
  // A drink already taken yields no runner, so it grants its boost once even if several colliders
  // of the body enter it.
  EscaperScript* runner = isTouched ? nullptr : RunnerOf(other);
  if (!runner) return;
  isTouched = true;
  runner->Drink();
  GameObject::Destroy(gameObject());
}

}  // namespace nimlet
