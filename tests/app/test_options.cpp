// Command-line and script parsing of the program.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/wall_clock.h"

using namespace app;

namespace {

// Every option goes into one command line, so an option that takes too few or too many of the
// words after it also spoils the ones that follow.
TEST(OptionsTest, ReadsEveryOption) {
  // The last --pref value, a=b:c, holds both separators of the KEY=TYPE:VALUE form. Only a split
  // at the first '=' and then at the first ':' after it gives the key NAME and keeps the value
  // whole.
  ParseResult r = ParseOptions({"--headless", "--data-dir", "/tmp/x", "--now", "2026-12-23T10:00:00+09:00", "--seed",
                                "42", "--scene", "Main", "--frames", "10", "--fixed-dt", "0.02", "--pref",
                                "MY_COIN=int:5", "--pref", "VOL=float:0.5", "--pref", "NAME=string:a=b:c",
                                "--dump-prefs", "--script", "s.txt", "--lang", "TW", "--debug", "--size", "800x600"});
  // This has to be an ASSERT: after a failed parse, the dereferences of seed and frames and the
  // indexing of prefs below could read values that are not there.
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.debug);
  EXPECT_TRUE(o.dumpPrefs);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
  ASSERT_EQ(o.prefs.size(), 3u);
  // std::get throws when the variant holds another type, so these lines check the type chosen by
  // the int, float or string prefix as well as the value.
  EXPECT_EQ(std::get<int>(o.prefs[0].value), 5);
  EXPECT_FLOAT_EQ(std::get<float>(o.prefs[1].value), 0.5f);
  EXPECT_EQ(o.prefs[2].key, "NAME");
  EXPECT_EQ(std::get<std::string>(o.prefs[2].value), "a=b:c");
  EXPECT_EQ(o.width, 800);
}

TEST(OptionsTest, BadOptionsNameThemselves) {
  struct Case {
    std::vector<std::string> args;
    std::string starts;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--now", "tomorrow"}, "--now"},
      {{"--now", "2026-12-23T10:00:00"}, "--now"},
      {{"--pref", "MY_COIN=5"}, "--pref"},
      {{"--pref", "MY_COIN=int:5.5"}, "--pref"},
      {{"--pref", "=int:5"}, "--pref"},
      {{"--lang", "FR"}, "--lang"},
      {{"--fixed-dt", "-1"}, "--fixed-dt"},
      {{"--server", "ftp://x"}, "--server"},
      {{"--size", "big"}, "--size"},
      // Hostile forms that once passed and saved garbage or crashed later.
      {{"--now", "2026-12-23T10:00:nan+09:00"}, "--now"},
      {{"--now", "0000-06-01T00:00:00Z"}, "--now"},
      {{"--now", "-200-06-01T00:00:00Z"}, "--now"},
      {{"--now", "2026-1-1T1:1:1Z"}, "--now"},
      {{"--scene", ""}, "--scene"},
      {{"--server", "http://"}, "--server"},
      {{"--server", "http://[::1"}, "--server"},
      {{"--server", "http://host:"}, "--server"},
      {{"--server", "http://host:99999/"}, "--server"},
      {{"--server", "http://a b/"}, "--server"},
      {{"--script", "/tmp"}, "--script"},
      {{"--script", ""}, "--script"},
      {{"--log-level", "loud"}, "--log-level"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseOptions(c.args);
    // rfind with position 0 matches only at the very start, which makes it a starts-with test. An
    // accepted option leaves the error empty, gives npos and fails here too.
    EXPECT_EQ(r.error.rfind(c.starts, 0), 0u) << c.args[0] << " gave '" << r.error << "'";
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

class ScriptTest : public ::testing::Test {
 protected:
  // "Main" gets an empty builder because loading a script checks scene names against the
  // registered ones: "scene Main" has to pass and "scene Nowhere" has to fail.
  void SetUp() override {
    platform::Engine::Shutdown();
    platform::SceneManager::Register("Main", [] {});
  }
  void TearDown() override { platform::Engine::Shutdown(); }
};

TEST_F(ScriptTest, ProblemsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tap 10 20\nfly away\n", "s.txt:2: unknown command 'fly'"},
      {"# fine\n\nat soon tap 1 2\n", "s.txt:3: 'at' needs a number of seconds"},
      {"drag 1 2 3 4\n", "s.txt:1: drag: expects the seconds it lasts"},
      {"scene Nowhere\n", "s.txt:1: scene: no scene named 'Nowhere'"},
      {"tap 1\n", "s.txt:1: tap: expects a point (X Y or @NAME)"},
      {"clock 5\n", "s.txt:1: clock: expects +SECONDS"},
      {"print everything\n", "s.txt:1: print: expects 'scene' or 'object NAME'"},
      {"tap-if 10 20\n", "s.txt:1: tap-if: expects @NAME"},
      {"type\n", "s.txt:1: type: expects the text to type"},
  };
  for (const Case& c : cases) {
    ScriptRunner runner;
    EXPECT_FALSE(runner.LoadText(c.text, "s.txt")) << c.text;
    EXPECT_EQ(runner.error(), c.error);
  }
  ScriptRunner good;
  // "@A" loads although no such object exists, since names are looked up only when the line runs.
  // 1e-50 is too small for a float but still counts as a valid coordinate, unlike the too large
  // 1e39 that is refused elsewhere.
  EXPECT_TRUE(good.LoadText("at 0.5 tap 10 20 # comment\nwait 1\nkey escape\nwait 0.2 scene Main\ndrag @A+3,4 5 6 0.5 1\ntap 1e-50 1\nquit\n",
                            "s.txt"))
      << good.error();
}

TEST(OptionsTest, GoodServersAndLogLevelsPass) {
  for (const char* url : {"http://localhost:8080", "https://example.org/content/", "http://[::1]:8080/x", "http://10.0.0.2"})
    EXPECT_EQ(ParseOptions({"--server", url}).error, "") << url;
  for (const char* level : {"error", "warning", "info", "debug"})
    EXPECT_EQ(ParseOptions({"--log-level", level}).options.logLevel, level);
}

// 1e39 fits a double but not a float, whose largest value is about 3.4e38, while 1e400 and 1e999
// overflow even a double. A point out of range gets a message of its own, but nan is refused as
// not being a point at all.
TEST_F(ScriptTest, NumbersOutOfRangeAreScriptErrorsNotCrashes) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tap 1e39 5\n", "s.txt:1: tap: the point 1e39 5 is out of range (each within +-1e6)"},
      {"move 0 1e300\n", "s.txt:1: move: the point 0 1e300 is out of range (each within +-1e6)"},
      {"tap nan 1\n", "s.txt:1: tap: expects a point (X Y or @NAME)"},
      {"wheel 1e39\n", "s.txt:1: wheel: expects a number within +-10000"},
      {"wheel inf\n", "s.txt:1: wheel: expects a number within +-10000"},
      {"tap @A+1e39,0\n", "s.txt:1: tap: '1e39,0' is not an offset DX,DY (each within +-1e6)"},
      {"drag 1 2 3 4 1e400\n", "s.txt:1: drag: expects the seconds it lasts"},
      {"tap 1 2 99999999999999999999\n", "s.txt:1: tap: unexpected '99999999999999999999'"},
      {"at 1e999 quit\n", "s.txt:1: 'at' needs a number of seconds"},
      {"clock +9.2e11\n", "s.txt:1: clock: expects +SECONDS"},
      {"clock +nan\n", "s.txt:1: clock: expects +SECONDS"},
      {"debug AddCoin1000\n", "s.txt:1: debug: developer commands need --debug"},
  };
  for (const Case& c : cases) {
    ScriptRunner runner;
    EXPECT_FALSE(runner.LoadText(c.text, "s.txt")) << c.text;
    EXPECT_EQ(runner.error(), c.error);
  }
}

// Loading accepts both jumps, because whether one fits depends on the clock when the line runs.
// 3.1e11 seconds are about 9,800 years, which from the year 9000 ends far beyond 9999.
TEST_F(ScriptTest, AClockJumpPastTheCalendarFailsWhereItRuns) {
  platform::WallClock::Set(platform::WallClock::ParseIso8601("9000-01-01T00:00:00Z")->utcTicks, 0);
  ScriptRunner runner;
  ASSERT_TRUE(runner.LoadText("clock +60\nclock +3.1e11\n", "s.txt")) << runner.error();
  const int64_t before = platform::WallClock::UtcTicks();
  // Neither line waits, so a single step of no length runs both.
  runner.Step(0);
  EXPECT_EQ(runner.error(), "s.txt:2: clock: +3.1e11 would take the clock outside years 1-9999");
  // The first jump stays and the refused one adds nothing. The exact comparison relies on a clock
  // that was set standing still between the two readings.
  EXPECT_EQ(platform::WallClock::UtcTicks(), before + 60 * platform::kTicksPerSecond);
  // The clock is shared by the whole test program, so the year 9000 must not reach later tests.
  platform::WallClock::Reset();
}

// A missing object is an error of the moment the line runs: the first step ends before second 1
// and reports nothing, the next one reaches the line and fails.
TEST_F(ScriptTest, UnknownObjectFailsWhenTheLineRuns) {
  ScriptRunner runner;
  ASSERT_TRUE(runner.LoadText("at 1 tap @Nobody\n", "s.txt"));
  runner.Step(0.5);
  EXPECT_EQ(runner.error(), "");
  runner.Step(1.0);
  EXPECT_EQ(runner.error(), "s.txt:1: no active object named 'Nobody' to point at");
}

// Unlike tap, tap-if treats a missing object as nothing to do. The type line is due by the second
// step, so an error from either line would show at the end.
TEST_F(ScriptTest, TapIfPassesOverAnObjectThatIsNotThere) {
  ScriptRunner runner;
  ASSERT_TRUE(runner.LoadText("at 1 tap-if @Nobody\nat 1.2 type \"もち\"\n", "s.txt")) << runner.error();
  runner.Step(1.0);
  runner.Step(1.5);
  EXPECT_EQ(runner.error(), "");
}

// The quotes themselves are dropped, and the two spaces before x separate words without producing
// an empty one.
TEST(ScriptWordsTest, QuotesKeepSpaces) {
  EXPECT_EQ(SplitScriptWords(R"(answer "yes please"  x)"), (std::vector<std::string>{"answer", "yes please", "x"}));
}

}  // namespace
