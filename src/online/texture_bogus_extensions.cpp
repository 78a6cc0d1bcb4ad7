// The failed-download test: compare PNG encodings with the platform's error picture.
#include "online/texture_bogus_extensions.h"

#include "platform/render/render.h"

namespace nimlet {

const std::string& TextureBogusExtensions::ErrorPicturePng() {
  static const std::string bytes = [] {
    auto t = platform::DownloadErrorTexture();
    return platform::Renderer::EncodePng(t->width(), t->height(), t->pixels().data());
  }();
  return bytes;
}

bool TextureBogusExtensions::isBogus(const platform::Texture* tex) {
  if (!tex || tex->pixels().empty()) return true;
  auto error = platform::DownloadErrorTexture();
  // Same bytes need the same size; most real pictures stop here without an encoding.
  if (tex->width() != error->width() || tex->height() != error->height()) return false;
  return platform::Renderer::EncodePng(tex->width(), tex->height(), tex->pixels().data()) == ErrorPicturePng();
}

}  // namespace nimlet
