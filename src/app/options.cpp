// Command-line parsing: every option is checked here, so a bad line fails before
// anything starts.
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"

namespace app {
namespace {

// Walks the argument list from left to right and fills an Options value, stopping at the first bad
// argument with one error line. Numbers, sizes, addresses and presets go through strict helpers
// that refuse text left over after the value. Options read before the bad one stay in the result,
// so a caller has to look at error before it uses anything else. ParsePresetPref is also called by
// the script runner, which gives --pref and the script's pref command the same syntax.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no leading '+'; for an unsigned type it refuses '-' too,
  // so --seed -1 fails.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: "12x" yields 12 without an error but stops at the x, and a number too
  // large for T gives an error code.
  return ec == std::errc() && ptr == end;
}

bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  // stof throws when the text starts with no number and when the number does not fit a float; both
  // end as a plain false.
  try {
    size_t used = 0;
    out = std::stof(text, &used);
    // stof also reads "inf" and "nan", which isfinite turns away, while used catches a tail as in
    // "0.5s".
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Keeps the rules of ParseFloat at double range: 1e300 passes here but not there.
bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Splits at the first lowercase x, so "800x600" gives 800 and 600, while "8x6x4" fails on "6x4". A
// refused size may already have overwritten w and h.
bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
         w <= 16384 && h <= 16384;
}

// scheme://host[:port][/path], host a name or a bracketed IPv6 address; no spaces.
bool IsServerUrl(const std::string& url) {
  size_t at;
  if (url.rfind("http://", 0) == 0) at = 7;
  else if (url.rfind("https://", 0) == 0) at = 8;
  else return false;
  if (url.find_first_of(" \t\r\n") != std::string::npos) return false;
  size_t end = url.find_first_of("/?#", at);
  std::string authority = url.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (authority.find('@') != std::string::npos) return false;  // no credentials on the command line
  std::string host = authority, port;
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    // close == 1 is "[]", an address with nothing in it.
    if (close == std::string::npos || close == 1) return false;
    // The first character outside the set has to be the closing bracket itself. Only the
    // characters are checked, not how they are grouped.
    if (authority.find_first_not_of("0123456789abcdefABCDEF:.", 1) != close) return false;
    host = authority.substr(0, close + 1);
    // Nothing or ":port" may follow the bracket: "[::1]:8080" leaves ":8080".
    std::string rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      port = rest.substr(1);
      if (port.empty()) return false;
    }
  } else {
    // An IPv6 address without brackets fails here: the first colon ends the host, and what remains
    // is no number or the host is empty.
    size_t colon = authority.find(':');
    if (colon != std::string::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (host.empty() || host.find_first_of("[]") != std::string::npos) return false;
  }
  // Empty now means that no port was given, since a colon with nothing after it was refused above.
  if (!port.empty()) {
    int number;
    if (!ParseNumber(port, number) || number < 1 || number > 65535) return false;
  }
  return true;
}

}  // namespace

std::optional<PresetPref> ParsePresetPref(const std::string& text) {
  // Only the first '=' and the first ':' after it split the text, so the value may hold both:
  // "k=string:a:b=c" gives key k and value "a:b=c".
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  std::string key = text.substr(0, eq);
  std::string rest = text.substr(eq + 1);
  size_t colon = rest.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string kind = rest.substr(0, colon);
  std::string value = rest.substr(colon + 1);
  if (kind == "int") {
    int v;
    if (!ParseNumber(value, v)) return std::nullopt;
    // The type of v selects the variant's alternative, which is how the kind travels on with the
    // value.
    return PresetPref{key, v};
  }
  if (kind == "float") {
    float v;
    if (!ParseFloat(value, v)) return std::nullopt;
    return PresetPref{key, v};
  }
  // The text is kept as it stands, and an empty value is accepted.
  if (kind == "string") return PresetPref{key, value};
  return std::nullopt;
}

// An option given twice keeps its last value, except --pref, which adds to the list in order.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--data-dir --debug" names a folder
    // "--debug". Moving i on keeps the value from being read as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + ": needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // The walk goes on, so a bad argument after --help is still reported.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--log-level") {
      if (!value(o.logLevel)) return r;
      // Run dereferences the same parse without a test and relies on this check. The comma in the
      // return sets the error first, then returns r.
      if (!platform::ParseLogLevel(o.logLevel))
        return r.error = "--log-level: '" + o.logLevel + "' is not one of error, warning, info, debug", r;
    } else if (a == "--dump-prefs") {
      o.dumpPrefs = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
      if (o.dataDir.empty()) return r.error = "--data-dir: the folder must not be empty", r;
    } else if (a == "--now") {
      if (!value(o.now)) return r;
      // PrepareGame parses this text again and dereferences the result, so it must not get past
      // here unparsed.
      if (!platform::WallClock::ParseIso8601(o.now))
        return r.error = "--now: '" + o.now +
                         "' is not an ISO-8601 time with offset in years 1-9999 (2026-12-23T10:00:00+09:00)",
               r;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      unsigned long long seed;
      if (!ParseNumber(v, seed)) return r.error = "--seed: '" + v + "' is not a whole number", r;
      o.seed = seed;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
      if (o.scene.empty()) return r.error = "--scene: the scene name must not be empty", r;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      long long frames;
      if (!ParseNumber(v, frames) || frames < 1) return r.error = "--frames: '" + v + "' is not a positive count", r;
      o.frames = frames;
    } else if (a == "--fixed-dt") {
      if (!value(v)) return r;
      if (!ParseDouble(v, o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1)
        return r.error = "--fixed-dt: '" + v + "' is not a step in seconds (0 < step <= 1)", r;
    } else if (a == "--pref") {
      if (!value(v)) return r;
      auto pref = ParsePresetPref(v);
      if (!pref) return r.error = "--pref: '" + v + "' is not KEY=int:V, KEY=float:V or KEY=string:V", r;
      o.prefs.push_back(*pref);
    } else if (a == "--script") {
      if (!value(o.script)) return r;
      std::error_code ec;
      if (o.script.empty()) return r.error = "--script: the file name must not be empty", r;
      // With ec the test does not throw. A missing file is no folder and passes;
      // ScriptRunner::Load reports it.
      if (std::filesystem::is_directory(o.script, ec))
        return r.error = "--script: '" + o.script + "' is a folder, not a script file", r;
    } else if (a == "--lang") {
      if (!value(o.lang)) return r;
      if (o.lang != "JP" && o.lang != "EN" && o.lang != "TW" && o.lang != "CN")
        return r.error = "--lang: '" + o.lang + "' is not one of JP, EN, TW, CN", r;
    } else if (a == "--screenshot") {
      // An empty name is accepted and acts as no screenshot, because Run asks for one only when
      // the name is not empty.
      if (!value(o.screenshot)) return r;
    } else if (a == "--server") {
      if (!value(o.server)) return r;
      if (!IsServerUrl(o.server))
        return r.error = "--server: '" + o.server + "' is not an http or https address (http://host[:port][/path])", r;
    } else if (a == "--size") {
      if (!value(v)) return r;
      if (!ParseSize(v, o.width, o.height)) return r.error = "--size: '" + v + "' is not WIDTHxHEIGHT", r;
    } else {
      r.error = a + ": unknown option (see --help)";
      return r;
    }
  }
  return r;
}

std::string UsageText() {
  return R"(Usage: nimlet [options]

Raise a nimlet in its cardboard room. With no options the game opens its window.

  --help                 this text
  --headless             run without a window or audio device
  --data-dir DIR         where the saved game lives (default: ~/.local/share/Nimlet/Nimlet)
  --now TIME             start the wall clock at an ISO-8601 time with offset,
                         e.g. 2026-12-23T10:00:00+09:00
  --seed N               seed the random generator
  --scene NAME           start in this scene instead of the title
  --frames N             stop after N frames
  --fixed-dt SECONDS     headless: every frame lasts exactly this long
  --pref KEY=int:V|float:V|string:V
                         write a saved value before the first scene (repeatable)
  --dump-prefs           print the whole saved game as JSON when the run ends
  --script FILE          play a script of timed input and commands
  --lang JP|EN|TW|CN     show the game in this language (kept as the language setting)
  --screenshot FILE      write the last frame as PNG
  --server URL           the content server (default: built-in offline content)
  --size WxH             window size in pixels (default 1334x750)
  --debug                developer mode (F1 opens the options panel, scripts may use
                         `debug METHOD`, and the log shows debug lines)
  --log-level LEVEL      error, warning, info or debug: the least severe log line
                         written to stderr (default warning; debug with --debug)
)";
}

}  // namespace app
