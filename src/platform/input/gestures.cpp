// Gesture recognizer over Input's fingers, right button and wheel.
// After a second finger has touched, no one-finger drag starts until every finger has
// lifted: lifting one finger of a pinch must not turn into a sudden camera swing.
#include "platform/input/gestures.h"

#include <vector>

#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace platform {
namespace {

// Turns the touches, right button and wheel that Input holds for this frame into drag and pinch
// states that callers poll. Each update first clears the one-frame values and any gesture that
// ended last frame, then feeds the held fingers to the one-finger and the multi-finger logic.
// Update must run once per frame after Input::BeginFrame, or began, ended and the deltas no longer
// match the frame.
struct State {
  DragGesture one;
  DragGesture multi;
  PinchGesture pinch;
  float threshold = Gestures::kDefaultDragThreshold;

  int candidateFinger = -1;  // finger that may become a one-finger drag
  glm::vec2 candidateStart{0};
  bool multiTouchSinceAllUp = false;

  int pairA = -1, pairB = -1;  // the two fingers of the multi-finger gestures
  // True while the right button, not a finger pair, drives the multi drag.
  bool secondaryDragging = false;
  // Last frame's centre or right-button position; both sources share it, so each sets it anew when
  // it takes over.
  glm::vec2 lastCentre{0};
  float lastDistance = 0;
};

State& S() {
  static State state;
  return state;
}

// An ended gesture is wiped one update later, so ended stays readable for a frame. A running one
// keeps its totalDelta and loses only its one-frame values.
void FinishFrame(DragGesture& g) {
  if (g.ended) g = DragGesture{};
  g.began = false;
  g.delta = g.scaledDelta = glm::vec2(0);
}

// Leaves active set; FinishFrame clears the gesture on the next update.
void End(DragGesture& g) {
  g.ended = true;
  g.delta = g.scaledDelta = glm::vec2(0);
}

// A lone finger is first a candidate and becomes a drag once it has moved far enough. A second
// finger or the right button ends the drag or drops the candidate.
void UpdateOneFinger(State& s, const std::vector<Touch>& held) {
  DragGesture& g = s.one;
  float factor = Gestures::dpiFactor();
  bool single = held.size() == 1 && !Input::secondaryHeld() && !s.multiTouchSinceAllUp;
  if (g.active) {
    if (!single || held[0].fingerId != s.candidateFinger) {
      End(g);
      s.candidateFinger = -1;
      return;
    }
    g.position = held[0].position;
    g.delta = held[0].deltaPosition;
    g.scaledDelta = g.delta / factor;
    g.totalDelta = g.position - g.startPosition;
    return;
  }
  if (!single) {
    s.candidateFinger = -1;
    return;
  }
  const Touch& t = held[0];
  if (s.candidateFinger != t.fingerId) {
    s.candidateFinger = t.fingerId;
    // A finger first seen after its press frame is measured from where it stood at the start of
    // this frame.
    s.candidateStart = t.phase == TouchPhase::Began ? t.position : t.position - t.deltaPosition;
  }
  // The threshold scales with density: 8 at 192 dpi (factor 2) needs 16 pixels.
  if (glm::length(t.position - s.candidateStart) < s.threshold * factor) return;
  g.active = g.began = true;
  g.startPosition = s.candidateStart;
  g.position = t.position;
  // Only this frame's movement. Going from x = 100 to 105 to 110 at factor 1 begins the drag at
  // 110 with delta 5 and totalDelta 10.
  g.delta = t.deltaPosition;
  g.scaledDelta = g.delta / factor;
  g.totalDelta = g.position - g.startPosition;
}

void UpdateMulti(State& s, const std::vector<Touch>& held) {
  DragGesture& g = s.multi;
  PinchGesture& p = s.pinch;
  float factor = Gestures::dpiFactor();
  bool wheelPinch = false;

  if (held.size() >= 2) {
    const Touch& a = held[0];
    const Touch& b = held[1];
    glm::vec2 centre = (a.position + b.position) * 0.5f;
    float distance = glm::length(a.position - b.position);
    // Held fingers come in press order, so the pair changes only when one of the first two lifts.
    bool samePair = a.fingerId == s.pairA && b.fingerId == s.pairB;
    s.pairA = a.fingerId;
    s.pairB = b.fingerId;
    s.secondaryDragging = false;
    if (!g.active || !samePair) {
      // A new pair: measure from here, so swapping fingers does not jump.
      if (!g.active) {
        g.active = g.began = true;
        g.startPosition = centre;
      }
      g.delta = glm::vec2(0);
      s.lastCentre = centre;
    } else {
      g.delta = centre - s.lastCentre;
    }
    g.position = centre;
    g.scaledDelta = g.delta / factor;
    g.totalDelta = centre - g.startPosition;
    s.lastCentre = centre;

    if (!p.active || p.fromWheel || !samePair) {
      if (!p.active || p.fromWheel) {
        p = PinchGesture{};
        p.active = p.began = true;
      }
      p.delta = 0;
      p.scale = 1;
    } else {
      p.delta = distance - s.lastDistance;
      // From 100 to 120 pixels gives delta 20 and scale 1.2. Fingers that were on the same point
      // give 1 instead of a division by zero.
      p.scale = s.lastDistance > 0 ? distance / s.lastDistance : 1;
    }
    p.center = centre;
    p.scaledDelta = p.delta / factor;
    s.lastDistance = distance;
  } else {
    s.pairA = s.pairB = -1;
    // No threshold here: the drag begins in the frame the button is pressed, with zero delta. A
    // held finger ends it.
    if (Input::secondaryHeld() && held.empty()) {
      glm::vec2 pos = Input::secondaryPosition();
      if (!s.secondaryDragging || !g.active) {
        g = DragGesture{};
        g.active = g.began = true;
        g.startPosition = pos;
        s.lastCentre = pos;
      }
      s.secondaryDragging = true;
      g.delta = pos - s.lastCentre;
      g.position = pos;
      g.scaledDelta = g.delta / factor;
      g.totalDelta = pos - g.startPosition;
      s.lastCentre = pos;
    } else if (g.active) {
      s.secondaryDragging = false;
      End(g);
    }
    if (p.active && !p.fromWheel) {
      p.ended = true;
      p.delta = p.scaledDelta = 0;
      p.scale = 1;
    }
    float wheel = Input::wheelDelta();
    if (wheel != 0 && !p.active) wheelPinch = true;
    if (wheelPinch) {
      p = PinchGesture{};
      // A wheel step is a whole pinch in one frame, so began and ended are both set.
      p.active = p.began = p.ended = p.fromWheel = true;
      p.center = Input::pointerPosition();
      p.scaledDelta = wheel * Gestures::kWheelPinchPixels;
      // Derived the other way round from a finger pinch: one step at factor 2 gives scaledDelta 40
      // and delta 80.
      p.delta = p.scaledDelta * factor;
      // The lower limit keeps scale positive: a wheel value of -10 would give 0.
      p.scale = std::max(0.1f, 1 + wheel / 10);
    }
  }
}

}  // namespace

const DragGesture& Gestures::oneFingerDrag() { return S().one; }
const DragGesture& Gestures::multiFingerDrag() { return S().multi; }
const PinchGesture& Gestures::pinch() { return S().pinch; }

float Gestures::dpiFactor() { return Screen::dpi() / kReferenceDpi; }
// Negative values become 0, and then a drag begins on the first frame of a press.
void Gestures::SetDragThreshold(float referencePixels) { S().threshold = referencePixels < 0 ? 0 : referencePixels; }
float Gestures::dragThreshold() { return S().threshold; }

void Gestures::Update() {
  State& s = S();
  FinishFrame(s.one);
  FinishFrame(s.multi);
  if (s.pinch.ended) s.pinch = PinchGesture{};
  s.pinch.began = false;
  s.pinch.delta = s.pinch.scaledDelta = 0;
  s.pinch.scale = 1;

  std::vector<Touch> held;
  for (const Touch& t : Input::touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) held.push_back(t);
  if (held.size() >= 2) s.multiTouchSinceAllUp = true;

  UpdateOneFinger(s, held);
  UpdateMulti(s, held);

  // Cleared only after both updates and only with nothing held, so the finger left over from a
  // pinch can not start a drag.
  if (held.empty()) s.multiTouchSinceAllUp = false;
}

// The threshold is a setting, not gesture state, so it survives.
void Gestures::Reset() {
  float threshold = S().threshold;
  S() = State{};
  S().threshold = threshold;
}

}  // namespace platform
