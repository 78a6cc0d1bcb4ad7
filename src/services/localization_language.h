// The language change of the title's language panel and of the settings.
//
// Contract: ChangeLanguage(lang) does nothing when lang is already stored. Otherwise it
// stores lang as "SETTING_LANGUAGE", switches the interface text face, refreshes the
// current kind's display name (DataManager::UpdateNimletName) and calls reloadScene,
// which must make the full scene change to the active scene (SystemManager.ChangeScean),
// so every text and picture is set up again in the new language. Returns whether the
// language changed. lang should be one of "JP", "EN", "TW", "CN"; another value is stored
// as given (texts then follow the fallback rules of core/localization.h).
// Main thread only.
#pragma once

#include <functional>
#include <string_view>

namespace nimlet {

bool ChangeLanguage(std::string_view lang, const std::function<void()>& reloadScene);

// Points the interface text face at the stored language ("EN" and unknown values use the
// Japanese face); scenes call it when they are built.
void ApplyStoredTextLanguage();

}  // namespace nimlet
