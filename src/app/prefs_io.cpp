// Presets and dumps go through the store like any other write.
#include "app/prefs_io.h"

#include <fstream>

#include "platform/services/prefs_store.h"

namespace app {

// The variant holds one alternative at a time, so a single get_if succeeds and one setter runs. A
// type added to PresetPref needs its own line here, or its values are dropped silently.
void WritePresetPref(const PresetPref& pref) {
  using platform::PrefsStore;
  if (auto* i = std::get_if<int>(&pref.value)) PrefsStore::SetInt(pref.key, *i);
  if (auto* f = std::get_if<float>(&pref.value)) PrefsStore::SetFloat(pref.key, *f);
  if (auto* s = std::get_if<std::string>(&pref.value)) PrefsStore::SetString(pref.key, *s);
}

std::string PrefsDumpText() { return platform::PrefsStore::DumpJson(); }

// Replaces an existing file. False means that the file did not open or that the stream failed
// while writing.
bool WritePrefsDump(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  out << PrefsDumpText() << "\n";
  return static_cast<bool>(out);
}

}  // namespace app
