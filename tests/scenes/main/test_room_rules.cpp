// Rules of the main room: where a carried object hangs, the camera's
// angle snap and distance limits, bubble merging, hearts, the greeting, the visitor
// window and the light switch's refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scenes/main/bubble.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/heart.h"
#include "scenes/main/main_script.h"
#include "scenes/main/room_effects.h"
#include "scenes/main/touch_manager.h"

namespace nimlet {
namespace {

// The arguments are the point hit, the camera's position and its pitch in degrees.
TEST(Petting, CarriedObjectHangsOnTheLineOfSightAtCarryHeight) {
  // Looking straight down: the object hangs right above the hit.
  glm::vec3 t = TouchManager::CarryTarget({1, 0, 2}, {1, 20, 2}, 90);
  EXPECT_NEAR(t.x, 1, 1e-4);
  EXPECT_NEAR(t.z, 2, 1e-4);
  EXPECT_FLOAT_EQ(t.y, TouchManager::kCarryHeight);
  // At 30 degrees the point moves back towards the camera along the view.
  t = TouchManager::CarryTarget({0, 0, 0}, {0, 10, -10}, 30);
  EXPECT_LT(t.z, 0);
  // The way along the line of sight is the height over the sine of the pitch, 4.2 / 0.5 = 8.4. The
  // z share of the direction from hit to camera is 10 / sqrt(200), about 0.707, so z ends near
  // -5.94.
  EXPECT_NEAR(t.z, -(4.2f / 0.5f) * (10 / std::sqrt(200.0f)), 1e-3);
}

TEST(Camera, CheckCamAngleSnapsToQuarterTurns) {
  struct Case { float yaw, snap; };
  // A limit belongs to the quarter above it, so 45 gives 90. From 315 on the result is 359.9 and
  // does not wrap to 0. Yaws outside one turn are brought back first: -30 counts as 330, and 400
  // as 40.
  for (Case c : {Case{0, 0}, {44.9f, 0}, {45, 90}, {134, 90}, {135, 180}, {224, 180}, {225, 270}, {300, 270},
                 {315, 359.9f}, {320, 359.9f}, {-30, 359.9f}, {400, 0}})
    EXPECT_FLOAT_EQ(CameraManager::CamAngleFor(c.yaw), c.snap) << "yaw " << c.yaw;
}

TEST(Camera, DistanceStaysBetweenTheNimletsSizeAndTheFarLimit) {
  // Distances are negative, with values closer to zero being nearer; the nearest one is -6 times
  // the scale.
  EXPECT_FLOAT_EQ(CameraManager::MinDistFor(0.5f), -3);
  EXPECT_FLOAT_EQ(CameraManager::MinDistFor(2), -12);
  // Zooming in hard stops at the nearest distance; out at −15.
  EXPECT_FLOAT_EQ(CameraManager::ZoomedDist(-5, 100000, 1, -3, -15), -3);
  EXPECT_FLOAT_EQ(CameraManager::ZoomedDist(-5, -100000, 1, -3, -15), -15);
  // Here an input of 100 moves the camera by one unit, from -5 to -4, well inside both limits.
  EXPECT_FLOAT_EQ(CameraManager::ZoomedDist(-5, 100, 1, -3, -15), -4);
  // A big nimlet keeps the camera at 12 even if it stood nearer.
  EXPECT_FLOAT_EQ(CameraManager::ZoomedDist(-8, 0, 1, -12, -15), -12);
}

TEST(Camera, PitchIsReadSignedAndClamped) {
  // Angles come in as 0 to 360, so 350 must be read as -10 before clamping; taken as it is, it
  // would land on the upper limit of 70.
  EXPECT_FLOAT_EQ(CameraManager::OrbitPitch(350, 0, -20, 70), -10);
  EXPECT_FLOAT_EQ(CameraManager::OrbitPitch(330, 0, -20, 70), -20);
  // The change is added before the clamp: 60 + 20 = 80, cut to 70.
  EXPECT_FLOAT_EQ(CameraManager::OrbitPitch(60, 20, -20, 70), 70);
  const glm::vec3 p = CameraManager::ClampPivot({9, 4, -8}, 1.5f);
  // x and z are held within 7 of the middle, while y comes out as the height given.
  EXPECT_EQ(p, glm::vec3(7, 1.5f, -7));
}

TEST(Camera, AWallBetweenTheCloseUpAndTheNimletBringsTheCameraIn) {
  const float inf = std::numeric_limits<float>::infinity();
  // The walls stand 4 from the middle and are 3 high. From x 2 the far wall is 2 + 4 = 6 away. The
  // slope of one in three is at height 1 + 4/3, about 2.33, when it meets x 4, so it is blocked
  // after 4 * sqrt(10) / 3, about 4.22.
  const struct {
    glm::vec3 pivot, back;
    float free;
    const char* why;
  } cases[] = {
      {{0, 1, 0}, {1, 0, 0}, 4.0f, "level, towards the wall at x 4"},
      {{2, 1, 0}, {-1, 0, 0}, 6.0f, "towards the far wall"},
      {{0, 1, 0}, glm::normalize(glm::vec3(1, 0, 1)), 4.0f * std::sqrt(2.0f), "into the corner"},
      {{0, 1, 0}, glm::normalize(glm::vec3(1, 1, 0)), inf, "clears the wall top (y 3 at x 2) before x 4"},
      {{0, 1, 0}, glm::normalize(glm::vec3(3, 1, 0)), 4.0f * std::sqrt(10.0f) / 3, "rises too slowly to clear it"},
      {{5, 1, 0}, {1, 0, 0}, inf, "pivot outside the box: nothing to keep"},
  };
  for (const auto& c : cases) {
    const float got = CameraManager::UnblockedDistance(c.pivot, c.back, 4, 3);
    // Infinity minus infinity is not a number, so unblocked rows are asked for with isinf and not
    // compared by difference.
    if (std::isinf(c.free)) EXPECT_TRUE(std::isinf(got)) << c.why;
    else EXPECT_NEAR(got, c.free, 1e-4f) << c.why;
  }
}

TEST(Bubbles, MergingKeepsTheVolume) {
  // Volumes add up, not scales: two bubbles of 1 make one of about 1.26, and 1.2 with 0.7 gives
  // about 1.27.
  const float merged = BubbleScript::MergedScale(1.0f, 1.0f);
  EXPECT_NEAR(merged, std::cbrt(2.0f), 1e-5);
  const float a = 1.2f, b = 0.7f;
  const float m = BubbleScript::MergedScale(a, b);
  EXPECT_NEAR(m * m * m, a * a * a + b * b * b, 1e-4);
  EXPECT_GT(m, a);
}

TEST(Bubbles, LoveOfAPlayIsBetweenAFifthAndOne) {
  // The love is the count over 30 with a floor of 0.2: 15 gives 0.5, while 1 / 30 is lifted to the
  // floor.
  EXPECT_FLOAT_EQ(BubbleCreator::LoveFor(0), 0.2f);
  EXPECT_FLOAT_EQ(BubbleCreator::LoveFor(1), 0.2f);
  EXPECT_FLOAT_EQ(BubbleCreator::LoveFor(15), 0.5f);
  EXPECT_FLOAT_EQ(BubbleCreator::LoveFor(30), 1.0f);
}

TEST(Hearts, ScaleAndSoundByGiftSize) {
  // Bigger gifts get smaller hearts, and the step from 1.5 to 1.0 lies between 9 and 10.
  EXPECT_FLOAT_EQ(MainScript::HeartScale(1), 1.5f);
  EXPECT_FLOAT_EQ(MainScript::HeartScale(9), 1.5f);
  EXPECT_FLOAT_EQ(MainScript::HeartScale(10), 1.0f);
  EXPECT_FLOAT_EQ(MainScript::HeartScale(150), 0.5f);
  EXPECT_TRUE(HeartScript::PlaysSound(1.5f, 3));
  EXPECT_TRUE(HeartScript::PlaysSound(1.0f, 3));
  // A heart of the smallest scale is silent or not depending on the second argument; the larger
  // two sound at 3 already.
  EXPECT_FALSE(HeartScript::PlaysSound(0.5f, 3));
  EXPECT_TRUE(HeartScript::PlaysSound(0.5f, 10));
}

TEST(Room, WallFadesWithCameraDistance) {
  EXPECT_FLOAT_EQ(WallTransparent::AlphaFor(8), 0);
  EXPECT_FLOAT_EQ(WallTransparent::AlphaFor(23), 0);
  // The wall stays invisible up to a distance of 23, and one unit further it has a thirtieth of
  // full opacity.
  EXPECT_FLOAT_EQ(WallTransparent::AlphaFor(24), 1.0f / 30);
}

TEST(StartUp, GreetingOfTheDay) {
  using M = StartMessage;
  struct Case { int hungry, rest, hour; bool morningShown, nightShown; M expected; };
  // Needs come before greetings: 06:00 would be morning, yet hunger or no rest takes its place,
  // and both together give Weak. Each greeting has its own flag, so a morning already shown does
  // not hold back the night one. Hours 0, 4 and 8 belong to neither.
  const Case cases[] = {
      {100, 80, 6, false, false, M::Morning},     // 06:30, fed and rested
      {100, 80, 6, true, false, M::None},         // the next start that day
      {100, 80, 2, true, false, M::Night},        // 02:00 the next night
      {100, 80, 2, true, true, M::None},
      {24000, 0, 6, false, false, M::Weak},       // starving and exhausted: only the god
      {24000, 50, 6, false, false, M::Hungry},
      {100, 0, 6, false, false, M::Sleepless},
      {100, 80, 4, false, false, M::None},
      {100, 80, 8, false, false, M::None},
      {100, 80, 0, false, false, M::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainScript::StartMessageFor(c.hungry, c.rest, c.hour, c.morningShown, c.nightShown), c.expected)
        << "h " << c.hungry << " r " << c.rest << " hour " << c.hour;
}

TEST(StartUp, LightSwitchRefusesAWakefulNimletByDay) {
  // Refusal needs both a rested nimlet and daytime. Rest 60 is accepted at 15 o'clock while 70 is
  // refused at 7 and at 20, the two ends of the day; at 21 and 6 even 80 may sleep.
  EXPECT_TRUE(MainScript::RefusesSleep(80, 15));
  EXPECT_FALSE(MainScript::RefusesSleep(60, 15));
  EXPECT_TRUE(MainScript::RefusesSleep(70, 7));
  EXPECT_TRUE(MainScript::RefusesSleep(70, 20));
  EXPECT_FALSE(MainScript::RefusesSleep(80, 21));
  EXPECT_FALSE(MainScript::RefusesSleep(80, 6));
}

}  // namespace
}  // namespace nimlet
