// Trimming and area resampling of RGBA pixels.
#include "platform/ui/detail/image_ops.h"

#include <algorithm>
#include <cmath>

namespace platform::ui::detail {

// Trims, cuts out and resamples tightly packed four-byte pixels, with no state shared between the
// functions. The box from OpaqueBounds can go straight to Crop, as both use x, y, width, height.
// The search starts from an inverted box, so x1 is still -1 when no pixel has alpha above 0.
glm::ivec4 OpaqueBounds(const uint8_t* rgba, int w, int h) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rgba[(y * w + x) * 4 + 3] > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<uint8_t> Crop(const uint8_t* rgba, int w, int h, glm::ivec4 box) {
  (void)h;
  // Here box.z is the width and box.w the height. Nothing is clipped, so the box must lie inside
  // the source.
  std::vector<uint8_t> out(static_cast<size_t>(box.z) * box.w * 4);
  for (int y = 0; y < box.w; ++y)
    std::copy_n(rgba + ((box.y + y) * w + box.x) * 4, box.z * 4, out.data() + static_cast<size_t>(y) * box.z * 4);
  return out;
}

std::vector<uint8_t> ResizeArea(const uint8_t* rgba, int sw, int sh, int dw, int dh) {
  std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * 4, 0);
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return out;
  // Source pixels per output pixel: 5 columns to 2 gives 2.5, so output column 0 takes columns 0
  // and 1 whole and half of column 2.
  double sx = static_cast<double>(sw) / dw;
  double sy = static_cast<double>(sh) / dh;
  for (int dy = 0; dy < dh; ++dy) {
    double fy0 = dy * sy, fy1 = (dy + 1) * sy;
    for (int dx = 0; dx < dw; ++dx) {
      double fx0 = dx * sx, fx1 = (dx + 1) * sx;
      double acc[4] = {0, 0, 0, 0};
      double area = 0;
      for (int y = static_cast<int>(fy0); y < std::min(sh, static_cast<int>(std::ceil(fy1))); ++y) {
        double wy = std::min(fy1, y + 1.0) - std::max(fy0, static_cast<double>(y));
        for (int x = static_cast<int>(fx0); x < std::min(sw, static_cast<int>(std::ceil(fx1))); ++x) {
          double wx = std::min(fx1, x + 1.0) - std::max(fx0, static_cast<double>(x));
          double weight = wx * wy;
          const uint8_t* p = rgba + (static_cast<size_t>(y) * sw + x) * 4;
          double a = p[3] / 255.0;
          // Weighting by alpha keeps the hidden colour of clear pixels out of the average.
          acc[0] += p[0] * a * weight;
          acc[1] += p[1] * a * weight;
          acc[2] += p[2] * a * weight;
          acc[3] += a * weight;
          area += weight;
        }
      }
      uint8_t* o = out.data() + (static_cast<size_t>(dy) * dw + dx) * 4;
      if (area <= 0 || acc[3] <= 0) continue;
      // Dividing by the summed alpha restores straight colour: opaque red 200 beside an equally
      // weighted clear pixel stays 200, with alpha 128.
      for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::clamp(acc[k] / acc[3], 0.0, 255.0) + 0.5);
      o[3] = static_cast<uint8_t>(std::clamp(acc[3] / area * 255.0, 0.0, 255.0) + 0.5);
    }
  }
  return out;
}

}  // namespace platform::ui::detail
