// The language rules of the game's texts: which of the four versions of a text to show.
//
// Contract: the language is read from the store ("SETTING_LANGUAGE") at every call, so a
// change takes effect at the next text built. Texts are UTF-8. Main thread only.
// SystemManager.StringTranslationText forwards to StringTranslationText below.
#pragma once

#include <string>
#include <string_view>

namespace nimlet {

// Four versions of one text, always in the order Japanese, English, traditional Chinese,
// simplified Chinese.
struct TextQuad {
  std::string ja, en, tw, cn;
  bool operator==(const TextQuad&) const = default;
};

// The stored language code ("JP", "EN", "TW", "CN", or whatever an old build stored).
std::string CurrentLanguage();

// Texts written in code: "JP" → jp, "EN" → en, "TW" → tw, "CN" → cn; any other stored
// value → en.
std::string StringTranslationText(std::string_view jp, std::string_view en, std::string_view tw,
                                  std::string_view cn);
std::string StringTranslationText(const TextQuad& text);

// Texts of the data tables: the same choice, but Japanese for any value other than "EN",
// "TW" and "CN".
std::string TableText(std::string_view ja, std::string_view en, std::string_view tw, std::string_view cn);
std::string TableText(const TextQuad& text);

// A language by its own name ("日本語", "English", "繁體中文", "简体中文"), as the language
// buttons show it whatever the current language; empty for any other code. Each name is
// in its own script, so these four are not translations and stay out of the text table.
const char* LanguageName(std::string_view code);

// The language setting for the device's language: "JP", "CN", "TW", anything else "EN".
std::string DeviceLanguageSetting();

}  // namespace nimlet
