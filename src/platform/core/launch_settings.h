// What the command line asked for that engine modules and the game read later: the
// language override, debug mode, the server address, whether the run is headless.
// Set once by the program before the first scene; read-only afterwards.
#pragma once

#include <string>

namespace platform {

struct LaunchSettings {
  bool headless = false;
  bool debug = false;
  std::string language;   // "JP", "EN", "TW", "CN" or empty for the saved / device choice
  std::string serverUrl;  // empty: the embedded content provider
};

LaunchSettings& Launch();

}  // namespace platform
