// The text language and the font files.
#include "platform/core/log.h"
#include "platform/ui/detail/fonts.h"
#include "platform/ui/ui.h"

namespace platform::ui {

// Codes must match exactly, case included: "en" or an empty string only logs a warning and changes
// nothing. UiSystem::Install therefore passes on a launch language only when one is set.
void SetTextLanguage(const std::string& code) {
  if (code != "JP" && code != "EN" && code != "TW" && code != "CN") {
    LogWarning("Text: unknown language \"" + code + "\" (JP, EN, TW or CN); keeping " +
               detail::Fonts::Get().language());
    return;
  }
  detail::Fonts::Get().SetLanguage(code);
}

const std::string& TextLanguage() { return detail::Fonts::Get().language(); }

// Goes to the same Fonts instance that holds the language and whose atlas UiFrame::Draw flushes.
void SetFontPaths(const FontPaths& paths) { detail::Fonts::Get().SetPaths(paths); }

const FontPaths& GetFontPaths() { return detail::Fonts::Get().paths(); }

bool TextFontAvailable() { return detail::Fonts::Get().Available(); }

}  // namespace platform::ui
