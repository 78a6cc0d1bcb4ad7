// The developer options panel: a list of one-touch actions grouped under headings,
// shown over the game in a window toggled with F1, plus the Dear ImGui demo window.
//
// Contract:
// - The game hands the option list over with SetOptions (any time; the list is copied).
//   Options exist whether or not a window does: headless runs and tests find and run
//   them through Find / Run.
// - Install(true) needs the SDL window whose OpenGL 3.3 context is current (the desktop
//   backend's); ImGui itself starts the first time the panel is shown. Install(false)
//   (headless) keeps only the F1 state. Shutdown() before the GL context is destroyed.
// - While the panel is shown and holds the pointer or the keyboard focus, the backend
//   passes events to ConsumeSdlEvent first and drops the ones it takes, so the game does
//   not react as well. F1 always reaches the game's input (that is how it toggles).
// - With the panel on screen, screenshots are taken after the panel is drawn, at the
//   swap; otherwise they are the renderer's own.
// - Text is UTF-8; the panel's face is the Japanese face of the interface font.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

struct DevOption {
  std::string category;        // heading the option is listed under
  std::string label;           // button text
  std::string method;          // the name scripts call it by
  std::function<void()> run;
  std::string disabledReason;  // non-empty: shown greyed out, this text as its tooltip
};

class DevTools {
 public:
  // ---- options ----
  // Replaces the list; headings appear in the order of their first option.
  static void SetOptions(std::vector<DevOption> options);
  static const std::vector<DevOption>& Options();
  // The option of that method name, or null.
  static const DevOption* Find(const std::string& method);
  // A line shown at the top of the panel every frame (the game's current numbers).
  static void SetStatusLine(std::function<std::string()> line);

  // ---- host ----
  static bool Install(bool withWindow);
  static void Shutdown();
  static bool installed();
  static bool panelVisible();
  static void SetPanelVisible(bool visible);
  static bool demoWindowVisible();
  static void SetDemoWindowVisible(bool visible);

  // A PNG of the next frame at path; with the panel on screen it is read after the
  // panel is drawn. False when the path is unusable or nothing is drawn (headless).
  static bool RequestScreenshot(const std::string& path);

  // ---- for the desktop backend ----
  // Offers an event to the panel; true when the panel took it and the game must not
  // see it.
  static bool ConsumeSdlEvent(const SDL_Event& event);
  // Draws the panel over the finished frame, right before the swap.
  static void DrawOverlay();
};

}  // namespace platform
