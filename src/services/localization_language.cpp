// ChangeLanguage: store, refresh the kind name, reload the scene.
#include "services/localization_language.h"

#include <string>

#include "core/data_manager.h"
#include "core/localization.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"

namespace nimlet {

// Reads the stored language back to choose the interface text face, and carries out a change of
// that language. ChangeLanguage stores the new value first because ApplyStoredTextLanguage takes
// no argument and works from the store, and it reloads last so the rebuilt scene finds everything
// switched.
void ApplyStoredTextLanguage() {
  const std::string lang = CurrentLanguage();
  platform::ui::SetTextLanguage(lang == "TW" || lang == "CN" || lang == "EN" ? lang : "JP");
}

bool ChangeLanguage(std::string_view lang, const std::function<void()>& reloadScene) {
  if (CurrentLanguage() == lang) return false;
  platform::PrefsStore::SetString(DataManager::SETTING_LANGUAGE, lang);
  ApplyStoredTextLanguage();
  if (DataManager* data = DataManager::InstanceIfAny()) data->UpdateNimletName();
  if (reloadScene) reloadScene();
  return true;
}

}  // namespace nimlet
