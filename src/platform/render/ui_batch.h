// 2D drawing for the interface: textures and screen-space quads drawn after the 3D
// cameras, in the order they were submitted.
//
// Contract:
//  - Pixels are straight (not premultiplied) RGBA8, rows top to bottom.
//  - A Texture is shared: whoever holds the shared_ptr keeps it alive. Its GPU copy is
//    made lazily on the render thread (the main thread); in headless runs only the
//    CPU copy exists, so sizes and pixels still read back.
//  - UiBatch::Submit collects quads for the current frame; the renderer draws them at
//    the end of the frame (the opaque ones before the last camera's 3D scene, the rest
//    after every camera) and then forgets them. Submit during Update, LateUpdate or a
//    Render hook.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

class Texture;

// Makes a texture of w x h from rgba (w*h*4 bytes, may be null for transparent black).
// linearFilter false gives nearest-neighbour sampling (pixel art, icons at 1:1).
std::shared_ptr<Texture> CreateTextureRGBA(int w, int h, const uint8_t* rgba, bool linearFilter = true);
// Replaces the pixels (and the size, when it changes).
void UpdateTextureRGBA(Texture& texture, int w, int h, const uint8_t* rgba);
int TextureWidth(const Texture& texture);
int TextureHeight(const Texture& texture);

struct UiQuad {
  std::shared_ptr<Texture> texture;  // null draws plain colour
  // Screen pixels, top-left origin, y down; order TL, TR, BR, BL. Any quadrilateral
  // works, so rotated and skewed elements need no extra path.
  glm::vec2 corners[4]{};
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1; v0 is the top row of the texture
  glm::vec4 color{1};        // multiplies the texture, 0..1, straight alpha
  glm::ivec4 clip{0, 0, -1, -1};  // x, y, w, h in screen pixels (top left); w < 0: no clip
  // Every pixel the quad covers is fully opaque (texture region and colour alpha 1): it
  // is drawn without blending, which a software rasterizer fills far faster and which
  // lets it drop whatever earlier draws put under it.
  bool opaque = false;

  // An axis-aligned rectangle in screen pixels.
  static UiQuad Rect(glm::vec2 topLeft, glm::vec2 size, glm::vec4 color = glm::vec4(1),
                     std::shared_ptr<Texture> texture = nullptr);
};

class UiBatch {
 public:
  static void Submit(const UiQuad& quad);
  static size_t submittedThisFrame();
  // The quads of the current frame, for tests and tools.
  static const std::vector<UiQuad>& quads();
  // Drops the queued quads (the renderer calls it after drawing them).
  static void Clear();
};

}  // namespace platform
