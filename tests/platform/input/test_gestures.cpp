// Gesture recognition from scripted input through the frame loop.
#include "input_fixture.h"

using namespace platform;

namespace {

// Feeds scripted pointer, mouse and wheel events into the input layer and checks the gestures
// recognised from them after each frame. Injected events take effect when a frame runs, so every
// step is inject, Frame, then check. Began and ended each mark a single frame, and deltas are
// measured from the previous frame.
class GestureTest : public inputtest::InputTest {};

TEST_F(GestureTest, OneFingerDragStartsPastTheThresholdAndEndsOnRelease) {
  Input::InjectPointerDown(0, {100, 100});
  Frame();
  Input::InjectPointerMove(0, {105, 100});  // under 8 px: still a tap
  Frame();
  EXPECT_FALSE(Gestures::oneFingerDrag().active);

  Input::InjectPointerMove(0, {112, 100});
  Frame();
  // Holds a reference, not a copy, so the later checks through g read the state as each following
  // frame updates it.
  const DragGesture& g = Gestures::oneFingerDrag();
  EXPECT_TRUE(g.active);
  EXPECT_TRUE(g.began);
  EXPECT_EQ(g.startPosition, glm::vec2(100, 100));
  // The delta counts from the previous frame's position, 112 - 105 = 7, although the drag was not
  // active then. The total counts from the press, 112 - 100 = 12.
  EXPECT_EQ(g.delta, glm::vec2(7, 0));
  EXPECT_EQ(g.totalDelta, glm::vec2(12, 0));

  Input::InjectPointerMove(0, {112, 130});
  Frame();
  EXPECT_FALSE(g.began);
  EXPECT_EQ(g.delta, glm::vec2(0, 30));
  Frame();
  EXPECT_TRUE(g.active);
  EXPECT_EQ(g.delta, glm::vec2(0));  // held still

  Input::InjectPointerUp(0, {112, 130});
  Frame();
  // The release gets a frame of its own with ended set and no movement; active drops one frame
  // later.
  EXPECT_TRUE(g.ended);
  EXPECT_EQ(g.delta, glm::vec2(0));
  Frame();
  EXPECT_FALSE(g.active);
  EXPECT_FALSE(Gestures::multiFingerDrag().active);
}

TEST_F(GestureTest, DpiFactorScalesTheThresholdAndTheScaledDelta) {
  // 192 dpi against the base of 96 gives a factor of 2, which raises the 8 px threshold to 16.
  Screen::SetDpi(192);
  Input::InjectPointerDown(0, {0, 0});
  Frame();
  Input::InjectPointerMove(0, {12, 0});  // past 8 px but not past 16
  Frame();
  EXPECT_FALSE(Gestures::oneFingerDrag().active);
  Input::InjectPointerMove(0, {32, 0});
  Frame();
  ASSERT_TRUE(Gestures::oneFingerDrag().active);
  EXPECT_EQ(Gestures::oneFingerDrag().delta, glm::vec2(20, 0));
  // The raw step is 32 - 12 = 20 px; divided by the factor 2 it is 10.
  EXPECT_EQ(Gestures::oneFingerDrag().scaledDelta, glm::vec2(10, 0));
}

TEST_F(GestureTest, TwoFingersDragTheirCentreAndPinchTheirDistance) {
  Input::InjectPointerDown(0, {100, 100});
  Input::InjectPointerDown(1, {200, 100});
  Frame();
  // Two fingers begin both gestures on the press itself, with no distance to cross first.
  EXPECT_TRUE(Gestures::multiFingerDrag().began);
  EXPECT_TRUE(Gestures::pinch().began);
  EXPECT_FALSE(Gestures::oneFingerDrag().active);

  Input::InjectPointerMove(0, {90, 110});
  Input::InjectPointerMove(1, {230, 110});  // centre +10,+10; distance 100 -> 140
  Frame();
  EXPECT_EQ(Gestures::multiFingerDrag().delta, glm::vec2(10, 10));
  EXPECT_FLOAT_EQ(Gestures::pinch().delta, 40);
  // Scale is the ratio of the new finger distance to the previous one, 140 / 100.
  EXPECT_FLOAT_EQ(Gestures::pinch().scale, 1.4f);
  EXPECT_FALSE(Gestures::pinch().fromWheel);

  // Lifting one finger ends both; the remaining finger does not start a drag.
  Input::InjectPointerUp(1, {230, 110});
  Frame();
  EXPECT_TRUE(Gestures::multiFingerDrag().ended);
  EXPECT_TRUE(Gestures::pinch().ended);
  Input::InjectPointerMove(0, {10, 110});
  Frame();
  EXPECT_FALSE(Gestures::oneFingerDrag().active);
  EXPECT_FALSE(Gestures::multiFingerDrag().active);

  // Once every finger is up, a fresh press drags again.
  Input::InjectPointerUp(0, {10, 110});
  Frame();
  Input::InjectPointerDown(0, {10, 110});
  Frame();
  Input::InjectPointerMove(0, {40, 110});
  Frame();
  EXPECT_TRUE(Gestures::oneFingerDrag().active);
}

TEST_F(GestureTest, RightMouseDragIsAMultiFingerDrag) {
  Input::InjectSecondary(true, {300, 300});
  Frame();
  // Like two fingers, the secondary button starts the drag at once, without a threshold.
  EXPECT_TRUE(Gestures::multiFingerDrag().began);
  Input::InjectSecondary(true, {320, 290});
  Frame();
  EXPECT_EQ(Gestures::multiFingerDrag().delta, glm::vec2(20, -10));
  EXPECT_FALSE(Gestures::oneFingerDrag().active);
  Input::InjectSecondary(false, {320, 290});
  Frame();
  EXPECT_TRUE(Gestures::multiFingerDrag().ended);
  Frame();
  EXPECT_FALSE(Gestures::multiFingerDrag().active);
}

TEST_F(GestureTest, WheelIsAOneFramePinch) {
  // 144 / 96 gives a factor of 1.5. The wheel's size is fixed in scaled pixels, so here the raw
  // delta is the one multiplied by it.
  Screen::SetDpi(144);
  // The wheel event carries no position, so the pinch centre comes from the last pointer position.
  Input::InjectPointerMove(0, {50, 60});
  Input::InjectWheel(-2);
  Frame();
  const PinchGesture& p = Gestures::pinch();
  EXPECT_TRUE(p.active);
  EXPECT_TRUE(p.fromWheel);
  EXPECT_FLOAT_EQ(p.scaledDelta, -2 * Gestures::kWheelPinchPixels);
  EXPECT_FLOAT_EQ(p.delta, -2 * Gestures::kWheelPinchPixels * 1.5f);
  // Negative wheel movement shrinks, so the scale falls below 1.
  EXPECT_LT(p.scale, 1);
  EXPECT_EQ(p.center, glm::vec2(50, 60));
  Frame();
  EXPECT_FALSE(p.active);
}

}  // namespace
