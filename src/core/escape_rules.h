// The escape game's rules: the speeds, the runner's choice, where a steering tap points,
// the chasers' switch between wandering and chasing, the boost of drinks and the dash,
// the growth after eating a visitor, what a coin pays, the camera's goal, and the end of
// a game (pay-out, best result, certificates, analytics value).
//
// Contract: pure functions; positions in metres on the floor plane (y is ignored where a
// distance is "horizontal"). Any thread.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace nimlet {

// The "Speed" fed to the animators: running, chasing, boosted.
inline constexpr float kEscaperSpeed = 7.8f;  // speed_escaper
inline constexpr float kHunterSpeed = 8.0f;   // speed_hunter
inline constexpr float kBoostSpeed = 10.0f;
inline constexpr float kBoostSeconds = 5;     // one drink, or the dash
inline constexpr float kBoostCap = 30;
inline constexpr float kGrowthSeconds = 5;    // after eating a visitor
inline constexpr float kChaseRange = 4;       // a chaser closer than this chases
inline constexpr float kWanderReach = 1;      // a wander target this close is reached
inline constexpr float kWanderPatience = 20;  // seconds before a new wander target anyway
inline constexpr float kTargetReach = 0.1f;   // the runner has reached its steering target
inline constexpr float kHunterSpawnGap = 3;   // chasers start at least this far from the runner
// The floor plan (spans of 6 × the body scale) is laid out this many times wider: the
// play mat then holds five chasers with room left to run between them.
inline constexpr float kFloorSpread = 1.8f;
// Half the side of the square of floor a game's characters keep to, for a body scale.
float EscapeFloorHalf(float scale);
// The runner turns this much quicker than a chaser at the same running speed: chasers
// are a little faster, so a dodge is the runner's way out.
inline constexpr float kRunnerAgility = 2.0f;
inline constexpr int kParticipationBonus = 30;
inline constexpr int kHunterCount = 5;
inline constexpr int kStartCoins = 120;
inline constexpr int kStartCoin5s = 5;
inline constexpr int kStartDrinks = 8;
inline constexpr int kGodLineCount = 10;

// The god runs in the nimlet's place while it sleeps or is a baby (age 0).
bool EscapeRunnerIsGod(bool isSleeping, int age);

// Horizontal distance, the y of both points ignored.
float FlatDistance(const glm::vec3& a, const glm::vec3& b);

// The steering target of a floor tap at hit: the tap itself within pointerRange of the
// runner, else the point at pointerRange from the runner toward it; always at height 0.
glm::vec3 SteeringTarget(const glm::vec3& runner, const glm::vec3& hit, float pointerRange);

// One frame of a chaser's decision. Chasing (closer than kChaseRange) shows the mark and
// targets the runner; otherwise a shown mark is hidden and a new wander target drawn,
// and the wander timer runs: a new target when the old one is within kWanderReach or the
// timer reaches kWanderPatience (the caller draws it and the timer starts again at 0).
struct HunterStep {
  bool chase = false;
  bool showMark = false;
  bool newWanderTarget = false;
  float targetPosTimer = 0;
};
HunterStep DecideHunter(float distanceToRunner, bool markShown, float targetPosTimer, float deltaTime,
                        float distanceToWanderTarget);

// The runner's boost from drinks and the dash. Each adds kBoostSeconds; while boosting
// the time runs down (never above kBoostCap) and at 0 the boost ends; time left while not
// boosting starts it.
struct Boost {
  float speedUpTime = 0;
  bool isSpeedUp = false;
};
enum class BoostChange { None, SpeedUp, SlowDown };
BoostChange StepBoost(Boost& boost, float deltaTime);
// The runner's "Speed" with or without the boost.
float RunnerMoveSpeed(bool isSpeedUp);

// The growth after eating a visitor: ScaleUpTime runs down; true in the frame it ends.
bool StepGrowth(float& scaleUpTime, bool& isScaleUp, float deltaTime);
// A uniform scale changing from `from` to `to` over one second, t seconds in.
float ScaleChangeAt(float from, float to, float t);

// How fast the clips play for a "Speed": a chaser a little quicker than the runner, the
// boost quicker still; standing characters keep the normal pace.
float StrideRate(float moveSpeed);

// What touching a coin pays: its value, and for a one-coin a new coin elsewhere when the
// roll (uniform in {0, 1}) is 0.
struct CoinPay {
  int add = 0;
  bool respawn = false;
};
CoinPay PayCoin(int value, int roll);

// The chase camera: behind the runner (its forward unit vector, flattened) by camDist at
// height camHeight; a wall hit on the way pulls x and z in to the hit point.
glm::vec3 ChaseCameraGoal(const glm::vec3& runner, const glm::vec3& forward, float camDist, float camHeight,
                          const std::optional<glm::vec3>& wallHit);
// The camera moves the fraction deltaTime of the way to the goal (never past it).
glm::vec3 ChaseCameraStep(const glm::vec3& from, const glm::vec3& goal, float deltaTime);
// Camera height and distance at the start, from the body scale: clamped to 0.5 .. 1.
float ChaseCameraSpan(float scale);

// ---- the end ----
// What the game pays: the coins collected plus the participation bonus.
int EscapePayout(int getCoin);
// The stored best after a game: only a greater score replaces it.
std::optional<int> NewBestEscape(int getCoin, int storedBest);
// The certificate a score earns, first match: exactly 100 → 29, exactly 77 → 28, exactly
// 8 → 27, else 150 or more → 30.
std::optional<int> EscapeCertificate(int getCoin);
// The analytics value: the integer part of the body scale, times 10.
int EscapeAnalyticsValue(float nimletScale);

}  // namespace nimlet
