// The escape game's rules (see escape_rules.h).
#include "core/escape_rules.h"

#include <algorithm>
#include <cmath>

namespace nimlet {

// Computes the escape game's movement, timer and coin decisions from plain values and keeps no
// state between calls. StepBoost and StepGrowth count down timers in the caller's variables and
// report the frame in which something changes, while DecideHunter returns the timer to pass in
// next frame. Distances and steering use only x and z.
bool EscapeRunnerIsGod(bool isSleeping, int age) { return isSleeping || age == 0; }

float EscapeFloorHalf(float scale) { return std::clamp(6 * scale * kFloorSpread + 0.6f, 4.0f, 10.0f); }

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

glm::vec3 SteeringTarget(const glm::vec3& runner, const glm::vec3& hit, float pointerRange) {
  const glm::vec2 from(runner.x, runner.z), to(hit.x, hit.z);
  const glm::vec2 d = to - from;
  const float len = glm::length(d);
  // A hit beyond the range is pulled back toward the runner: from the origin with range 2, a hit
  // at (6, 0, 8) has length 10 and becomes (1.2, 0, 1.6). The zero check guards the division.
  if (len <= pointerRange || len <= 0) return {hit.x, 0, hit.z};
  const glm::vec2 p = from + d / len * pointerRange;
  return {p.x, 0, p.y};
}

HunterStep DecideHunter(float distanceToRunner, bool markShown, float targetPosTimer, float deltaTime,
                        float distanceToWanderTarget) {
  HunterStep s;
  if (distanceToRunner < kChaseRange) {
    s.chase = true;
    s.showMark = true;
    s.targetPosTimer = targetPosTimer;
    return s;
  }
  if (markShown) {
    // Lost it: a new wander target, whose timer starts with this frame.
    s.newWanderTarget = true;
    s.targetPosTimer = deltaTime;
    return s;
  }
  targetPosTimer += deltaTime;
  // Arrival or lost patience asks for a new target, and the timer restarts at 0 so that target
  // gets its full time.
  s.newWanderTarget = distanceToWanderTarget <= kWanderReach || targetPosTimer >= kWanderPatience;
  s.targetPosTimer = s.newWanderTarget ? 0 : targetPosTimer;
  return s;
}

BoostChange StepBoost(Boost& b, float deltaTime) {
  if (b.isSpeedUp) {
    // The cap applies while the boost runs, after the frame's time is taken off, so added time
    // cannot pile up beyond kBoostCap.
    b.speedUpTime = std::min(b.speedUpTime - deltaTime, kBoostCap);
    if (b.speedUpTime <= 0) {
      b.speedUpTime = 0;
      b.isSpeedUp = false;
      return BoostChange::SlowDown;
    }
    return BoostChange::None;
  }
  if (b.speedUpTime > 0) {
    b.isSpeedUp = true;
    return BoostChange::SpeedUp;
  }
  return BoostChange::None;
}

float RunnerMoveSpeed(bool isSpeedUp) { return isSpeedUp ? kBoostSpeed : kEscaperSpeed; }

bool StepGrowth(float& scaleUpTime, bool& isScaleUp, float deltaTime) {
  if (!isScaleUp) return false;
  scaleUpTime -= deltaTime;
  if (scaleUpTime > 0) return false;
  scaleUpTime = 0;
  isScaleUp = false;
  return true;
}

float ScaleChangeAt(float from, float to, float t) {
  if (t > 1) return to;
  return from + std::clamp(t, 0.0f, 1.0f) * (to - from);
}

float StrideRate(float moveSpeed) { return std::max(1.0f, moveSpeed / kEscaperSpeed); }

CoinPay PayCoin(int value, int roll) {
  if (value == 5) return {5, false};
  return {1, roll == 0};
}

glm::vec3 ChaseCameraGoal(const glm::vec3& runner, const glm::vec3& forward, float camDist, float camHeight,
                          const std::optional<glm::vec3>& wallHit) {
  glm::vec3 goal = runner - forward * camDist;
  if (wallHit) {
    goal.x = wallHit->x;
    goal.z = wallHit->z;
  }
  goal.y = camHeight;
  return goal;
}

glm::vec3 ChaseCameraStep(const glm::vec3& from, const glm::vec3& goal, float deltaTime) {
  // A frame of 0.02 s closes 2% of the remaining way; the clamp keeps a frame longer than one
  // second from overshooting the goal.
  return from + (goal - from) * std::clamp(deltaTime, 0.0f, 1.0f);
}

float ChaseCameraSpan(float scale) { return std::clamp(scale, 0.5f, 1.0f); }

int EscapePayout(int getCoin) { return getCoin + kParticipationBonus; }

std::optional<int> NewBestEscape(int getCoin, int storedBest) {
  if (getCoin > storedBest) return getCoin;
  return std::nullopt;
}

std::optional<int> EscapeCertificate(int getCoin) {
  // The first three need exact totals, so 101 to 149 earns nothing, while 150 or more earns 30.
  if (getCoin == 100) return 29;
  if (getCoin == 77) return 28;
  if (getCoin == 8) return 27;
  if (getCoin >= 150) return 30;
  return std::nullopt;
}

int EscapeAnalyticsValue(float nimletScale) {
  // Converting NaN or infinity to int is undefined, so such a scale gives 0.
  if (!std::isfinite(nimletScale)) return 0;
  return static_cast<int>(nimletScale) * 10;
}

}  // namespace nimlet
