// Pointer, fingers, keys, wheel and text as the frame loop applies injected events.
#include "input_fixture.h"

using namespace platform;

namespace {

// Injects raw events and checks the per-frame state that the input layer derives from them. Events
// queue up until a frame runs, which applies them in order; one that would hide an earlier press
// is held for the next frame with everything behind it. Down and up are true for one frame, while
// held state lasts until the release.
class InputStateTest : public inputtest::InputTest {};

TEST_F(InputStateTest, PressAndReleaseBeforeOneFrameStillGiveOneFrameEach) {
  Input::InjectPointerDown(0, {10, 20});
  // Applying this together with the press would make the tap invisible, so it waits one frame. The
  // position waits too: (10, 20) first, then (12, 22).
  Input::InjectPointerUp(0, {12, 22});
  Frame();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 20));
  Frame();
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(12, 22));
  Frame();
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputStateTest, EventsAfterADeferredOneKeepTheirOrder) {
  // Down, up, then a key: the key must not overtake the release.
  Input::InjectPointerDown(0, {1, 1});
  Input::InjectPointerUp(0, {1, 1});
  Input::InjectKey("escape", true);
  Frame();
  EXPECT_TRUE(Input::pointerDown());
  // The key is held back although it has no conflict itself, because it was queued behind the
  // deferred release.
  EXPECT_FALSE(Input::backPressed());
  Frame();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_TRUE(Input::backPressed());
  EXPECT_TRUE(Input::GetKey("escape"));
  Frame();
  // The back press is true only in the frame the key goes down, while GetKey stays true until the
  // release.
  EXPECT_FALSE(Input::backPressed());
  EXPECT_TRUE(Input::GetKey("escape"));
  Input::InjectKey("escape", false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp("escape"));
  EXPECT_FALSE(Input::GetKey("escape"));
}

TEST_F(InputStateTest, KeyRepeatIsNotASecondPress) {
  Input::InjectKey("a", true);
  // A second key down without a release between them is a repeat. It must neither count as a new
  // press nor defer the events behind it, so "b" still arrives in this frame.
  Input::InjectKey("a", true);
  Input::InjectKey("b", true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("a"));
  EXPECT_TRUE(Input::GetKeyDown("b"));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown("a"));
  EXPECT_TRUE(Input::GetKey("a"));
  EXPECT_FALSE(Input::GetKey("unknown"));
}

TEST_F(InputStateTest, TouchesListFingersInPressOrderWithPhases) {
  Input::InjectPointerDown(3, {100, 100});
  Frame();
  Input::InjectPointerDown(1, {200, 200});
  Input::InjectPointerMove(3, {110, 100});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Finger 3 comes before finger 1 because it was pressed first; the ids do not decide the order.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 0));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(Input::pointerHeld());  // finger 0 is not down

  Input::InjectPointerUp(3, {110, 100});
  Frame();
  // A lifted finger stays listed for one frame so that its Ended phase can be seen. It is dropped
  // in the next, and finger 1 moves up to index 0.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads as an empty touch
}

TEST_F(InputStateTest, HoverMovesThePointerWithoutATouch) {
  Input::InjectPointerMove(0, {40, 50});
  Frame();
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(40, 50));
  // Moving a pointer that is not pressed updates its position but creates no touch entry.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputStateTest, WheelAndTextAccumulateForOneFrameCompositionStays) {
  Input::InjectWheel(1);
  Input::InjectWheel(0.5f);
  Input::InjectText("ね");
  Input::InjectText("こ");
  Input::InjectComposition("にゃ");
  Frame();
  // Wheel steps within one frame are summed, 1 + 0.5, and typed text is joined in order. Both
  // start afresh with the next frame.
  EXPECT_FLOAT_EQ(Input::wheelDelta(), 1.5f);
  EXPECT_EQ(Input::textTyped(), "ねこ");
  EXPECT_EQ(Input::composition(), "にゃ");
  Frame();
  EXPECT_FLOAT_EQ(Input::wheelDelta(), 0);
  EXPECT_EQ(Input::textTyped(), "");
  // Composition is a state rather than an event, so it stays until another one is injected.
  EXPECT_EQ(Input::composition(), "にゃ");
  Input::InjectComposition("");
  Frame();
  EXPECT_EQ(Input::composition(), "");
}

TEST_F(InputStateTest, InstallTwiceKeepsOneHook) {
  // The fixture's setup has already installed the hook, so this is the second call.
  Input::Install();
  Input::InjectPointerDown(0, {1, 1});
  Input::InjectPointerUp(0, {1, 1});
  Frame();  // with two hooks the second BeginFrame would already apply the release
  EXPECT_TRUE(Input::pointerHeld());
}

}  // namespace
