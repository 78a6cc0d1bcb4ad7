// Serial tweens: each link starts when the one before completes; the shared counter
// component goes once every chain's last link has started.
#include "common/game_fixture.h"

#include "services/tween_extension.h"

namespace shelltest {
namespace {

using nimlet::TweenExtension;
using nimlet::TweenStep;
using platform::Tween;
using platform::TweenArgs;

// Adds nothing to ShellTest. The tests create bare objects and let time pass, without loading a
// game scene.
class SerialTweenTest : public ShellTest {};

// Makes one link of a chain. Linear easing keeps progress proportional to time, and onComplete is
// the caller's own callback, which SerialPlay has to run as well as starting the next link.
TweenStep Step(platform::TweenFunction op, glm::vec3 to, float time, std::function<void()> onComplete = {}) {
  TweenStep s{op, TweenArgs::Vec(to)};
  s.args.time = time;
  s.args.easeType = "linear";
  s.args.onComplete = std::move(onComplete);
  return s;
}

TEST_F(SerialTweenTest, SecondStartsWhenTheFirstCompletes) {
  platform::GameObject& o = platform::GameObject::Create("coinCount");
  // -1 stands for "has not happened", as a frame count is not negative. The callbacks hold these
  // locals by reference, so they must finish before the test returns.
  int64_t firstDone = -1;
  int64_t secondStarted = -1;
  TweenStep grow = Step(&Tween::ScaleTo, glm::vec3(2), 0.5f, [&] { firstDone = platform::Time::frameCount(); });
  TweenStep move = Step(&Tween::MoveTo, {0, 3, 0}, 0.5f);
  move.args.onStart = [&] { secondStarted = platform::Time::frameCount(); };
  TweenExtension::SerialPlay(o, {grow, move});
  ASSERT_NE(o.GetComponent<TweenExtension>(), nullptr);
  // waitCount holds the links that have not started yet. The first step starts at once, so a chain
  // of two counts 1.
  EXPECT_EQ(o.GetComponent<TweenExtension>()->waitCount, 1);

  Seconds(0.25);
  EXPECT_EQ(o.transform().position().y, 0.0f) << "the move waits";
  // The total is now 0.55 seconds: the scale ended at 0.5 and the move has just begun, which takes
  // the count to 0 and removes the component while the move is still running.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 2.0f);
  EXPECT_GE(firstDone, 0) << "the step's own completion still runs";
  EXPECT_EQ(o.GetComponent<TweenExtension>(), nullptr) << "gone after the last link started";
  Seconds(0.6);
  EXPECT_FLOAT_EQ(o.transform().position().y, 3.0f);
  EXPECT_GE(secondStarted, firstDone);
  // The next link may start in the frame where the last one completes or in the one after it. A
  // longer gap would show as a pause between the two.
  EXPECT_LE(secondStarted, firstDone + 1);
}

TEST_F(SerialTweenTest, ThreeStepsInOrder) {
  platform::GameObject& o = platform::GameObject::Create("found");
  std::vector<int> order;
  TweenExtension::SerialPlay(o, {Step(&Tween::ScaleTo, glm::vec3(2), 0.2f, [&] { order.push_back(0); }),
                                 Step(&Tween::ScaleTo, glm::vec3(1), 0.2f, [&] { order.push_back(1); }),
                                 Step(&Tween::ScaleTo, glm::vec3(0), 0.2f, [&] { order.push_back(2); })});
  // Three steps of 0.2 seconds need 0.6, so one second leaves room for a frame lost at each link.
  Seconds(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.0f);
  EXPECT_EQ(o.GetComponent<TweenExtension>(), nullptr);
}

TEST_F(SerialTweenTest, SingleStepKeepsItsComponent) {
  platform::GameObject& o = platform::GameObject::Create("hand");
  TweenExtension::SerialPlay(o, {Step(&Tween::MoveTo, {1, 0, 0}, 0.2f)});
  Seconds(0.5);
  EXPECT_FLOAT_EQ(o.transform().position().x, 1.0f);
  ASSERT_NE(o.GetComponent<TweenExtension>(), nullptr);
  // With one step there is no later link whose start could count down and remove the component, so
  // it stays on the object with a count of 0.
  EXPECT_EQ(o.GetComponent<TweenExtension>()->waitCount, 0);
}

TEST_F(SerialTweenTest, TwoChainsShareOneCounter) {
  platform::GameObject& o = platform::GameObject::Create("heart");
  TweenExtension::SerialPlay(o, {Step(&Tween::ScaleTo, glm::vec3(2), 0.2f), Step(&Tween::ScaleTo, glm::vec3(1), 0.2f)});
  TweenExtension::SerialPlay(o, {Step(&Tween::MoveTo, {0, 1, 0}, 0.5f), Step(&Tween::MoveTo, {0, 2, 0}, 0.2f)});
  // This pointer is good only until time moves on, since the component removes itself when the
  // count reaches 0. The later checks therefore look it up again.
  auto* ext = o.GetComponent<TweenExtension>();
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->waitCount, 2);
  EXPECT_EQ(o.GetComponents<TweenExtension>().size(), 1u);
  // The second links start at 0.2 and 0.5 seconds. At 0.3 one is still waiting, and at 0.65
  // neither is, so the shared component must outlive the first chain and go only with the second.
  Seconds(0.3);  // the first chain's link started, the second's not yet
  ASSERT_NE(o.GetComponent<TweenExtension>(), nullptr);
  EXPECT_EQ(o.GetComponent<TweenExtension>()->waitCount, 1);
  Seconds(0.35);
  EXPECT_EQ(o.GetComponent<TweenExtension>(), nullptr);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(o.transform().position().y, 2.0f);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.0f);
}

TEST_F(SerialTweenTest, TargetDestroyedMidChainEndsQuietly) {
  platform::GameObject& o = platform::GameObject::Create("balloon");
  TweenExtension::SerialPlay(o, {Step(&Tween::ScaleTo, glm::vec3(2), 0.3f), Step(&Tween::ScaleTo, glm::vec3(0), 0.3f)});
  Frames(3);
  // Three frames in, the first step is still running. Its tween has to end with the object, and
  // the waiting link must not start on a target that is gone.
  platform::GameObject::Destroy(o);
  Seconds(1);
  EXPECT_EQ(Tween::Count(), 0);
}

}  // namespace
}  // namespace shelltest
