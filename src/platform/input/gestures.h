// Gesture recognizer: one-finger drag, multi-finger drag and pinch, read from Input
// once per frame (Input::Install runs Gestures::Update right after Input::BeginFrame).
//
// Units are screen pixels. Screens differ in density, so each gesture also gives its
// values divided by dpiFactor() (Screen::dpi() / 96): the same hand movement then reads
// the same on a phone and on a desktop monitor.
//  - One-finger drag: exactly one finger (or the left mouse button) held and moved
//    further than the drag threshold from where it went down. It ends when the finger
//    lifts or a second finger arrives.
//  - Multi-finger drag: two or more fingers held (their first two, centre point), or the
//    right mouse button held and moved.
//  - Pinch: the distance between the first two fingers, or the mouse wheel (one step
//    reads as kWheelPinchPixels of spreading, times dpiFactor()). Positive spreads
//    (zoom in).
// Main thread only.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct DragGesture {
  bool active = false;  // in progress this frame (including the frames it began and ended)
  bool began = false;   // first frame
  bool ended = false;   // last frame (the finger lifted; delta is zero)
  glm::vec2 startPosition{0};  // where the finger(s) went down
  glm::vec2 position{0};       // current point (centre of two fingers)
  glm::vec2 delta{0};          // pixels moved this frame
  glm::vec2 totalDelta{0};     // pixels moved since the gesture began
  glm::vec2 scaledDelta{0};    // delta / dpiFactor()
};

struct PinchGesture {
  bool active = false;
  bool began = false;
  bool ended = false;
  bool fromWheel = false;
  glm::vec2 center{0};       // pixels; the pointer position for the wheel
  float delta = 0;           // change of the finger distance this frame, pixels
  float scaledDelta = 0;     // delta / dpiFactor()
  float scale = 1;           // distance now / distance last frame (1 + a wheel step / 10)
};

class Gestures {
 public:
  static constexpr float kReferenceDpi = 96;
  static constexpr float kWheelPinchPixels = 40;
  // Movement (pixels at the reference density) before a one-finger press becomes a drag.
  static constexpr float kDefaultDragThreshold = 8;

  static const DragGesture& oneFingerDrag();
  static const DragGesture& multiFingerDrag();
  static const PinchGesture& pinch();

  static float dpiFactor();
  static void SetDragThreshold(float referencePixels);
  static float dragThreshold();

  // Reads this frame's Input; Input::Install's hook calls it.
  static void Update();
  static void Reset();
};

}  // namespace platform
