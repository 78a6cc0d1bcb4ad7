// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (loaded through
// libepoxy), resizable and high-DPI aware, with 4x multisampling when the driver has
// it. Pumps mouse, touch, keys, wheel, text and IME composition into Input; F11
// toggles fullscreen; focus loss or minimising reports AppFocus::Background through
// onFocusChanged and coming back AppFocus::Foreground. Screen's size is the drawable
// size in pixels (larger than the window's size on high-DPI displays); pointer
// positions are scaled to match. Frames are paced to Time::targetFrameRate() with our
// own clock, since vsync may be missing (Xvfb has none). Main thread only.
#pragma once

#include <memory>

#include "platform/backends/backend.h"

namespace platform {

std::unique_ptr<Backend> CreateSdlGlBackend();

}  // namespace platform
