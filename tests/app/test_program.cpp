// The nimlet program end to end: options, presets, dumps, scripts, exit codes
// (headless), and one windowed run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/test_save_dir.h"
#include "platform/render/render.h"

namespace {

struct RunResult {
  int status;
  std::string out;
};

// Runs the program with a fresh data dir; stdout and stderr together.
RunResult RunNimlet(const std::string& args, const std::string& dataDir, bool headless = true,
                    const std::string& shellPrefix = "") {
  // With a window the GL driver keeps allocations that a sanitizer can not name (see
  // tests/render/gl_driver_leaks.cpp), so leak checking stays for headless runs.
  std::string cmd = shellPrefix + std::string(headless ? "" : "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ") +
                    NIMLET_BINARY + (headless ? " --headless --fixed-dt 0.0166667" : "") + " --data-dir '" + dataDir +
                    "' " + args + " 2>&1";
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = nimlet_test::FreshTestDir("nimlet-app");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Script(const std::string& text) {
    std::string path = (dir / "script.txt").string();
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(ProgramTest, PresetPrefsAppearInTheDump) {
  RunResult r = RunNimlet("--scene Sandbox --frames 10 --pref MY_COIN=int:5 --pref NAME=string:Momo --dump-prefs",
                          (dir / "data").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"MY_COIN\": 5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"NAME\": \"Momo\""), std::string::npos) << r.out;
  // A second run reads what the first one saved.
  RunResult again = RunNimlet("--scene Sandbox --frames 2 --dump-prefs", (dir / "data").string());
  EXPECT_NE(again.out.find("\"MY_COIN\": 5"), std::string::npos) << again.out;
}

// A newcomer's first run, by taps and drags only, from a fresh save: title, prologue,
// the sprays until the bloom, the birth, the god's name, the first meal, the farm's
// harvests and back to the room, where the tutorial ends.
TEST_F(ProgramTest, AFreshSavePlaysThroughTheTutorial) {
  RunResult r = RunNimlet("--now 2026-12-23T15:00:00+09:00 --seed 7 --lang EN --dump-prefs --script " +
                              std::string(NIMLET_SOURCE_DIR "/tests/app/first_run.script"),
                          (dir / "data").string());
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* saved : {"\"COMPLETE_TUTORIAL_NUMBER\": 4", "\"LATEST_NIMLET_GENERATION\": 1",
                            "\"NOW_NIMLET_GENERATION\": 1", "\"MY_NIMLET_AGE\": 0", "\"MY_NIMLET_NO\": 0",
                            "\"MY_NIMLET_SCALE\": 0.5", "\"MY_LOVE_PT\": 50.0", "\"IS_SLEEP\": 0"})
    EXPECT_NE(r.out.find(saved), std::string::npos) << saved << " missing in\n" << r.out;
  // The god's proposal comes from the name list.
  const std::string key = "\"MY_NIMLET_NICKNAME\": \"";
  const size_t at = r.out.find(key);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string name = r.out.substr(at + key.size(), r.out.find('"', at + key.size()) - at - key.size());
  std::ifstream list(NIMLET_ASSET_DIR "/data/Name.csv");
  bool listed = false;
  for (std::string line; std::getline(list, line);) listed = listed || line.substr(0, line.find(',')) == name;
  EXPECT_TRUE(listed) << "'" << name << "' is not a name of the list";
  // The room's menu is back for good: the last talk ended and gave it back.
  EXPECT_NE(r.out.find("object Btn_Menu exists=1 active=1"), std::string::npos) << r.out;
}

// The birth of the second generation, from the menu of a grown first one: the record
// keeps generation 1 and the room gets a newborn of generation 2.
TEST_F(ProgramTest, ABirthFromTheMenuStartsTheSecondGeneration) {
  RunResult r = RunNimlet(
      "--now 2026-12-23T15:00:00+09:00 --seed 7 --lang EN --scene Main --dump-prefs"
      " --pref COMPLETE_TUTORIAL_NUMBER=int:6 --pref MY_NIMLET_AGE=int:10 --pref MY_NIMLET_NO=int:12"
      " --pref MY_NIMLET_NICKNAME=string:Mocha --pref LATEST_NIMLET_GENERATION=int:1"
      " --pref NOW_NIMLET_GENERATION=int:1 --pref MY_NIMLET_SCALE=float:1.5"
      " --pref MY_NIMLET_BIRTHDAY=string:2026/1/1 --script " +
          std::string(NIMLET_SOURCE_DIR "/tests/app/second_birth.script"),
      (dir / "data").string());
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* saved : {"\"LATEST_NIMLET_GENERATION\": 2", "\"NOW_NIMLET_GENERATION\": 2", "\"MY_NIMLET_AGE\": 0",
                            "\"MY_NIMLET_NO\": 0", "\"ARRAY_NIMLET_GENERATION\": \"|1,12,Mocha,2026/1/1,10,1.5,"})
    EXPECT_NE(r.out.find(saved), std::string::npos) << saved << " missing in\n" << r.out;
  EXPECT_EQ(r.out.find("\"MY_NIMLET_NICKNAME\": \"Mocha\""), std::string::npos) << "the newborn has a name of its own";
  EXPECT_NE(r.out.find("object Btn_Menu exists=1 active=1"), std::string::npos) << "back in the room at the end";
}

TEST_F(ProgramTest, BadCommandLinesExitWithTwo) {
  for (const char* args : {"--frames", "--bogus", "--scene NoSuchScene --frames 1", "--pref X=int:oops"}) {
    RunResult r = RunNimlet(args, (dir / "data").string());
    EXPECT_EQ(r.status, 2) << args << ": " << r.out;
    EXPECT_NE(r.out.find("nimlet: "), std::string::npos) << r.out;
  }
}

TEST_F(ProgramTest, ScriptCommandsRunInTimeAndPrint) {
  std::string script = Script(
      "print scene\n"
      "at 0.1 pref MY_COIN=int:9\n"
      "wait 0.1 dump-prefs " + (dir / "dump.json").string() + "\n"
      "print object Nobody\n"
      "wait 0.1 quit\n");
  RunResult r = RunNimlet("--scene Sandbox --frames 600 --script " + script, (dir / "data").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Sandbox"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("object Nobody exists=0 active=0"), std::string::npos) << r.out;
  std::ifstream dump(dir / "dump.json");
  std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"MY_COIN\": 9"), std::string::npos) << text;
}

TEST_F(ProgramTest, ScriptErrorsNameTheLineAndExitWithTwo) {
  std::string script = Script("wait 0.1\ntap @Nobody\n");
  RunResult r = RunNimlet("--scene Sandbox --frames 100 --script " + script, (dir / "data").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("script.txt:2: no active object named 'Nobody'"), std::string::npos) << r.out;
}

// A disk that fills during play (a file size limit stands in for it): the run stops
// with one clear line and a failing status, and keeps every value it had accepted.
TEST_F(ProgramTest, ASaveThatCanNotBeWrittenStopsTheRunWithOneLine) {
  std::string text;
  for (int i = 0; i < 120; ++i)
    text += "wait 0.02 pref BIG_" + std::to_string(i) + "=string:" + std::string(20000, 'a' + i % 26) + "\n";
  std::string script = Script(text + "wait 0.1 quit\n");
  RunResult r = RunNimlet("--scene Sandbox --frames 2000 --script " + script, (dir / "data").string(), true,
                          "ulimit -f 1024; trap '' XFSZ; ");
  EXPECT_EQ(r.status, 1) << r.out;
  size_t first = r.out.find("nimlet: the game can not be saved");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("nimlet: ", first + 1), std::string::npos) << "told once: " << r.out;
  RunResult again = RunNimlet("--scene Sandbox --frames 2 --dump-prefs", (dir / "data").string());
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("\"BIG_0\""), std::string::npos);
}

TEST_F(ProgramTest, MalformedOptionsAndScriptNumbersExitWithTwoInOneLine) {
  std::string bigTap = Script("tap 1e39 5\n");
  std::string bigClock = Script("clock +1e12\n");
  for (std::string args : {std::string("--now 2026-12-23T10:00:nan+09:00"), std::string("--now 0000-01-01T00:00:00Z"),
                           std::string("--scene ''"), std::string("--server 'http://[::1'"),
                           std::string("--script ") + dir.string(), "--scene Sandbox --script " + bigTap,
                           "--scene Sandbox --script " + bigClock}) {
    RunResult r = RunNimlet(args + " --frames 5", (dir / "data").string());
    EXPECT_EQ(r.status, 2) << args << ": " << r.out;
    EXPECT_EQ(r.out.rfind("nimlet: ", 0), 0u) << args << ": " << r.out;
  }
}

TEST_F(ProgramTest, StderrHoldsOnlyWarningsUnlessALevelIsAskedFor) {
  RunResult quiet = RunNimlet("--scene Title --frames 3", (dir / "data").string());
  EXPECT_EQ(quiet.status, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("CSV_NAME"), std::string::npos) << quiet.out;
  RunResult chatty = RunNimlet("--scene Title --frames 3 --log-level debug", (dir / "data").string());
  EXPECT_NE(chatty.out.find("CSV_NAME"), std::string::npos) << chatty.out;
}

// A copy of the game's assets with one data file changed by `damage`, for runs with
// NIMLET_ASSETS pointing at it.
std::filesystem::path DamagedAssets(const std::filesystem::path& dir, const std::string& file,
                                    std::string (*damage)(std::string text)) {
  namespace fs = std::filesystem;
  const fs::path assets = dir / "assets";
  fs::remove_all(assets);
  fs::create_directories(assets / "data");
  for (const auto& e : fs::directory_iterator(NIMLET_ASSET_DIR))
    if (e.path().filename() != "data") fs::create_directory_symlink(e.path(), assets / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(NIMLET_ASSET_DIR) / "data")) {
    std::ifstream in(e.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (e.path().filename() == file) text = damage(text);
    std::ofstream(assets / "data" / e.path().filename(), std::ios::binary) << text;
  }
  return assets;
}

std::string UnknownFood(std::string t) {
  const std::string from = "wing #FFD6E8,10,5,";
  return t.replace(t.find(from), from.size(), "wing #FFD6E8,999,5,");
}

// The game refuses tables the data checker rejects, naming the file (and line) as the
// checker does, before anything of the save is touched.
TEST_F(ProgramTest, TablesTheCheckerRejectsStopTheGameWithItsMessage) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;
    std::string (*damage)(std::string text);
    const char* message;
  } cases[] = {
      {"FoodData.csv",
       [](std::string t) {
         size_t end = 0;
         for (int line = 0; line < 5; ++line) end = t.find('\n', end) + 1;
         return t.substr(0, end);
       },
       "FoodData.csv: has 4 foods; the game has 15 (0 to 14)"},
      {"NimletData.csv", UnknownFood, "NimletData.csv:2: likeFood 999 is neither a food"},
  };
  for (const Case& c : cases) {
    const fs::path assets = DamagedAssets(dir, c.file, c.damage);
    RunResult r = RunNimlet("--scene Sandbox --frames 2", (dir / "data").string(), true,
                            "NIMLET_ASSETS='" + assets.string() + "' ");
    EXPECT_EQ(r.status, 1) << c.file << ": " << r.out;
    EXPECT_NE(r.out.find(std::string("nimlet: the game data in")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite")) << "the save is not touched";
  }
}

// With a window the game is prepared while the window opens: a broken table, a save
// that can not be opened and an unknown scene still end the run with the status and
// the line a headless run gives, and the refused table leaves the save untouched.
TEST_F(ProgramTest, AWindowedStartRefusesWhatAHeadlessOneRefuses) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  namespace fs = std::filesystem;
  const fs::path assets = DamagedAssets(dir, "NimletData.csv", UnknownFood);
  const fs::path locked = dir / "locked";
  fs::create_directories(locked / "prefs.sqlite");  // a folder where the save file goes
  struct Case {
    std::string prefix, args, dataDir;
    int status;
    const char* line;
  } cases[] = {
      {"NIMLET_ASSETS='" + assets.string() + "' ", "--frames 2", (dir / "data").string(), 1,
       "NimletData.csv:2: likeFood 999 is neither a food"},
      {"", "--frames 2", locked.string(), 1, "nimlet: the saved game in '"},
      {"", "--scene NoSuchScene --frames 2", (dir / "data2").string(), 2, "nimlet: --scene: no scene named 'NoSuchScene'"},
  };
  for (const Case& c : cases)
    for (bool headless : {true, false}) {
      RunResult r = RunNimlet(c.args, c.dataDir, headless, c.prefix);
      EXPECT_EQ(r.status, c.status) << c.args << (headless ? " headless: " : " windowed: ") << r.out;
      EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("window can not be opened"), std::string::npos) << r.out;
    }
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite")) << "the save is not touched";
}

// A window: the first scene is built while the window opens, and its first frames
// (interface included) are drawn as usual.
TEST_F(ProgramTest, WindowedRunDrawsTheSandbox) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  const std::string png = (dir / "sandbox.png").string();
  RunResult r = RunNimlet("--scene Sandbox --frames 20 --screenshot '" + png + "'", (dir / "data").string(), false);
  ASSERT_EQ(r.status, 0) << r.out;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(platform::Renderer::ReadPng(png, w, h, rgba));
  EXPECT_EQ(w, 1334);
  EXPECT_EQ(h, 750);
  // The interface's cream panels and the room: far from a blank or single-colour frame.
  std::vector<bool> seen(1 << 15);
  size_t distinct = 0, cream = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    size_t key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
    if (!seen[key]) seen[key] = true, ++distinct;
    if (rgba[i] > 240 && rgba[i + 1] > 230 && rgba[i + 2] > 200 && rgba[i + 2] < 235) ++cream;
  }
  EXPECT_GT(distinct, 500u);
  EXPECT_GT(cream, rgba.size() / 4 / 10) << "the side panels are drawn";
}

// The start-up scene hands over to the title before the window shows, so the very first
// frame on the screen is already the title's, in a window as headless.
TEST_F(ProgramTest, TheFirstFrameIsTheTitles) {
  std::string script = Script("print scene\n");
  for (bool headless : {true, false}) {
    if (!headless && !std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    RunResult r = RunNimlet("--frames 1 --script " + script, (dir / "data").string(), headless);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("scene Title"), std::string::npos) << (headless ? "headless: " : "windowed: ") << r.out;
  }
}

}  // namespace
