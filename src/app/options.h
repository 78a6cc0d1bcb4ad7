// The command line of the nimlet program.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct PresetPref {
  std::string key;
  std::variant<int, float, std::string> value;
};

struct Options {
  bool help = false;
  bool headless = false;
  bool debug = false;
  bool dumpPrefs = false;
  std::string logLevel;  // error, warning, info or debug; empty: warning (debug with --debug)
  std::string dataDir;
  std::string now;  // ISO-8601 with offset, checked while parsing
  std::optional<unsigned long long> seed;
  std::string scene;
  std::optional<long long> frames;
  double fixedDt = 0;
  std::vector<PresetPref> prefs;
  std::string script;
  std::string lang;
  std::string screenshot;
  std::string server;
  int width = 1334;
  int height = 750;
};

struct ParseResult {
  Options options;
  std::string error;  // one line naming the option; empty when the line was fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// Parses "KEY=int:5", "KEY=float:0.5", "KEY=string:text"; empty on a malformed value.
std::optional<PresetPref> ParsePresetPref(const std::string& text);
std::string UsageText();

}  // namespace app
