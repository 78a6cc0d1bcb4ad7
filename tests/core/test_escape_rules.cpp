// The escape game's rules: the tap target, the chasers' switch between wandering and
// chasing, the boost, the growth, what coins pay and the end of a game.
#include <gtest/gtest.h>

#include <cmath>

#include "core/escape_rules.h"

using namespace nimlet;

// Pins the escape game's decisions with plain numbers, without a scene or a running game. Most of
// the functions tested turn distances, times or coin counts into an answer and keep nothing.
// StepBoost and StepGrowth also change the state handed to them, so the calls in their tests build
// on one another and their order matters. The edges of each range get the closest look, since a
// step from one side to the other changes what the game does.
TEST(EscapeRules, TheGodRunsForASleeperOrABaby) {
  EXPECT_FALSE(EscapeRunnerIsGod(false, 3));
  EXPECT_TRUE(EscapeRunnerIsGod(true, 3));
  EXPECT_TRUE(EscapeRunnerIsGod(false, 0));
}

TEST(EscapeRules, ATapBeyondThePointerRangeStopsOnTheLineAtThatRange) {
  const glm::vec3 runner(1, 0.5f, 1);
  struct Case {
    glm::vec3 hit, want;
  } cases[] = {
      {{2, 0.3f, 1}, {2, 0, 1}},     // within range: the tap itself, on the floor
      {{1, 0, 4}, {1, 0, 4}},        // exactly at the range
      {{1, 0, 11}, {1, 0, 4}},       // beyond: cut to the range
      {{-5, 2, 1}, {-2, 0, 1}},      // beyond the other way, the tap's height ignored
      {{1, 0, 1}, {1, 0, 1}},        // on the runner
  };
  for (const Case& c : cases) {
    // Distance is measured on the floor. The tap at (-5, 2, 1) lies 6 units from the runner, so it
    // is cut to 3 units the same way and gives x = 1 - 3 = -2. The target's height is 0 whatever
    // the heights of the runner and the tap.
    const glm::vec3 t = SteeringTarget(runner, c.hit, 3);
    EXPECT_NEAR(t.x, c.want.x, 1e-5f);
    EXPECT_EQ(t.y, 0);
    EXPECT_NEAR(t.z, c.want.z, 1e-5f);
  }
  // The tap is 50 units away and the range is 5, so both parts shrink to a tenth: 30 becomes 3 and
  // 40 becomes 4.
  const glm::vec3 diagonal = SteeringTarget({0, 0, 0}, {30, 0, 40}, 5);
  EXPECT_NEAR(diagonal.x, 3, 1e-5f);
  EXPECT_NEAR(diagonal.z, 4, 1e-5f);
}

TEST(EscapeRules, AChaserChasesInsideFourUnitsAndWandersAgainOutside) {
  // The arguments are the distance to the runner, whether it was chasing, the wander timer, the
  // frame time and the distance to the wander target. A chase needs a distance below 4; exactly 4
  // already ends it.
  HunterStep near = DecideHunter(3.99f, false, 7, 0.1f, 10);
  EXPECT_TRUE(near.chase);
  EXPECT_TRUE(near.showMark);
  EXPECT_FALSE(near.newWanderTarget);
  EXPECT_FLOAT_EQ(near.targetPosTimer, 7);  // the wander timer rests while chasing

  // Losing the runner restarts the timer from 0 and counts this frame, which gives 0.1, and the
  // old wander target is dropped.
  HunterStep lost = DecideHunter(4.0f, true, 7, 0.1f, 0.5f);
  EXPECT_FALSE(lost.chase);
  EXPECT_FALSE(lost.showMark);
  EXPECT_TRUE(lost.newWanderTarget);
  EXPECT_FLOAT_EQ(lost.targetPosTimer, 0.1f);

  HunterStep walking = DecideHunter(6, false, 7, 0.1f, 3);
  EXPECT_FALSE(walking.newWanderTarget);
  EXPECT_FLOAT_EQ(walking.targetPosTimer, 7.1f);
  EXPECT_TRUE(DecideHunter(6, false, 7, 0.1f, 1.0f).newWanderTarget);     // reached
  // 19.95 + 0.1 passes 20 s, so a new target is due although the old one is still 3 units away.
  // Here the timer goes back to 0 without counting the frame.
  HunterStep bored = DecideHunter(6, false, 19.95f, 0.1f, 3);             // 20 s on one target
  EXPECT_TRUE(bored.newWanderTarget);
  EXPECT_FLOAT_EQ(bored.targetPosTimer, 0);
}

TEST(EscapeRules, DrinksStackTheBoostUpToThirtySeconds) {
  Boost b;
  EXPECT_EQ(StepBoost(b, 0.1f), BoostChange::None);
  for (int i = 0; i < 3; ++i) b.speedUpTime += kBoostSeconds;  // three drinks in a row
  // The step that starts the boost takes no time off, so three drinks still leave 15 s; the next
  // step is the first to count down.
  EXPECT_EQ(StepBoost(b, 0.1f), BoostChange::SpeedUp);
  EXPECT_FLOAT_EQ(b.speedUpTime, 15);
  EXPECT_EQ(RunnerMoveSpeed(b.isSpeedUp), kBoostSpeed);
  EXPECT_EQ(StepBoost(b, 1), BoostChange::None);
  EXPECT_FLOAT_EQ(b.speedUpTime, 14);
  b.speedUpTime += 40;  // more than the cap is cut
  // The time passed is taken off before the cap: 54 - 0.5 = 53.5 is cut to 30. Capping first would
  // leave 29.5.
  StepBoost(b, 0.5f);
  EXPECT_FLOAT_EQ(b.speedUpTime, 30);
  EXPECT_EQ(StepBoost(b, 30), BoostChange::SlowDown);
  EXPECT_EQ(b.speedUpTime, 0);
  EXPECT_FALSE(b.isSpeedUp);
  EXPECT_EQ(RunnerMoveSpeed(b.isSpeedUp), kEscaperSpeed);
}

TEST(EscapeRules, GrowthEndsOnceAndTheScaleChangeTakesOneSecond) {
  float left = 5;
  bool growing = true;
  EXPECT_FALSE(StepGrowth(left, growing, 4.9f));
  // 0.1 s are left, so this step ends the growth. True is returned on that step alone, and later
  // steps return false.
  EXPECT_TRUE(StepGrowth(left, growing, 0.2f));
  EXPECT_FALSE(growing);
  EXPECT_FALSE(StepGrowth(left, growing, 1));
  // The time is held between 0 and 1 s, so a negative time keeps the old scale and 1.01 gives the
  // new one. A quarter of a second gives 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(ScaleChangeAt(0.5f, 1.5f, -0.2f), 0.5f);
  EXPECT_FLOAT_EQ(ScaleChangeAt(0.5f, 1.5f, 0.25f), 0.75f);
  EXPECT_FLOAT_EQ(ScaleChangeAt(0.5f, 1.5f, 1.01f), 1.5f);
}

TEST(EscapeRules, ChasersRunALittleFasterThanTheRunnerAndTheBoostFasterStill) {
  EXPECT_FLOAT_EQ(StrideRate(0), 1);
  EXPECT_FLOAT_EQ(StrideRate(kEscaperSpeed), 1);
  EXPECT_GT(StrideRate(kHunterSpeed), StrideRate(kEscaperSpeed));
  EXPECT_GT(StrideRate(kBoostSpeed), StrideRate(kHunterSpeed));
}

TEST(EscapeRules, CoinsPayTheirValueAndOnlyOneCoinsMayComeBack) {
  EXPECT_EQ(PayCoin(1, 0).add, 1);
  EXPECT_TRUE(PayCoin(1, 0).respawn);
  // The second argument decides whether a coin worth 1 returns: with 0 it does, with 1 it does
  // not.
  EXPECT_FALSE(PayCoin(1, 1).respawn);
  EXPECT_EQ(PayCoin(5, 0).add, 5);
  EXPECT_FALSE(PayCoin(5, 0).respawn);
}

TEST(EscapeRules, TheCameraStaysBehindTheRunnerAndInsideTheWalls) {
  const glm::vec3 runner(1, 0, 2), forward(0, 0, 1);
  // The goal lies 0.8 behind the runner, at z = 2 - 0.8 = 1.2, and 0.6 above the floor.
  const glm::vec3 open = ChaseCameraGoal(runner, forward, 0.8f, 0.6f, std::nullopt);
  EXPECT_FLOAT_EQ(open.x, 1);
  EXPECT_FLOAT_EQ(open.y, 0.6f);
  EXPECT_FLOAT_EQ(open.z, 1.2f);
  // A wall point replaces the place on the floor only; the height stays 0.6 and does not drop to
  // the point's 0.1.
  const glm::vec3 walled = ChaseCameraGoal(runner, forward, 0.8f, 0.6f, glm::vec3(1, 0.1f, 1.7f));
  EXPECT_FLOAT_EQ(walled.z, 1.7f);
  EXPECT_FLOAT_EQ(walled.y, 0.6f);
  const glm::vec3 front = ChaseCameraGoal(runner, forward, -0.3f, 0.2f, std::nullopt);  // the fallen runner
  EXPECT_FLOAT_EQ(front.z, 2.3f);
  // Each step covers a share of the way equal to the frame time, here a thirtieth of 10. The share
  // stops at 1, so a frame of 5 s ends on the goal.
  const glm::vec3 step = ChaseCameraStep({0, 0, 0}, {10, 0, 0}, 1.0f / 30);
  EXPECT_NEAR(step.x, 1.0f / 3, 1e-5f);
  EXPECT_FLOAT_EQ(ChaseCameraStep({0, 0, 0}, {10, 0, 0}, 5).x, 10);  // a long frame never overshoots
  EXPECT_FLOAT_EQ(ChaseCameraSpan(0.3f), 0.5f);
  EXPECT_FLOAT_EQ(ChaseCameraSpan(1.4f), 1);
}

TEST(EscapeRules, TheEndPaysThirtyMoreKeepsTheBestAndGrantsOneCertificate) {
  EXPECT_EQ(EscapePayout(0), 30);
  EXPECT_EQ(EscapePayout(42), 72);
  EXPECT_EQ(NewBestEscape(42, 41), std::optional<int>(42));
  EXPECT_EQ(NewBestEscape(42, 42), std::nullopt);  // equal: not written again
  EXPECT_EQ(NewBestEscape(0, 0), std::nullopt);
  // The certificates have gaps between them: 100 coins earn 29, 101 to 149 earn none, and 150 or
  // more earn 30.
  struct Case {
    int coins;
    std::optional<int> certificate;
  } cases[] = {{0, std::nullopt}, {7, std::nullopt}, {8, 27},   {77, 28},  {100, 29},
               {101, std::nullopt}, {149, std::nullopt}, {150, 30}, {230, 30}};
  for (const Case& c : cases) EXPECT_EQ(EscapeCertificate(c.coins), c.certificate) << c.coins;
  EXPECT_EQ(EscapeAnalyticsValue(0.5f), 0);
  EXPECT_EQ(EscapeAnalyticsValue(1.4f), 10);
  // Converting NaN to an integer is undefined in C++, so it needs an answer of its own, 0.
  EXPECT_EQ(EscapeAnalyticsValue(std::nanf("")), 0);
}
