// Plays a test script: timed input and commands, one per line.
//
//   # comment
//   at 1.5 tap 667 375          run at 1.5 s of unscaled time since start
//   wait 0.5                    the next command runs 0.5 s after the previous one
//   wait 0.5 key escape         the same, on one line
//   drag @FoodCard3 600 500 0.4 points are canvas X Y or @NAME[+DX,DY]
//
// Built-in commands: press, move, release, tap, drag, key, down, up, wheel, clock,
// scene, pref, dump-prefs, print scene, print object, quit. Modules add their own
// through platform::RegisterScriptCommand (shot, answer, ...). Any problem, found
// while loading or while playing, names the file and line and ends the run with
// status 2.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ScriptRunner {
 public:
  // Reads and checks the whole file; false with error() set on a problem.
  bool Load(const std::string& path);
  bool LoadText(const std::string& text, const std::string& name = "script");
  // Runs what is due at this time (seconds since start); call once per frame, before
  // input is applied.
  void Step(double now);
  bool finished() const { return next_ >= lines_.size() && actions_.empty(); }
  bool quitRequested() const { return quit_; }
  const std::string& error() const { return error_; }

 private:
  struct Line {
    int number;
    double time;
    std::vector<std::string> words;
  };
  // Input that spans frames: the release after a tap, the moves of a drag.
  struct Action {
    enum Kind { Release, KeyUp, Drag } kind;
    int finger = 0;
    std::string key;
    glm::vec2 from{0}, to{0};
    double start = 0, duration = 0;
    bool pressed = false;
  };
  bool Check(const Line& line, std::string& why) const;
  bool Run(const Line& line, double now);
  std::optional<glm::vec2> ParsePoint(const std::vector<std::string>& words, size_t& at, std::string& why) const;
  bool Fail(const Line& line, const std::string& why);

  std::string name_;
  std::vector<Line> lines_;
  size_t next_ = 0;
  std::vector<Action> actions_;
  std::string error_;
  bool quit_ = false;
};

std::vector<std::string> SplitScriptWords(const std::string& line);

}  // namespace app
