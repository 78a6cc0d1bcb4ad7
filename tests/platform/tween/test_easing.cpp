// Ease curves and the path curve, checked directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/detail/easing.h"
#include "platform/tween/detail/path_curve.h"

namespace {

using namespace platform::detail;

// The ends are compared exactly, not within a tolerance, so a formula that lands on 0.9999 at t =
// 1 fails. Adding or removing a curve also means changing the expected count.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  ASSERT_EQ(EaseNames().size(), 32u);  // linear, spring, 10 families x In / Out / InOut
  for (std::string_view name : EaseNames()) {
    EaseFn fn = FindEase(name);
    ASSERT_NE(fn, nullptr) << name;
    EXPECT_EQ(fn(0.0f), 0.0f) << name;
    EXPECT_EQ(fn(1.0f), 1.0f) << name;
  }
}

// The expected values follow from the formulas: easeInQuad gives 0.5 * 0.5 = 0.25 and easeOutQuad
// mirrors it as 1 - 0.25 = 0.75. In the same way easeInBounce is 1 - 0.765625 = 0.234375.
TEST(Easing, CurvesHaveTheirShapes) {
  struct Case {
    const char* name;
    float t, expected;
  } cases[] = {
      {"linear", 0.3f, 0.3f},          {"easeInQuad", 0.5f, 0.25f},      {"easeOutQuad", 0.5f, 0.75f},
      {"easeInOutQuad", 0.25f, 0.125f}, {"easeInCubic", 0.5f, 0.125f},    {"easeOutCubic", 0.5f, 0.875f},
      {"easeInQuart", 0.5f, 0.0625f},   {"easeInQuint", 0.5f, 0.03125f},  {"easeInOutSine", 0.5f, 0.5f},
      {"easeInExpo", 0.5f, 0.03125f},   {"easeOutExpo", 0.5f, 0.96875f},  {"easeInOutExpo", 0.5f, 0.5f},
      {"easeOutBounce", 0.5f, 0.765625f}, {"easeInBounce", 0.5f, 0.234375f}, {"easeInOutBounce", 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(FindEase(c.name)(c.t), c.expected, 1e-5f) << c.name;

  // Back and elastic leave the 0..1 range on their way; bounce never does.
  EXPECT_GT(FindEase("easeOutBack")(0.7f), 1.0f);
  EXPECT_LT(FindEase("easeInBack")(0.3f), 0.0f);
  EXPECT_GT(FindEase("spring")(0.5f), 1.0f);
  // Each starts at the opposite end of the range, so the sampled values decide the result. The
  // loop takes 1001 samples, both ends included.
  float lowest = 1, highest = 0;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    for (const char* name : {"easeInBounce", "easeOutBounce", "easeInOutBounce"}) {
      lowest = std::min(lowest, FindEase(name)(t));
      highest = std::max(highest, FindEase(name)(t));
    }
  }
  EXPECT_GE(lowest, -1e-6f);
  EXPECT_LE(highest, 1.0f + 1e-6f);
}

// FindEase returns null for an unknown name, while ResolveEase returns linear and logs a warning.
// Resolving the same name twice must warn only once.
TEST(Easing, NamesIgnoreCaseAndUnknownNamesFallBackToLinearWithOneWarning) {
  EXPECT_EQ(FindEase("EASEOUTBACK"), FindEase("easeOutBack"));
  EXPECT_EQ(FindEase("easeOutWobble"), nullptr);
  std::vector<std::string> warnings;
  platform::SetLogSink([&](platform::LogLevel level, const std::string& m) {
    if (level == platform::LogLevel::Warning) warnings.push_back(m);
  });
  EaseFn a = ResolveEase("easeOutWobble");
  EaseFn b = ResolveEase("easeOutWobble");
  // The sink holds a reference to the local `warnings`, so it has to be replaced before the test
  // returns.
  platform::SetLogSink({});
  EXPECT_EQ(a, FindEase("linear"));
  EXPECT_EQ(b, FindEase("linear"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("easeOutWobble"), std::string::npos);
}

// Unlike an ease, this curve ends where it began, at 0, after swings that die away.
TEST(Easing, PunchSwingsOutAndComesToRest) {
  EXPECT_EQ(PunchCurve(0), 0.0f);
  EXPECT_EQ(PunchCurve(1), 0.0f);
  EXPECT_GT(PunchCurve(0.075f), 0.5f);  // first swing towards the amount
  EXPECT_LT(PunchCurve(0.225f), 0.0f);  // then past the start
  EXPECT_LT(std::abs(PunchCurve(0.9f)), 0.01f);
}

TEST(PathCurve, PassesThroughEveryNodeAndIsWalkedByLength) {
  const std::vector<glm::vec3> nodes = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {10, 3, 2}, {10, -5, 2}};
  PathCurve curve(nodes);
  EXPECT_EQ(curve.At(0), nodes.front());
  EXPECT_EQ(curve.At(1), nodes.back());
  // Starts below 0 so that the first node, at fraction 0, passes the strictly rising check.
  float prev = -1;
  for (size_t i = 0; i < nodes.size(); ++i) {
    float f = curve.NodeFraction(i);
    EXPECT_GT(f, prev);
    prev = f;
    EXPECT_LT(glm::length(curve.At(f) - nodes[i]), 1e-4f) << "node " << i;
  }
  // Equal shares of the fraction cover equal distances.
  float step = curve.length() / 200;
  for (int i = 0; i < 200; ++i) {
    float d = glm::length(curve.At((i + 1) / 200.0f) - curve.At(i / 200.0f));
    // The straight distance between two samples is slightly shorter than the curve between them
    // where it bends; the 5% margin leaves room for that.
    EXPECT_NEAR(d, step, step * 0.05f) << i;
  }
  // The polyline is 4 + 3 + 6.32 + 8, about 21.32 long.
  EXPECT_GE(curve.length(), 4 + 3 + glm::length(glm::vec3(6, 0, 2)) + 8);  // no shorter than the polyline
}

TEST(PathCurve, TwoNodesMakeAStraightLineAndOneNodeStays) {
  PathCurve line({{0, 0, 0}, {2, 4, 0}});
  EXPECT_NEAR(line.length(), glm::length(glm::vec3(2, 4, 0)), 1e-4f);
  glm::vec3 mid = line.At(0.5f);
  EXPECT_NEAR(mid.x, 1, 1e-4f);
  EXPECT_NEAR(mid.y, 2, 1e-4f);
  // With a single node the length is 0, and At must still return that node rather than a result of
  // dividing by zero.
  PathCurve point({{3, 3, 3}});
  EXPECT_EQ(point.At(0.5f), glm::vec3(3));
  EXPECT_EQ(point.length(), 0.0f);
}

}  // namespace
