// Textures: the CPU pixels, render targets and the recipe cache. The GPU side is in
// gl_resources.cpp.
#include <unordered_map>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/render/detail/render_internal.h"

namespace platform {

Texture::Texture(int width, int height, const uint8_t* rgba, bool linearFilter) : linearFilter_(linearFilter) {
  SetPixels(width, height, rgba);
  detail::TrackTexture(this, true);
}

Texture::~Texture() {
  detail::TrackTexture(this, false);
  detail::ReleaseTextureObjects(glTexture_, glFramebuffer_, glDepth_, glColor_);
}

// The sampler is marked dirty only on a real change, so setting the same wrap again costs nothing.
// The pixels are unaffected, so version_ stays as it is.
void Texture::SetWrap(TextureWrap wrap) {
  if (wrap_ != wrap) samplerDirty_ = true;
  wrap_ = wrap;
}

void Texture::SetMipmaps(bool on) {
  if (mipmaps_ != on) {
    samplerDirty_ = true;
    ++version_;  // the levels are made on upload
  }
  mipmaps_ = on;
}

void Texture::SetPixels(int width, int height, const uint8_t* rgba) {
  if (renderTarget_) {
    LogWarning("a render texture's pixels come from its camera; SetPixels ignored");
    return;
  }
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const bool given = rgba && width == width_ && height == height_;
  if (alphaOnly_) {
    pixels_.assign(texels, 0);
    if (given)
      for (size_t i = 0; i < texels; ++i) pixels_[i] = rgba[i * 4 + 3];
  } else if (given) {
    pixels_.assign(rgba, rgba + texels * 4);
  } else {
    pixels_.assign(texels * 4, 0);
  }
  shared_.reset();
  pendingRegions_.clear();  // the whole picture goes up now
  ++version_;
}

bool Texture::WriteRegion(int x, int y, int w, int h, const uint8_t* texels) {
  if (renderTarget_ || !texels || w <= 0 || h <= 0 || x < 0 || y < 0 || w > width_ - x || h > height_ - y)
    return false;
  const size_t n = alphaOnly_ ? 1 : 4, row = static_cast<size_t>(w) * n;
  Own();
  if (pixels_.empty()) {
    if (!gpuOnly_) return false;
    pendingRegions_.push_back({x, y, w, h, std::vector<uint8_t>(texels, texels + row * h)});
    return true;
  }
  for (int r = 0; r < h; ++r)
    std::copy_n(texels + r * row, row, pixels_.data() + ((static_cast<size_t>(y) + r) * width_ + x) * n);
  return true;
}

void Texture::Own() {
  if (pixels_.empty() && shared_) pixels_ = *shared_;
  shared_.reset();
}

size_t Texture::cpuBytes() const {
  size_t bytes = pixels_.size();
  for (const Region& r : pendingRegions_) bytes += r.texels.size();
  return bytes;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
  const std::vector<uint8_t>& px = pixels();
  if (renderTarget_ || px.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0);
  if (alphaOnly_) return glm::vec4(1, 1, 1, px[static_cast<size_t>(y) * width_ + x] / 255.0f);
  const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
  Own();
  if (renderTarget_ || pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (alphaOnly_) {
    pixels_[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f));
    return;
  }
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
}

void Texture::Apply() { ++version_; }

std::shared_ptr<Texture> Texture::Clone() const {
  if (renderTarget_) return CreateRenderTexture(width_, height_);
  if (gpuOnly_ && pixels_.empty())
    LogWarning("texture " + name + ": its texels are on the GPU only, so the copy starts cleared");
  std::shared_ptr<Texture> copy;
  if (shared_ && pixels_.empty()) {
    // Both read the one image until one is written to.
    copy = WithoutPixels(width_, height_, linearFilter_);
    copy->shared_ = shared_;
  } else if (alphaOnly_) {
    copy = CreateTextureAlpha(width_, height_, linearFilter_);
    if (!pixels_.empty()) copy->pixels_ = pixels_;
  } else {
    copy = std::make_shared<Texture>(width_, height_, pixels_.empty() ? nullptr : pixels_.data(), linearFilter_);
  }
  copy->wrap_ = wrap_;
  copy->mipmaps_ = mipmaps_;
  copy->name = name;
  return copy;
}

std::shared_ptr<Texture> CreateTextureRGBA(int w, int h, const uint8_t* rgba, bool linearFilter) {
  return std::make_shared<Texture>(w, h, rgba, linearFilter);
}

void UpdateTextureRGBA(Texture& texture, int w, int h, const uint8_t* rgba) { texture.SetPixels(w, h, rgba); }
int TextureWidth(const Texture& texture) { return texture.width(); }
int TextureHeight(const Texture& texture) { return texture.height(); }

std::shared_ptr<Texture> Texture::WithoutPixels(int width, int height, bool linearFilter) {
  auto t = std::make_shared<Texture>(1, 1, nullptr, linearFilter);
  t->width_ = std::clamp(width, 1, 8192);
  t->height_ = std::clamp(height, 1, 8192);
  std::vector<uint8_t>().swap(t->pixels_);
  return t;
}

std::shared_ptr<Texture> CreateRenderTexture(int width, int height) {
  auto t = Texture::WithoutPixels(width, height, true);
  t->renderTarget_ = true;
  return t;
}

std::shared_ptr<Texture> CreateTextureAlpha(int width, int height, bool linearFilter) {
  auto t = std::make_shared<Texture>(1, 1, nullptr, linearFilter);
  t->alphaOnly_ = true;
  t->SetPixels(width, height, nullptr);
  return t;
}

std::shared_ptr<Texture> CreateGpuOnlyTexture(int width, int height, bool alphaOnly, bool linearFilter) {
  auto t = Texture::WithoutPixels(width, height, linearFilter);
  t->alphaOnly_ = alphaOnly;
  t->gpuOnly_ = true;
  return t;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path) {
  // Null entries remember failures, so a missing recipe is reported once.
  static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto image = Assets::LoadImage(path);
  std::shared_ptr<Texture> texture;
  if (!image) {
    LogWarning(image.message);
  } else {
    const Image& picture = *image.value;
    if (picture.width > 0 && picture.height > 0 &&
        picture.rgba.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
      // Keep the image the recipe made rather than a copy of it; copies share it too.
      texture = Texture::WithoutPixels(picture.width, picture.height, picture.linearFilter);
      texture->shared_ = std::shared_ptr<const std::vector<uint8_t>>(image.value, &picture.rgba);
      ++texture->version_;
    } else {
      texture = CreateTextureRGBA(picture.width, picture.height, picture.rgba.data(), picture.linearFilter);
    }
    texture->SetWrap(image.value->repeat ? TextureWrap::Repeat : TextureWrap::Clamp);
    texture->SetMipmaps(image.value->mipmaps);
    texture->name = path;
  }
  cache[path] = texture;
  return texture;
}

// One shared texture for the whole program; painting on it would change everything drawn with it.
std::shared_ptr<Texture> WhiteTexture() {
  static const uint8_t white[4] = {255, 255, 255, 255};
  static std::shared_ptr<Texture> texture = [] {
    auto t = CreateTextureRGBA(1, 1, white, false);
    t->SetWrap(TextureWrap::Repeat);
    t->name = "white";
    return t;
  }();
  return texture;
}

}  // namespace platform
