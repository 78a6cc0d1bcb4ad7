// Input state for one frame: the pointer (left mouse button or the first finger), all
// fingers, keys, the mouse wheel and text entry. Positions are screen pixels from the
// top left (see core/screen.h for the canvas mapping).
//
// Backends and the script runner inject events between frames; BeginFrame(), called
// by the frame loop's Input stage, applies them so that "down this frame" and "up this
// frame" hold for exactly one frame. A press and a release injected before the same
// frame still count as one press then one release (the release is kept for the next
// frame). Main thread only.
//
// Install() adds the Input-stage hook that calls BeginFrame() and then the gesture
// recognizer (gestures.h). Engine::Shutdown() forgets hooks: install again after it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- reading ----
  // The pointer: left mouse button, or finger 0.
  static bool pointerDown();      // pressed this frame
  static bool pointerHeld();      // held (including the frame it went down)
  static bool pointerUp();        // released this frame
  // Last known position, also while nothing is pressed (mouse hover).
  static glm::vec2 pointerPosition();

  // Fingers currently touching, in the order they went down (mouse: finger 0). A finger
  // lifted this frame is still listed, with phase Ended, for that one frame.
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // Right mouse button drag counts as a two-finger drag for the gesture recognizer.
  static bool secondaryHeld();
  static glm::vec2 secondaryPosition();

  // Keys by lower-case name: "escape", "left", "right", "up", "down", "space",
  // "return", "backspace", "f1", "f11", "a".."z", "0".."9".
  static bool GetKeyDown(const std::string& name);
  static bool GetKey(const std::string& name);
  static bool GetKeyUp(const std::string& name);
  // Escape, the back key of the game.
  static bool backPressed() { return GetKeyDown("escape"); }

  // Wheel steps this frame, positive away from the user.
  static float wheelDelta();

  // Text typed this frame (UTF-8), and the IME composition in progress (empty when none).
  static const std::string& textTyped();
  static const std::string& composition();

  // ---- text entry requests (the UI asks, the backend obeys) ----
  // An input field with focus asks for text entry; rect is where the text is drawn
  // (screen pixels x, y, w, h) so the backend can place the IME candidate window.
  // The backend starts or stops the platform's text input when this changes.
  static void SetTextInputActive(bool active, glm::vec4 rect = glm::vec4(0));
  static bool textInputActive();
  static glm::vec4 textInputRect();

  // ---- injection (backends, scripts) ----
  static void InjectPointerDown(int finger, glm::vec2 position);
  static void InjectPointerMove(int finger, glm::vec2 position);
  static void InjectPointerUp(int finger, glm::vec2 position);
  static void InjectSecondary(bool held, glm::vec2 position);
  static void InjectKey(const std::string& name, bool down);
  static void InjectWheel(float delta);
  static void InjectText(const std::string& utf8);
  static void InjectComposition(const std::string& utf8);

  // Applies the injected events; the frame loop's Input stage calls it once per frame.
  static void BeginFrame();
  // Forgets all state and queued events (tests, scene-independent).
  static void Reset();

  // Adds the Input-stage hook (BeginFrame, then the gesture recognizer). Calling it again
  // replaces the earlier hook rather than adding a second one.
  static void Install();
};

}  // namespace platform
