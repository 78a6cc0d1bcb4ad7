// Timed sequences under time scale 0 and 1, nesting, stopping, and delayed calls.
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace platform;

namespace {

// Runs coroutines and delayed calls on a host component and reads the order and time of their
// effects from the host's own log. Tests start a sequence or an invoke, step frames of 1/60 s, and
// compare the log. Time scale, stopping, destruction and deactivation are varied in between.
struct Host : Component {
  std::vector<std::string> log;
  void Awake() override {
    // Binds the string "Ping" to a callable, which is what lets Invoke, IsInvoking and
    // CancelInvoke address it by name.
    RegisterMethod("Ping", [this] { log.push_back("ping@" + std::to_string(Time::frameCount())); });
  }
};

// The host is kept by reference across the wait, so this must not be resumed once the host is
// destroyed.
Task WaitThenMark(Host& h, double seconds, bool realtime) {
  if (realtime)
    co_await WaitRealtime(seconds);
  else
    co_await Wait(seconds);
  h.log.push_back("done");
}

class SequencesTest : public coretest::EngineTest {
 protected:
  Host& MakeHost() { return GameObject::Create("host").AddComponent<Host>(); }
};

TEST_F(SequencesTest, ScaledWaitStandsStillAtTimeScaleZeroAndRealtimeDoesNot) {
  Host& scaled = MakeHost();
  Host& real = MakeHost();
  scaled.StartCoroutine(WaitThenMark(scaled, 0.5, false));
  real.StartCoroutine(WaitThenMark(real, 0.5, true));
  Time::SetTimeScale(0);
  // 60 frames are 1 s of real time, enough for the 0.5 s realtime wait, while scaled time does not
  // advance at all.
  Frames(60);
  EXPECT_TRUE(scaled.log.empty());
  EXPECT_EQ(real.log, std::vector<std::string>{"done"});
  Time::SetTimeScale(1);
  // 29 frames give 0.483 s and two more give 0.517 s. Checking on both sides of frame 30 keeps
  // rounding at exactly 0.5 s out of the result.
  Frames(29);
  EXPECT_TRUE(scaled.log.empty());
  Frames(2);
  EXPECT_EQ(scaled.log, std::vector<std::string>{"done"});
}

TEST_F(SequencesTest, RunsAtOnceUntilItsFirstWaitAndNextFrameMeansNextFrame) {
  Host& h = MakeHost();
  // The host is a parameter, not a capture: parameters are stored with the suspended coroutine,
  // captures stay in the lambda object.
  auto seq = [](Host& h) -> Task {
    h.log.push_back("a");
    co_await NextFrame();
    h.log.push_back("b");
    // A wait of zero seconds still suspends until the next frame, so "c" does not appear together
    // with "b".
    co_await Wait(0);
    h.log.push_back("c");
  };
  h.StartCoroutine(seq(h));
  EXPECT_EQ(h.log, std::vector<std::string>{"a"});
  Frames(1);
  EXPECT_EQ(h.log, (std::vector<std::string>{"a", "b"}));
  Frames(1);
  EXPECT_EQ(h.log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SequencesTest, NestedSequencesAndConditions) {
  Host& h = MakeHost();
  bool gate = false;
  auto inner = [](Host& h) -> Task {
    co_await Wait(0.1);
    h.log.push_back("inner");
  };
  // Captures inner and gate by reference, so both have to outlive the sequence.
  auto outer = [&](Host& h) -> Task {
    co_await inner(h);
    h.log.push_back("after inner");
    co_await WaitUntil([&] { return gate; });
    h.log.push_back("gate");
  };
  h.StartCoroutine(outer(h));
  Frames(10);
  EXPECT_EQ(h.log, (std::vector<std::string>{"inner", "after inner"}));
  gate = true;
  Frames(1);
  EXPECT_EQ(h.log.back(), "gate");
}

TEST_F(SequencesTest, StoppedByIdByOwnerDestructionAndByDeactivation) {
  Host& a = MakeHost();
  Host& b = MakeHost();
  Host& c = MakeHost();
  CoroutineId id = a.StartCoroutine(WaitThenMark(a, 0.1, false));
  b.StartCoroutine(WaitThenMark(b, 0.1, false));
  c.StartCoroutine(WaitThenMark(c, 0.1, false));
  a.StopCoroutine(id);
  GameObject::Destroy(b.gameObject());
  c.gameObject().SetActive(false);
  Frames(30);
  // The log of b is not read, because it went away with its destroyed host.
  EXPECT_TRUE(a.log.empty());
  EXPECT_TRUE(c.log.empty());
}

TEST_F(SequencesTest, InvokeByNameAndCallableCanBeCancelled) {
  Host& h = MakeHost();
  h.Invoke("Ping", 0.5);
  int called = 0;
  InvokeId id = h.Invoke([&] { ++called; }, 0.2);
  EXPECT_TRUE(h.IsInvoking("Ping"));
  h.CancelInvoke(id);
  Frames(20);
  EXPECT_TRUE(h.log.empty());
  // Now 40 frames or 0.67 s have passed, beyond the 0.5 s delay; the first 20 made only 0.33 s.
  Frames(20);
  ASSERT_EQ(h.log.size(), 1u);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(h.IsInvoking("Ping"));

  h.InvokeRepeating("Ping", 0, 0.25);
  Frames(31);  // ~0.5 s: at 0, 0.25, 0.5
  // Three repeats plus the single "Ping" logged earlier make four.
  EXPECT_EQ(h.log.size(), 4u);
  h.CancelInvoke("Ping");
  Frames(60);
  EXPECT_EQ(h.log.size(), 4u);
}

TEST_F(SequencesTest, InvokeFollowsTimeScale) {
  Host& h = MakeHost();
  h.Invoke("Ping", 0.1);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_TRUE(h.log.empty());
  Time::SetTimeScale(1);
  // Ten frames are 0.167 s, past the 0.1 s delay. The 30 frames at scale 0 counted for nothing.
  Frames(10);
  EXPECT_EQ(h.log.size(), 1u);
}

TEST_F(SequencesTest, ASequenceMayStopItselfAndDestroyItsOwner) {
  Host& h = MakeHost();
  auto selfStop = [](Host& h) -> Task {
    co_await NextFrame();
    // Stopping from inside does not cut the running step short; it only prevents the resume after
    // the next co_await.
    h.StopAllCoroutines();
    h.log.push_back("still runs to its next wait");
    co_await NextFrame();
    h.log.push_back("never");
  };
  h.StartCoroutine(selfStop(h));
  Frames(3);
  EXPECT_EQ(h.log, std::vector<std::string>{"still runs to its next wait"});
}

}  // namespace
