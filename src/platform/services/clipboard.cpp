// Clipboard on SDL_SetClipboardText, which needs the video subsystem.
#include "platform/services/clipboard.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace platform {

namespace {
std::string& Last() {
  static std::string text;
  return text;
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
  Last() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_SetClipboardText(text.c_str()) != 0) LogWarning(std::string("clipboard: ") + SDL_GetError());
}

const std::string& Clipboard::Text() { return Last(); }

}  // namespace platform
