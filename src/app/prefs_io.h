// The program's reads and writes of the saved game: --pref / `pref` presets and the
// JSON dump of --dump-prefs / `dump-prefs`.
#pragma once

#include <string>

#include "app/options.h"

namespace app {

void WritePresetPref(const PresetPref& pref);
std::string PrefsDumpText();
bool WritePrefsDump(const std::string& path);

}  // namespace app
