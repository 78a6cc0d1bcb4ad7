// TextureBogusExtensions: tells a picture that failed to download from a real one.
//
// Contract: isBogus(tex) is true for no texture, and for a texture whose PNG encoding
// equals that of the platform's picture for a failed download
// (platform::DownloadErrorTexture). The reference encoding is made from the platform's
// picture on first use rather than stored as bytes: another libpng may compress the same
// pixels differently, and a stale copy would let every broken picture through.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace platform {
class Texture;
}

namespace nimlet {

class TextureBogusExtensions {
 public:
  static bool isBogus(const platform::Texture* tex);
  static bool isBogus(const std::shared_ptr<platform::Texture>& tex) { return isBogus(tex.get()); }
  // The PNG bytes of the failed-download picture.
  static const std::string& ErrorPicturePng();
};

}  // namespace nimlet
