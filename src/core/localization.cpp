// Picking a text's language from the stored setting.
#include "core/localization.h"

#include "core/data_manager.h"
#include "platform/services/device.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

// Picks one of four versions of a text by comparing the stored language code at each call. The two
// pickers differ in their fallback: StringTranslationText ends in English, TableText in Japanese.
// Both return copies, so a result stays valid after the views passed in are gone.
std::string CurrentLanguage() { return platform::PrefsStore::GetString(DataManager::SETTING_LANGUAGE); }

std::string StringTranslationText(std::string_view jp, std::string_view en, std::string_view tw,
                                  std::string_view cn) {
  const std::string lang = CurrentLanguage();
  if (lang == "JP") return std::string(jp);
  if (lang == "TW") return std::string(tw);
  if (lang == "CN") return std::string(cn);
  return std::string(en);
}

std::string StringTranslationText(const TextQuad& t) { return StringTranslationText(t.ja, t.en, t.tw, t.cn); }

// "JP" needs no test here because it ends in the default. A stored "FR" gives ja here but en from
// StringTranslationText.
std::string TableText(std::string_view ja, std::string_view en, std::string_view tw, std::string_view cn) {
  const std::string lang = CurrentLanguage();
  if (lang == "EN") return std::string(en);
  if (lang == "TW") return std::string(tw);
  if (lang == "CN") return std::string(cn);
  return std::string(ja);
}

std::string TableText(const TextQuad& t) { return TableText(t.ja, t.en, t.tw, t.cn); }

// Returns string literals, so the pointer is never null and needs no freeing.
const char* LanguageName(std::string_view code) {
  if (code == "JP") return "日本語";
  if (code == "EN") return "English";
  if (code == "TW") return "繁體中文";
  if (code == "CN") return "简体中文";
  return "";
}

std::string DeviceLanguageSetting() {
  return std::string(platform::GameLanguageCode(platform::GetDeviceLanguage()));
}

}  // namespace nimlet
