// What a backend must provide. The program picks one at start: `sdl_gl` (a window
// with an OpenGL 3.3 context, audio, native dialogs) or `headless` (no window, no
// device; drawing is skipped but everything else runs the same).
//
// A backend:
//  - sets Screen's size and DPI, and keeps them current on resize;
//  - pumps the platform's events once per frame into Input (pointer, fingers, keys,
//    wheel, text) and reports a quit request and focus changes;
//  - begins and presents frames (Present() after the Render stage);
//  - paces frames to Time::targetFrameRate() when it has a real clock.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/app_events.h"

namespace platform {

struct BackendConfig {
  int width = 1334;
  int height = 750;
  std::string title = "Nimlet";
  bool fullscreen = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Connects to the display, before any other thread is started: the system's input
  // method reads its tables a character at a time, and far faster while the process
  // has a single thread. OpenWindow does it when not done.
  virtual bool ConnectDisplay() { return true; }
  // Opens the window, still hidden, and its context. Touches nothing of the engine,
  // Screen included, so the game can be prepared on another thread meanwhile.
  virtual bool OpenWindow(const BackendConfig& config) = 0;
  // Shows the opened window and gives Screen its size and DPI; on the engine's thread.
  virtual void PublishScreen() = 0;
  bool Init(const BackendConfig& config) {
    if (!OpenWindow(config)) return false;
    PublishScreen();
    return true;
  }
  virtual void Shutdown() = 0;
  virtual bool IsHeadless() const = 0;

  // Pumps events; returns false once the user closed the window.
  virtual bool PumpEvents() = 0;
  // Shows the frame drawn since the last call.
  virtual void Present() = 0;
  // Seconds since the previous call (real time), after waiting to honour the target
  // frame rate. Headless runs with a fixed step return that step without waiting.
  virtual double WaitForNextFrame() = 0;

  // Focus changes: going to the background (focus lost, minimised) and returning.
  std::function<void(AppFocus)> onFocusChanged;
};

}  // namespace platform
