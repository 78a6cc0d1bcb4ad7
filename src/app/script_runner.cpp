// Script parsing and playback.
#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/prefs_io.h"
#include "platform/core/game_object.h"
#include "platform/core/launch_settings.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/script_commands.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"

namespace app {
namespace {

// Every number of a script is read here, once, when the script is loaded: finite, in
// the range the command can use, and in plain decimal or exponent form. Playback then
// only reads numbers that passed.
constexpr double kMaxCoordinate = 1e6;  // canvas units: far past any screen, still exact in a float
// The limit holds in both directions. The message in Check spells it out as 10000, so the two have
// to change together.
constexpr double kMaxWheel = 1e4;
// A jump of the clock past its whole range is refused here; one that leaves years
// 1-9999 from where the clock stands is refused when it runs.
constexpr double kMaxSeconds = 3.2e11;

// Gives nothing for empty text, trailing characters, a value that is not finite or one beyond
// limit in either direction. Run reads with the same limits as Check, so a number that passed at
// load can be dereferenced there.
std::optional<double> ReadNumber(const std::string& text, double limit) {
  const char* first = text.data();
  const char* end = text.data() + text.size();
  // from_chars does not accept a leading '+', so one is stepped over; a lone "+" then counts as
  // empty.
  if (first != end && *first == '+') ++first;
  if (first == end) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, end, v);
  // from_chars also reads "nan", and a NaN compares false with the limit, so isfinite is what
  // stops it.
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || std::abs(v) > limit) return std::nullopt;
  return v;
}

// Refusing negative values means that a wait can not move the script's cursor back.
bool ParseSeconds(const std::string& text, double& out) {
  auto v = ReadNumber(text, kMaxSeconds);
  if (!v || *v < 0) return false;
  out = *v;
  return true;
}

// Fingers are numbered 0 to 9. A number out of range is still written to finger, so the value
// counts only when this returns true.
bool ParseFinger(const std::string& text, int& finger) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), finger);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && finger >= 0 && finger < 10;
}

bool IsCoordinate(const std::string& text) { return ReadNumber(text, kMaxCoordinate).has_value(); }

// The text must have passed IsCoordinate: the result is dereferenced without a test.
float Coordinate(const std::string& text) { return static_cast<float>(*ReadNumber(text, kMaxCoordinate)); }

// "DX,DY" after @NAME+.
std::optional<glm::vec2> ParseOffset(const std::string& text) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto dx = ReadNumber(text.substr(0, comma), kMaxCoordinate);
  auto dy = ReadNumber(text.substr(comma + 1), kMaxCoordinate);
  if (!dx || !dy) return std::nullopt;
  return glm::vec2{static_cast<float>(*dx), static_cast<float>(*dy)};
}

std::string Fmt(float v) {
  char buf[32];
  // Small values are printed as plain zero, otherwise -0.004 would come out as "-0.00".
  std::snprintf(buf, sizeof buf, "%.2f", std::abs(v) < 0.005f ? 0.0f : v);
  return buf;
}

}  // namespace

// Quotes group characters and are dropped themselves, even in the middle of a word: a"b c"d is the
// single word ab cd. A quote left open runs to the end of the line.
std::vector<std::string> SplitScriptWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // any records that a word has begun, which tells an empty quoted word from a mere run of spaces.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

bool ScriptRunner::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    error_ = path + ": the script can not be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path);
}

// Turns the text into lines with absolute times and checks each before any is played. It stops at
// the first bad line, and lines_ then holds only those before it.
bool ScriptRunner::LoadText(const std::string& text, const std::string& name) {
  name_ = name;
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // The time in seconds that a line gets when it names none. After "at 2" and "wait 0.5 tap @A",
  // that tap and the lines below it are due at 2.5.
  double cursor = 0;
  while (std::getline(in, raw)) {
    ++number;
    // A # starts a comment unless it sits inside quotes.
    bool quoted = false;
    // Quotes are counted the same way as in SplitScriptWords; the two have to agree on what is
    // quoted.
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '"') quoted = !quoted;
      if (raw[i] == '#' && !quoted) {
        raw.resize(i);
        break;
      }
    }
    std::vector<std::string> words = SplitScriptWords(raw);
    if (words.empty()) continue;
    Line line{number, cursor, {}};
    size_t first = 0;
    if (words[0] == "at" || words[0] == "wait") {
      double seconds;
      if (words.size() < 2 || !ParseSeconds(words[1], seconds)) {
        error_ = name_ + ":" + std::to_string(number) + ": '" + words[0] + "' needs a number of seconds";
        return false;
      }
      // "at" may set a time earlier than the line before it. Playback keeps the order of the file,
      // so such a line runs as soon as its turn comes.
      cursor = words[0] == "at" ? seconds : cursor + seconds;
      line.time = cursor;
      first = 2;
      if (words.size() == 2) continue;  // a bare wait only moves the cursor
    }
    // The time prefix is left out, so Check and Run find the command in word 0.
    line.words.assign(words.begin() + static_cast<long>(first), words.end());
    std::string why;
    if (!Check(line, why)) {
      error_ = name_ + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    lines_.push_back(std::move(line));
  }
  next_ = 0;
  return true;
}

// Moves at past the words it used, one for @NAME and two for X Y, so that drag can read two points
// in a row. The point is in canvas units; callers convert it to screen pixels.
std::optional<glm::vec2> ScriptRunner::ParsePoint(const std::vector<std::string>& w, size_t& at,
                                                  std::string& why) const {
  if (at >= w.size()) {
    why = "a point is missing";
    return std::nullopt;
  }
  if (w[at][0] == '@') {
    std::string spec = w[at++].substr(1);
    glm::vec2 offset{0};
    // The first '+' ends the name: "@Door+10,-5" is the object Door with the offset (10, -5).
    size_t plus = spec.find_first_of("+");
    if (plus != std::string::npos) {
      std::string delta = spec.substr(plus + 1);
      spec.resize(plus);
      auto parsed = ParseOffset(delta);
      if (!parsed) {
        why = "'" + delta + "' is not an offset DX,DY";
        return std::nullopt;
      }
      offset = *parsed;
    }
    if (spec.empty()) {
      why = "'@' needs an object name";
      return std::nullopt;
    }
    // The lookup is made when the line runs, so an object that appears only during play can be
    // named.
    auto p = platform::ResolveScriptPoint(spec);
    if (!p) {
      why = "no active object named '" + spec + "' to point at";
      return std::nullopt;
    }
    return *p + offset;
  }
  if (at + 1 >= w.size() || !IsCoordinate(w[at]) || !IsCoordinate(w[at + 1])) {
    why = "'" + w[at] + "' is not a point (X Y or @NAME)";
    return std::nullopt;
  }
  glm::vec2 p{Coordinate(w[at]), Coordinate(w[at + 1])};
  at += 2;
  return p;
}

// Syntax only: @NAME points are resolved when the line runs.
bool ScriptRunner::Check(const Line& line, std::string& why) const {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  // Moves at just as ParsePoint does, so the words after a point are checked at the places where
  // Run will read them.
  auto point = [&](size_t& at) {
    if (at < w.size() && !w[at].empty() && w[at][0] == '@') {
      size_t plus = w[at].find('+');
      if (plus != std::string::npos && !ParseOffset(w[at].substr(plus + 1))) {
        why = cmd + ": '" + w[at].substr(plus + 1) + "' is not an offset DX,DY (each within +-1e6)";
        return false;
      }
      ++at;
      return true;
    }
    if (at + 1 < w.size() && IsCoordinate(w[at]) && IsCoordinate(w[at + 1])) {
      at += 2;
      return true;
    }
    // With HUGE_VAL as the limit any finite number passes, so "2e6 0" is told that it is out of
    // range and not that it is no point.
    if (at + 1 < w.size() && ReadNumber(w[at], HUGE_VAL) && ReadNumber(w[at + 1], HUGE_VAL)) {
      why = cmd + ": the point " + w[at] + " " + w[at + 1] + " is out of range (each within +-1e6)";
      return false;
    }
    why = cmd + ": expects a point (X Y or @NAME)";
    return false;
  };
  // Accepts either no more words or one finger as the last word. at must not lie beyond w.size(),
  // because the message reads w[at].
  auto optionalFinger = [&](size_t at) {
    int f;
    if (at == w.size()) return true;
    if (at + 1 == w.size() && ParseFinger(w[at], f)) return true;
    why = cmd + ": unexpected '" + w[at] + "'";
    return false;
  };
  size_t at = 1;
  if (cmd == "press" || cmd == "move") return point(at) && optionalFinger(at);
  if (cmd == "tap") {
    if (!point(at)) return false;
    return optionalFinger(at);
  }
  if (cmd == "tap-if") {
    if (at >= w.size() || w[at].empty() || w[at][0] != '@') return why = "tap-if: expects @NAME", false;
    return optionalFinger(at + 1);
  }
  if (cmd == "type") {
    if (w.size() < 2) return why = "type: expects the text to type", false;
    return true;
  }
  if (cmd == "release") return optionalFinger(1);
  if (cmd == "drag") {
    double s;
    // The first call leaves at on the second point and the second call leaves it on the seconds,
    // so the order matters.
    if (!point(at) || !point(at)) return false;
    if (at >= w.size() || !ParseSeconds(w[at], s)) return why = "drag: expects the seconds it lasts", false;
    if (s > 3600) return why = "drag: lasts at most 3600 seconds", false;
    return optionalFinger(at + 1);
  }
  if (cmd == "key" || cmd == "down" || cmd == "up") {
    if (w.size() != 2) return why = cmd + ": expects one key name", false;
    return true;
  }
  if (cmd == "wheel") {
    if (w.size() != 2 || !ReadNumber(w[1], kMaxWheel)) return why = "wheel: expects a number within +-10000", false;
    return true;
  }
  if (cmd == "clock") {
    double s;
    // The sign is required and the rest can not be negative, so a script only moves the clock
    // forward.
    if (w.size() != 2 || w[1].size() < 2 || w[1][0] != '+' || !ParseSeconds(w[1].substr(1), s))
      return why = "clock: expects +SECONDS", false;
    return true;
  }
  if (cmd == "scene") {
    if (w.size() != 2) return why = "scene: expects a scene name", false;
    // Scenes have to be registered before a script is loaded, or a correct name is refused here.
    if (!platform::SceneManager::IsRegistered(w[1])) return why = "scene: no scene named '" + w[1] + "'", false;
    return true;
  }
  if (cmd == "pref") {
    if (w.size() != 2 || !ParsePresetPref(w[1])) return why = "pref: expects KEY=int:V, KEY=float:V or KEY=string:V", false;
    return true;
  }
  if (cmd == "dump-prefs") {
    if (w.size() != 2) return why = "dump-prefs: expects a file", false;
    return true;
  }
  if (cmd == "print") {
    if (w.size() == 2 && w[1] == "scene") return true;
    if (w.size() == 3 && w[1] == "object") return true;
    return why = "print: expects 'scene' or 'object NAME'", false;
  }
  if (cmd == "quit") {
    if (w.size() != 1) return why = "quit: takes nothing", false;
    return true;
  }
  // Developer commands are for developer runs, like the options panel.
  if (cmd == "debug" && !platform::Launch().debug) return why = "debug: developer commands need --debug", false;
  // Arguments of registered commands are not checked at load; the handler judges them when the
  // line runs. The debug test has to stay ahead of this lookup, which would accept the command
  // once it is registered.
  if (platform::FindScriptCommand(cmd)) return true;
  why = "unknown command '" + cmd + "'";
  return false;
}

// Returns false so that Run can return it directly. The error it sets also stops playback, since
// Step does nothing once error_ is filled.
bool ScriptRunner::Fail(const Line& line, const std::string& why) {
  error_ = name_ + ":" + std::to_string(line.number) + ": " + why;
  return false;
}

// Called once a frame with the time in seconds. It first carries on the input that earlier lines
// began, then runs the lines that are now due.
void ScriptRunner::Step(double now) {
  if (!error_.empty() || quit_) return;
  // Input begun by earlier lines goes on first, so a tap's release lands one frame later.
  std::vector<Action> still;
  // An action ends unless it is pushed to still: a release or key-up happens once, while a drag
  // puts itself back until its time is over.
  for (Action& a : actions_) {
    switch (a.kind) {
      case Action::Release:
        platform::Input::InjectPointerUp(a.finger, platform::Screen::CanvasToScreen(a.to));
        break;
      case Action::KeyUp:
        platform::Input::InjectKey(a.key, false);
        break;
      case Action::Drag: {
        // A drag of no length counts as finished, which avoids dividing by zero. One begun at 2
        // that lasts 0.5 is halfway, t = 0.5, at 2.25.
        double t = a.duration > 0 ? (now - a.start) / a.duration : 1;
        if (t >= 1) {
          platform::Input::InjectPointerMove(a.finger, platform::Screen::CanvasToScreen(a.to));
          // The finger reaches the end point in this frame and is lifted in the next step, so the
          // last move is seen with the finger still down.
          still.push_back({Action::Release, a.finger, "", a.to, a.to});
        } else {
          glm::vec2 p = a.from + (a.to - a.from) * static_cast<float>(std::max(0.0, t));
          platform::Input::InjectPointerMove(a.finger, platform::Screen::CanvasToScreen(p));
          still.push_back(a);
        }
        break;
      }
    }
  }
  // This has to come before the lines run, because they append to actions_; what they add waits
  // for the next step.
  actions_ = std::move(still);
  // All lines due by now run in this frame. The small margin covers rounding in summed waits: 0.1
  // + 0.2 lies just above 0.3 and would otherwise miss a frame at 0.3.
  while (next_ < lines_.size() && lines_[next_].time <= now + 1e-9) {
    // next_ moves on before the line runs, so no line is played twice.
    const Line& line = lines_[next_++];
    if (!Run(line, now) || quit_) return;
  }
}

// Plays one line that passed Check and relies on it for word counts and numbers. False means that
// error_ has been set.
bool ScriptRunner::Run(const Line& line, double now) {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  std::string why;
  size_t at = 1;
  auto fingerAt = [&](size_t i) {
    int finger = 0;
    // Without a finger word the finger is 0. The result of ParseFinger can be ignored because
    // Check accepted the word.
    if (i < w.size()) ParseFinger(w[i], finger);
    return finger;
  };
  using platform::Input;
  using platform::Screen;

  if (cmd == "press" || cmd == "move" || cmd == "tap") {
    auto p = ParsePoint(w, at, why);
    if (!p) return Fail(line, why);
    int finger = fingerAt(at);
    glm::vec2 px = Screen::CanvasToScreen(*p);
    if (cmd == "move") {
      Input::InjectPointerMove(finger, px);
    } else {
      Input::InjectPointerDown(finger, px);
      // The release keeps the canvas point and is converted to pixels only when it happens, so it
      // follows the screen size of that frame.
      if (cmd == "tap") actions_.push_back({Action::Release, finger, "", *p, *p});
    }
    return true;
  }
  if (cmd == "tap-if") {
    // Only when the named object is active: a script can answer a choice that may or
    // may not be on screen.
    auto p = ParsePoint(w, at, why);
    // A point that can not be resolved skips the tap without an error, unlike in the other pointer
    // commands.
    if (!p) return true;
    const int finger = fingerAt(at);
    Input::InjectPointerDown(finger, Screen::CanvasToScreen(*p));
    actions_.push_back({Action::Release, finger, "", *p, *p});
    return true;
  }
  if (cmd == "type") {
    // The rest of the line, as typed into the focused text input.
    std::string text;
    // Words are joined by single spaces, so wider gaps survive only inside quotes.
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    Input::InjectText(text);
    return true;
  }
  if (cmd == "release") {
    // press queues no release of its own, so its finger stays down until a line like this one.
    Input::InjectPointerUp(fingerAt(1), Input::pointerPosition());
    return true;
  }
  if (cmd == "drag") {
    // Both ends are resolved now, before the drag starts; an object that moves meanwhile is not
    // followed.
    auto from = ParsePoint(w, at, why);
    if (!from) return Fail(line, why);
    auto to = ParsePoint(w, at, why);
    if (!to) return Fail(line, why);
    double seconds = *ReadNumber(w[at], kMaxSeconds);
    int finger = fingerAt(at + 1);
    Input::InjectPointerDown(finger, Screen::CanvasToScreen(*from));
    Action drag{Action::Drag, finger, "", *from, *to, now, seconds, true};
    actions_.push_back(drag);
    return true;
  }
  if (cmd == "key") {
    Input::InjectKey(w[1], true);
    // The key goes up in the next step, so it is held for one frame; down and up are for holding
    // it longer.
    actions_.push_back({Action::KeyUp, 0, w[1]});
    return true;
  }
  if (cmd == "down" || cmd == "up") {
    Input::InjectKey(w[1], cmd == "down");
    return true;
  }
  if (cmd == "wheel") {
    Input::InjectWheel(static_cast<float>(*ReadNumber(w[1], kMaxWheel)));
    return true;
  }
  if (cmd == "clock") {
    if (!platform::WallClock::Advance(*ReadNumber(w[1].substr(1), kMaxSeconds)))
      return Fail(line, "clock: " + w[1] + " would take the clock outside years 1-9999");
    return true;
  }
  if (cmd == "scene") {
    platform::SceneManager::LoadScene(w[1]);
    return true;
  }
  if (cmd == "pref") {
    WritePresetPref(*ParsePresetPref(w[1]));
    return true;
  }
  if (cmd == "dump-prefs") {
    if (!WritePrefsDump(w[1])) return Fail(line, "dump-prefs: can not write '" + w[1] + "'");
    return true;
  }
  if (cmd == "print") {
    if (w[1] == "scene") {
      std::printf("scene %s\n", platform::SceneManager::ActiveSceneName().c_str());
    } else {
      const std::string& name = w[2];
      platform::GameObject* active = platform::GameObject::Find(name);
      // The second lookup also covers inactive objects, so a hidden one prints exists=1 active=0
      // and a missing one prints 0 for both.
      platform::GameObject* any = active ? active : platform::GameObject::FindIncludingInactive(name);
      std::string out = "object " + name + " exists=" + (any ? "1" : "0") + " active=" + (active ? "1" : "0");
      if (any) {
        glm::vec3 p = any->transform().position();
        out += " pos=(" + Fmt(p.x) + ", " + Fmt(p.y) + ", " + Fmt(p.z) + ")";
        if (auto text = platform::ReadScriptText(*any)) out += " text=\"" + *text + "\"";
      }
      std::printf("%s\n", out.c_str());
    }
    // Output to a pipe or file is buffered; flushing lets a program that reads it see the line at
    // once.
    std::fflush(stdout);
    return true;
  }
  if (cmd == "quit") {
    // Step returns after this line, so later lines due in the same frame do not run.
    quit_ = true;
    return true;
  }
  // The handler is looked up again for each run, and a command that is no longer registered fails
  // the line.
  const platform::ScriptCommandHandler* handler = platform::FindScriptCommand(cmd);
  if (!handler) return Fail(line, "unknown command '" + cmd + "'");
  // The handler gets only the words after the command name.
  std::vector<std::string> args(w.begin() + 1, w.end());
  platform::ScriptCommandResult result = (*handler)(args);
  if (result.error) return Fail(line, cmd + ": " + *result.error);
  return true;
}

}  // namespace app
