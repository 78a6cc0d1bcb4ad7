// Small RGBA pixel operations for generated sprites: trimming and area resampling.
// Pixels are straight RGBA8, rows from the top.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace platform::ui::detail {

// Bounding box (x, y, w, h) of the pixels with alpha > 0; w == 0 when all are clear.
glm::ivec4 OpaqueBounds(const uint8_t* rgba, int w, int h);
// Copies a sub-rectangle.
std::vector<uint8_t> Crop(const uint8_t* rgba, int w, int h, glm::ivec4 box);
// Resizes by averaging the covered source area (premultiplied, so edges keep their
// colour): good for the large downscales of colour emoji.
std::vector<uint8_t> ResizeArea(const uint8_t* rgba, int sw, int sh, int dw, int dh);

}  // namespace platform::ui::detail
