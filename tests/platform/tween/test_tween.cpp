// The tween service in the frame loop: end values, loops, delay, time scale, from-tweens,
// paths, stopping, destroyed targets, replacement and callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/tween/detail/easing.h"
#include "platform/tween/detail/path_curve.h"
#include "platform/tween/tween.h"

namespace {

using platform::GameObject;
using platform::LoopType;
using platform::Tween;
using platform::TweenArgs;

// Frames of 1/8 s: exact in binary, so times add up without drift.
constexpr double kStep = 0.125;

// Checks the tween service by running it through real engine frames. A test creates objects,
// starts tweens through the static Tween calls, advances time with Run or Frames, then reads the
// transform or the variables the callbacks wrote. Time moves only in those frame calls, so what is
// read straight after starting a tween is what the call itself did. Nearly all steps are binary
// fractions of a second, which lets tests expect a value at an exact frame. Callbacks capture test
// locals by reference, so a tween must be over, or its frames stopped, before those locals go.
class TweenTest : public coretest::EngineTest {
 protected:
  // Turns a span into a number of frames. Adding 0.5 before the cast rounds to the nearest frame,
  // so a quotient that lands just under a whole number does not lose one. With the default step,
  // 0.625 s is 5 frames; a span that is no multiple of the step is rounded, 0.3 s giving 2 frames.
  static void Run(double seconds, double dt = kStep) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }
  // Linear easing makes the value proportional to elapsed time, so the expected numbers midway can
  // be worked out by hand.
  static TweenArgs Linear(float time) {
    TweenArgs a;
    a.time = time;
    a.easeType = "linear";
    return a;
  }
};

// The end must match with EXPECT_EQ, not nearly. After the 0.01 s frame, steps of 0.125 s reach
// 0.635 s and then 0.76 s, so the last frame overshoots 0.7 s and the tween has to deliver the end
// value itself rather than an eased sample. Ranges that fall, cross zero or start away from zero
// catch an ease that is right only from 0.
TEST_F(TweenTest, EveryEaseEndsExactlyOnTheEndValueFromZeroAndFromElsewhere) {
  GameObject& owner = GameObject::Create("owner");
  struct Range {
    float from, to;
  } ranges[] = {{0, 1}, {0, 10}, {5, -3}, {-2.5f, 7.25f}, {10, 20}};
  for (std::string_view name : platform::detail::EaseNames()) {
    for (const Range& r : ranges) {
      float last = -1e9f;
      bool completed = false;
      TweenArgs a;
      a.time = 0.7f;  // not a whole number of frames
      a.easeType = std::string(name);
      a.onComplete = [&] { completed = true; };
      Tween::ValueTo(owner, r.from, r.to, a, [&](float v) { last = v; });
      Frames(1, 0.01);
      EXPECT_NE(last, r.to) << name;
      // Must outlast the 0.7 s tween: its lambdas refer to locals of this loop pass, which are
      // gone when the next pass begins.
      Run(1.0);
      EXPECT_TRUE(completed) << name;
      EXPECT_EQ(last, r.to) << name << " from " << r.from;
    }
  }
}

// A bounce touches its end several times on the way, which is where a curve scaled wrongly for a
// start of 10 would leave the range 10 to 20.
TEST_F(TweenTest, BounceInStaysBetweenItsEndsOffAZeroStart) {
  GameObject& owner = GameObject::Create("owner");
  float lowest = 1e9f, highest = -1e9f;
  TweenArgs a = Linear(1);
  a.easeType = "easeInBounce";
  Tween::ValueTo(owner, 10.0f, 20.0f, a, [&](float v) {
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  });
  // 240 frames in the second sample the curve finely enough to see its extremes between bounces.
  Run(1.0, 1.0 / 240);
  EXPECT_GE(lowest, 10.0f - 1e-4f);
  EXPECT_LE(highest, 20.0f + 1e-4f);
}

// Both children sit under a parent at (10, 0, 0) and get the same target, so only the space it is
// read in tells their results apart.
TEST_F(TweenTest, MoveToInWorldOrParentSpace) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& world = GameObject::Create("world");
  GameObject& local = GameObject::Create("local");
  world.transform().SetParent(&parent.transform(), false);
  local.transform().SetParent(&parent.transform(), false);

  // Without isLocal the target is a world position: the child has to end at local x = -9 for its
  // world x to be 1.
  Tween::MoveTo(world, TweenArgs::Vec({1, 2, 3}));
  TweenArgs a = TweenArgs::Vec({1, 2, 3});
  a.isLocal = true;
  a.easeType = "linear";
  a.time = 2;
  Tween::MoveTo(local, a);
  Run(1.0);
  EXPECT_NEAR(local.transform().localPosition().y, 1.0f, 1e-5f);  // halfway, linear
  Run(1.0);
  EXPECT_EQ(world.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(local.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(local.transform().position(), glm::vec3(11, 2, 3));
}

// Only x and y are given, so z belongs to whoever else writes it, even while the tween runs.
TEST_F(TweenTest, AxesNotAskedForAreLeftAlone) {
  GameObject& o = GameObject::Create("o");
  o.transform().SetLocalScale({2, 2, 2});
  TweenArgs a;
  a.x = a.y = 1.2f;
  a.time = 0.5f;
  Tween::ScaleTo(o, a);
  Frames(2);
  // Keeps the tweened x and y of this moment and changes z alone. A tween that wrote back the
  // whole scale it saw at its start would return z to 2.
  o.transform().SetLocalScale({o.transform().localScale().x, o.transform().localScale().y, 5});  // someone else
  Run(1.0);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(1.2f, 1.2f, 5));
}

// Both tweens have a period of 1 s and report a completion at the end of every period, though
// neither ever finishes. PingPong runs odd periods backwards: at 1.25 s it is a quarter into
// period 1, so it shows 1 - 0.25 = 0.75 where Loop shows 0.25.
TEST_F(TweenTest, LoopAndPingPongOverSeveralPeriods) {
  GameObject& owner = GameObject::Create("owner");
  float loopValue = -1, pingValue = -1;
  int loopRuns = 0, pingRuns = 0;
  TweenArgs loop = Linear(1);
  loop.loopType = LoopType::Loop;
  loop.onComplete = [&] { ++loopRuns; };
  TweenArgs ping = Linear(1);
  ping.loopType = LoopType::PingPong;
  ping.onComplete = [&] { ++pingRuns; };
  Tween::ValueTo(owner, 0.0f, 1.0f, loop, [&](float v) { loopValue = v; });
  Tween::ValueTo(owner, 0.0f, 1.0f, ping, [&](float v) { pingValue = v; });

  // Expected values at an absolute time. The 4.0 s row lies exactly on a boundary: the fourth run
  // has been counted and both values already show the start of the next period, 0 rather than 1.
  struct Sample {
    double at;
    float loop, ping;
    int runs;
  } samples[] = {{0.25, 0.25f, 0.25f, 0}, {1.25, 0.25f, 0.75f, 1}, {2.75, 0.75f, 0.75f, 2},
                 {3.5, 0.5f, 0.5f, 3},    {4.0, 0.0f, 0.0f, 4},    {10.125, 0.125f, 0.125f, 10}};
  double now = 0;
  for (const Sample& s : samples) {
    // Advances only by the difference from the last sample, so from 0.25 to 1.25 s it runs 8
    // frames.
    Run(s.at - now);
    now = s.at;
    EXPECT_NEAR(loopValue, s.loop, 1e-5f) << "at " << s.at;
    EXPECT_NEAR(pingValue, s.ping, 1e-5f) << "at " << s.at;
    EXPECT_EQ(loopRuns, s.runs) << "at " << s.at;
    EXPECT_EQ(pingRuns, s.runs) << "at " << s.at;
  }
  EXPECT_TRUE(Tween::HasTweens(owner));
  EXPECT_EQ(Tween::Count(), 2);
}

// The start value is read when the delay ends, not when MoveTo is called. After 0.375 s of a 0.5 s
// delay the object is put at x = 4; the next frame ends the delay, and half a second later it
// stands at 4 + (10 - 4) / 2 = 7. A start taken at the call would give 5.
TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
  GameObject& o = GameObject::Create("o");
  int starts = 0;
  TweenArgs a = Linear(1);
  a.x = 10;
  a.delay = 0.5f;
  a.isLocal = true;
  a.onStart = [&] { ++starts; };
  Tween::MoveTo(o, a);
  Run(0.375);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(o.transform().localPosition().x, 0.0f);
  o.transform().SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  Run(0.125);
  EXPECT_EQ(starts, 1);
  Run(0.5);
  EXPECT_NEAR(o.transform().localPosition().x, 7.0f, 1e-5f);
  Run(0.5);
  EXPECT_EQ(o.transform().localPosition().x, 10.0f);
  EXPECT_EQ(starts, 1);
}

// The scaled tween gains 0.25, then nothing, then 0.25 s at double speed, which makes 0.75. The
// unscaled one counts all 0.25 + 0.5 + 0.25 s and is done.
TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
  GameObject& owner = GameObject::Create("owner");
  float scaled = -1, unscaled = -1;
  Tween::ValueTo(owner, 0.0f, 1.0f, Linear(1), [&](float v) { scaled = v; });
  TweenArgs u = Linear(1);
  u.ignoreTimeScale = true;
  Tween::ValueTo(owner, 0.0f, 1.0f, u, [&](float v) { unscaled = v; });
  Run(0.25);
  platform::Time::SetTimeScale(0);
  Run(0.5);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
  platform::Time::SetTimeScale(2);
  Run(0.25);
  EXPECT_NEAR(scaled, 0.75f, 1e-5f);
  EXPECT_EQ(unscaled, 1.0f);
}

// A from-tween takes the current value as its end and jumps to the given value inside the call, so
// no frame is shown with the old one, not even during a delay. Axes not given stay put: z remains
// 2.
TEST_F(TweenTest, FromTweensShowTheFromValueAtOnceAndReturn) {
  GameObject& o = GameObject::Create("o");
  o.transform().SetLocalScale({2, 2, 2});
  o.transform().SetLocalPosition({1, 1, 1});
  TweenArgs s = Linear(0.5f);
  s.x = 0.5f;
  s.y = 0.5f;
  s.delay = 0.25f;
  Tween::ScaleFrom(o, s);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(0.5f, 0.5f, 2));  // before any frame
  TweenArgs m = TweenArgs::Vec({0, 5, 0});
  m.isLocal = true;
  Tween::MoveFrom(o, m);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(0, 5, 0));
  Run(0.25);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(0.5f, 0.5f, 2));  // still in the delay
  Run(1.0);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(1, 1, 1));
}

// From 350 to 10 degrees is 20 degrees across zero; interpolating the plain numbers would turn 340
// degrees the other way.
TEST_F(TweenTest, RotateToTakesTheShortWayRound) {
  GameObject& o = GameObject::Create("o");
  o.transform().SetLocalEulerAngles({0, 350, 0});
  TweenArgs a = Linear(1);
  a.y = 10;
  a.isLocal = true;
  Tween::RotateTo(o, a);
  float farthest = 0;
  for (int i = 0; i < 8; ++i) {
    Frames(1, kStep);
    float y = o.transform().localEulerAngles().y;
    // Distance from 350 measured round the circle, since the angle read back wraps. For y = 5 the
    // plain difference is 345, and 360 - 345 gives the true 15.
    float fromStart = std::min(std::abs(y - 350), 360 - std::abs(y - 350));
    farthest = std::max(farthest, fromStart);
  }
  EXPECT_LE(farthest, 20.0f + 1e-3f);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 10.0f, 1e-3f);
}

// The object's own position is put in front of the nodes, so the curve compared against at the end
// has five points, not four.
TEST_F(TweenTest, PathPassesThroughItsNodesAndEndsOnTheLast) {
  GameObject& o = GameObject::Create("o");
  o.transform().SetPosition({-3, 0, 0});  // not on the path: the curve starts here
  const std::vector<glm::vec3> nodes = {{0, 0, 0}, {2, 1, 0}, {4, 0, 2}, {6, 3, 2}};
  TweenArgs a = Linear(4);
  a.path = nodes;
  std::vector<glm::vec3> trail;
  a.onUpdate = [&] { trail.push_back(o.transform().position()); };
  Tween::MoveTo(o, a);
  // 4096 small frames. The straight lines between the points add up to about 11.8 units, so a
  // frame covers about 0.003, dense enough for the 0.01 tolerance at the nodes.
  Run(4.0, 1.0 / 1024);
  ASSERT_FALSE(trail.empty());
  EXPECT_EQ(o.transform().position(), nodes.back());
  for (const glm::vec3& node : nodes) {
    float nearest = 1e9f;
    for (const glm::vec3& p : trail) nearest = std::min(nearest, glm::length(p - node));
    EXPECT_LT(nearest, 0.01f) << node.x << "," << node.y << "," << node.z;
  }
  // Halfway in time is halfway along the curve (linear ease).
  platform::detail::PathCurve curve({{-3, 0, 0}, {0, 0, 0}, {2, 1, 0}, {4, 0, 2}, {6, 3, 2}});
  // With one entry per frame, entry 2047 is the position after 2048 frames, which is exactly 2 of
  // the 4 seconds.
  EXPECT_LT(glm::length(trail[trail.size() / 2 - 1] - curve.At(0.5f)), 1e-3f);
}

// With speed set, the duration comes from the path's length: 4 units at 2 per second take 2 s. The
// checks at 1.875 s and 2 s pin the end to a single frame.
TEST_F(TweenTest, PathBySpeedAndOrientedAlongTheWay) {
  GameObject& o = GameObject::Create("o");
  TweenArgs a;
  a.easeType = "linear";
  a.path = {{0, 0, 0}, {4, 0, 0}};
  a.speed = 2;  // 4 units at 2 per second
  a.orientToPath = true;
  bool done = false;
  a.onComplete = [&] { done = true; };
  Tween::MoveTo(o, a);
  Run(1.0);
  EXPECT_NEAR(o.transform().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-4f);
  Run(0.875);
  EXPECT_FALSE(done);
  Run(0.125);
  EXPECT_TRUE(done);
  EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-4f);  // still facing along the end
}

// Stopping by object ends both of a's tweens, while stopping by id ends one of b's and leaves the
// other running. At 0.5 s the values stay where they are: x at 5 of 10, and scale y at 2, halfway
// from 1 to 3.
TEST_F(TweenTest, StopEndsTweensWhereTheyAreWithoutCallbacks) {
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  int completions = 0;
  TweenArgs move = Linear(1);
  move.x = 10;
  move.onComplete = [&] { ++completions; };
  TweenArgs scale = Linear(1);
  scale.y = 3;
  scale.onComplete = [&] { ++completions; };
  Tween::MoveTo(a, move);
  Tween::ScaleTo(a, scale);
  platform::TweenId bMove = Tween::MoveTo(b, move);
  platform::TweenId bScale = Tween::ScaleTo(b, scale);
  Run(0.5);
  Tween::Stop(a);
  Tween::Stop(bScale);
  EXPECT_FALSE(Tween::HasTweens(a));
  EXPECT_TRUE(Tween::HasTweens(b));
  EXPECT_FALSE(Tween::IsRunning(bScale));
  EXPECT_TRUE(Tween::IsRunning(bMove));
  // Long enough for all four tweens to have finished, so one that was merely paused would show up
  // in the values or in the completion count.
  Run(1.0);
  EXPECT_NEAR(a.transform().position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(a.transform().localScale().y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.transform().localScale().y, 2.0f, 1e-4f);
  EXPECT_EQ(b.transform().position().x, 10.0f);
  EXPECT_EQ(completions, 1);  // b's move only
  Tween::StopAll();
  EXPECT_EQ(Tween::Count(), 0);
}

// A MoveTo depends on the object it moves, a ValueTo on the owner it was given; losing either ends
// the tween without onComplete.
TEST_F(TweenTest, DestroyedTargetOrOwnerEndsSilently) {
  GameObject& target = GameObject::Create("target");
  GameObject& owner = GameObject::Create("owner");
  int calls = 0;
  TweenArgs a = Linear(1);
  a.x = 5;
  a.onUpdate = [&] { ++calls; };
  a.onComplete = [&] { ++calls; };
  Tween::MoveTo(target, a);
  Tween::ValueTo(owner, 0.0f, 1.0f, Linear(1), [&](float) { ++calls; });
  Run(0.25);
  GameObject::Destroy(target);
  GameObject::Destroy(owner);
  Frames(1);  // destruction happens at the end of this frame
  // Counted only after the frame that destroys the objects, because callbacks may still run during
  // that frame.
  int before = calls;
  Run(1.0);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(Tween::Count(), 0);
}

// Time spent inactive does not count. A quarter of the way gives x = 2, the 2 s pause changes
// nothing, and the remaining 0.75 s completes the move.
TEST_F(TweenTest, InactiveObjectsWait) {
  GameObject& o = GameObject::Create("o");
  TweenArgs a = Linear(1);
  a.x = 8;
  a.isLocal = true;
  Tween::MoveTo(o, a);
  Run(0.25);
  o.SetActive(false);
  Run(2.0);
  EXPECT_NEAR(o.transform().localPosition().x, 2.0f, 1e-5f);
  o.SetActive(true);
  Run(0.75);
  EXPECT_EQ(o.transform().localPosition().x, 8.0f);
}

// Callbacks change the set of tweens while the service is working through it, both by adding one
// and by stopping one.
TEST_F(TweenTest, CompletionCallbacksMayChainAndStopTweens) {
  GameObject& o = GameObject::Create("o");
  GameObject& other = GameObject::Create("other");
  Tween::MoveTo(other, TweenArgs::Vec({9, 9, 9}));
  std::vector<std::string> order;
  TweenArgs grow = Linear(0.5f);
  grow.x = grow.y = grow.z = 3.0f;
  grow.onComplete = [&] {
    order.push_back("grown");
    Tween::Stop(other);
    TweenArgs shrink = Linear(0.5f);
    shrink.x = shrink.y = shrink.z = 0.0f;
    shrink.onComplete = [&] { order.push_back("shrunk"); };
    Tween::ScaleTo(o, shrink);  // same kind as the tween that is completing
  };
  Tween::ScaleTo(o, grow);
  Run(0.5);
  EXPECT_EQ(order, std::vector<std::string>{"grown"});
  EXPECT_EQ(o.transform().localScale(), glm::vec3(3));
  EXPECT_FALSE(Tween::HasTweens(other));
  // One frame more than the 0.5 s shrink needs, which leaves room for it to begin on the frame
  // after the callback.
  Run(0.625);
  EXPECT_EQ(order, (std::vector<std::string>{"grown", "shrunk"}));
  EXPECT_EQ(o.transform().localScale(), glm::vec3(0));
}

// A replaced tween must not report completion, and the new one starts from the scale reached so
// far.
TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheOldOneUnlessIdentical) {
  GameObject& card = GameObject::Create("card");
  bool pressCompleted = false;
  TweenArgs press = Linear(0.4f);
  press.x = press.y = 0.8f;
  press.onComplete = [&] { pressCompleted = true; };
  Tween::ScaleTo(card, press);
  Run(0.25);
  TweenArgs release;  // released early
  release.x = release.y = 1.0f;
  release.time = 0.25f;
  Tween::ScaleTo(card, release);
  // Brings the total to 0.75 s, past the 0.4 s at which the press would have completed had it
  // survived.
  Run(0.5);
  EXPECT_FALSE(pressCompleted);
  EXPECT_EQ(card.transform().localScale(), glm::vec3(1));

  // Asking for the same floating motion every frame leaves the running one undisturbed.
  GameObject& god = GameObject::Create("god");
  TweenArgs fl = Linear(1);
  fl.y = 2;
  fl.loopType = LoopType::PingPong;
  // Twelve requests over 1.5 s. If an identical request replaced the running tween, the motion
  // would start afresh every frame; undisturbed, it is halfway back from 2, at y = 1.
  for (int i = 0; i < 12; ++i) {
    Tween::MoveBy(god, fl);
    Frames(1, kStep);
  }
  EXPECT_EQ(Tween::Count(), 1);  // the card's tweens are over; one float is left
  EXPECT_NEAR(god.transform().position().y, 1.0f, 1e-4f);  // 1.5 s: on the way back
}

// MoveBy adds its movement frame by frame instead of setting an absolute position, so the 5 units
// of y added midway survive. The 2 units along the object's own x come out as -2 in world z.
TEST_F(TweenTest, MoveByAddsToOtherMotionAlongTheObjectsOwnAxes) {
  GameObject& o = GameObject::Create("o");
  o.transform().SetLocalEulerAngles({0, 90, 0});  // own +x points along world -z
  TweenArgs a = Linear(1);
  a.x = 2;
  Tween::MoveBy(o, a);
  Run(0.5);
  o.transform().Translate({0, 5, 0}, true);  // someone else moves it meanwhile
  Run(0.5);
  glm::vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 5.0f, 1e-4f);
  EXPECT_NEAR(p.z, -2.0f, 1e-4f);
}

TEST_F(TweenTest, ShakeAndPunchMoveAboutAndEndOnTheStart) {
  GameObject& s = GameObject::Create("shaken");
  GameObject& p = GameObject::Create("punched");
  s.transform().SetLocalScale({1, 1, 1});
  TweenArgs shake;
  shake.y = 1.1f;
  Tween::ShakeScale(s, shake);
  TweenArgs punch;
  punch.x = punch.y = 0.5f;
  Tween::PunchScale(p, punch);
  float biggestOffset = 0, biggestPunch = 0;
  bool boundedByDecay = true;
  for (int i = 1; i <= 32; ++i) {
    Frames(1, 1.0 / 32);
    glm::vec3 sc = s.transform().localScale();
    EXPECT_EQ(sc.x, 1.0f);
    EXPECT_EQ(sc.z, 1.0f);
    float offset = std::abs(sc.y - 1);
    biggestOffset = std::max(biggestOffset, offset);
    // The shake may not exceed its amplitude scaled by the time left. The bound uses the previous
    // frame's progress, which makes it one frame lenient: at i = 17 it allows 1.1 * 0.5 = 0.55.
    if (offset > 1.1f * (1 - (i - 1) / 32.0f) + 1e-5f) boundedByDecay = false;
    biggestPunch = std::max(biggestPunch, p.transform().localScale().x - 1);
  }
  // The lower limits matter because an effect that never moved would pass the decay bound and the
  // checks on the final scale.
  EXPECT_GT(biggestOffset, 0.2f);
  EXPECT_TRUE(boundedByDecay);
  EXPECT_GT(biggestPunch, 0.2f);
  EXPECT_EQ(s.transform().localScale(), glm::vec3(1));
  EXPECT_EQ(p.transform().localScale(), glm::vec3(1));
  EXPECT_EQ(Tween::Count(), 0);
}

// For vectors, speed is measured along the straight distance: (6, 8) is 10 units away, so at 5 per
// second it takes 2 s and x is 1.5 after a quarter of that.
TEST_F(TweenTest, VectorAndColourValuesAndSpeed) {
  GameObject& owner = GameObject::Create("owner");
  glm::vec4 colour(0);
  Tween::ValueTo(owner, glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 1), Linear(1), [&](glm::vec4 c) { colour = c; });
  glm::vec2 v2(0);
  TweenArgs bySpeed;
  bySpeed.easeType = "linear";
  bySpeed.speed = 5;  // 10 units away: 2 s
  Tween::ValueTo(owner, glm::vec2(0, 0), glm::vec2(6, 8), bySpeed, [&](glm::vec2 v) { v2 = v; });
  Run(0.5);
  EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
  EXPECT_NEAR(v2.x, 1.5f, 1e-5f);
  Run(1.5);
  EXPECT_EQ(colour, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(v2, glm::vec2(6, 8));
}

TEST_F(TweenTest, ServiceComesBackAfterEngineShutdown) {
  GameObject& before = GameObject::Create("before");
  Tween::MoveTo(before, TweenArgs::Vec({1, 1, 1}));
  EXPECT_EQ(Tween::Count(), 1);
  // The reference to the first object must not be used from here on. No set-up call follows:
  // creating an object and starting a tween has to be enough to bring the service back.
  platform::Engine::Shutdown();
  EXPECT_EQ(Tween::Count(), 0);  // the old run's tweens are gone with its objects
  GameObject& after = GameObject::Create("after");
  TweenArgs a = Linear(0.5f);
  a.x = 3;
  Tween::MoveTo(after, a);
  Run(0.5);
  EXPECT_EQ(after.transform().position().x, 3.0f);
}

TEST_F(TweenTest, NamedPathsAreFoundInTheScene) {
  GameObject& holder = GameObject::Create("paths");
  auto& path = holder.AddComponent<platform::TweenPath>();
  path.pathName = "Path1";
  path.nodes = {{0, 0, 0}, {1, 2, 3}};
  // An inactive holder must still be found, since a path is only data and its object need not run.
  holder.SetActive(false);
  ASSERT_NE(platform::TweenPath::Find("Path1"), nullptr);
  EXPECT_EQ(platform::TweenPath::Find("Path1")->back(), glm::vec3(1, 2, 3));
  EXPECT_EQ(platform::TweenPath::Find("Path2"), nullptr);
}

}  // namespace
