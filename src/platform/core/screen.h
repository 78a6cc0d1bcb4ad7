// The screen the game draws to: its size in pixels, the DPI, and the mapping between
// pixels and the interface canvas. The canvas has a reference size of 1334 x 750 and is
// scaled to match the window's height: it is 750 units high, and as wide as the
// window's aspect makes it. A window narrower than 16:9 (a desktop window can take any
// shape) matches its width instead, so the canvas is 1334 units wide and taller than
// 750: the layouts, made for 1334 units across, then never run off the sides. Pixels
// and canvas units both count from the top left, y down. The backend sets the size;
// headless runs keep the size they were given.
#pragma once

#include <glm/glm.hpp>

namespace platform {

constexpr float kCanvasReferenceWidth = 1334;
constexpr float kCanvasReferenceHeight = 750;

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static float dpi() { return dpi_; }
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  static void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 96; }

  // Pixels per canvas unit.
  static float canvasScale() {
    const float byHeight = static_cast<float>(height_) / kCanvasReferenceHeight;
    const float byWidth = static_cast<float>(width_) / kCanvasReferenceWidth;
    return byHeight < byWidth ? byHeight : byWidth;
  }
  static glm::vec2 canvasSize() { return glm::vec2(static_cast<float>(width_), static_cast<float>(height_)) / canvasScale(); }
  static glm::vec2 CanvasToScreen(glm::vec2 canvas) { return canvas * canvasScale(); }
  static glm::vec2 ScreenToCanvas(glm::vec2 pixels) { return pixels / canvasScale(); }

 private:
  static inline int width_ = 1334;
  static inline int height_ = 750;
  static inline float dpi_ = 96;
};

}  // namespace platform
