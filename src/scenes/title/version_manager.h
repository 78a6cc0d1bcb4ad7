// VersionManager: the version label of the title, and the comparison with the latest
// version the web server names (a request no part of the game starts by itself).
//
// Contract:
// - At Start thisVersion is the app's version text when it is a dotted version of
//   decimal numbers ("1.0.0"), else "0"; versionText shows "ver." + thisVersion.
// - CheckLatestVersion (timed sequence) asks "CSV/Version_Android.csv"; on success the
//   trimmed reply is latestVersion and btnUpdate shows exactly when thisVersion is older.
//   A failed request changes nothing.
// - OpenStorePage opens the app's store page in the browser.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/coroutine.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class VersionManager : public platform::SingletonComponent<VersionManager> {
 public:
  static constexpr const char* kStorePage = "https://nimlet.example/store/nimlet";
  static constexpr const char* kVersionFile = "CSV/Version_Android.csv";

  std::string thisVersion;
  std::string latestVersion = "1.0.0";
  platform::Ref<platform::ui::Text> versionText;
  platform::ObjectHandle btnUpdate;

  void Start() override;

  // 1 when a is the later version, -1 when b is, 0 when equal (see the .cpp for the
  // rule on unequal lengths). A part that is not a number counts as 0.
  static int CompareVersionString(std::string_view a, std::string_view b);
  // The version text shown for the app's version text.
  static std::string ParseVersionText(std::string_view appVersion);

  platform::Task CheckLatestVersion();
  void OpenStorePage();
};

}  // namespace nimlet
