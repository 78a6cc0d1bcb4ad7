// Browser service on SDL_OpenURL, which hands the address to the desktop's opener.
#include "platform/services/browser.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/services/detail/web_address.h"

namespace platform {

Browser& Browser::Instance() {
  static Browser instance;
  return instance;
}

bool Browser::Open(const std::string& url) {
  // The opener would also run file:, javascript: or custom-scheme addresses: refuse them.
  if (std::string why = detail::CheckWebAddress(url); !why.empty()) {
    LogError("browser: refused \"" + url + "\": " + why);
    return false;
  }
  recorded_.push_back(url);
  if (!opensReal_) {
    Log("browser: (not opened in this run) " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) LogError(std::string("browser: SDL_OpenURL failed: ") + SDL_GetError());
  return true;
}

}  // namespace platform
