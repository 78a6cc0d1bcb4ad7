// The game clock: sleep bookkeeping with its carried remainder, the one-second step, the
// day change, the harvest badge and the play allowance. The wall clock is fixed.
#include "core/game_clock.h"
#include "core/prefs_ex.h"
#include "game_state_fixture.h"

using namespace nimlet;
using gamestate_test::Seconds;
using platform::PrefsStore;

namespace {

class GameClockTest : public gamestate_test::GameStateTest {};

// Time spent while the game was closed is applied when the record is created, as when
// the program starts with --now hours after the saved bed time.
TEST_F(GameClockTest, SleepBookkeepingAtStart) {
  const struct {
    const char* name;
    bool asleep;
    int64_t elapsed;
    int restBefore;
    int restAfter;
    int carried;  // seconds left in the reference after the step
  } cases[] = {
      {"asleep exactly 60 s: nothing yet", true, 60, 50, 50, 60},
      {"asleep 61 s: one point, 1 s carried", true, 61, 50, 51, 1},
      {"asleep 5 min from 98 stops at 100", true, 300, 98, 100, 0},
      {"a whole night asleep", true, 8 * 3600, 20, 100, 0},
      {"awake 600 s: nothing yet", false, 600, 80, 80, 600},
      {"awake 1801 s: minus 3, 1 s carried", false, 1801, 80, 77, 1},
      {"a whole night awake", false, 8 * 3600, 100, 52, 0},
      {"awake for days stops at 0", false, 5 * 86400, 30, 0, 0},
      {"clock set back: nothing", true, -500, 50, 50, -500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine::Shutdown();
    PrefsStore::DeleteAll();
    const int64_t bedTime = kStart - Seconds(c.elapsed);
    SetStamp(DataManager::LAST_BED_TIME, bedTime);
    PrefsEx::SetBool(DataManager::IS_SLEEP, c.asleep);
    PrefsStore::SetInt(DataManager::SLEEP_POINT, c.restBefore);
    DataManager& dm = CreateDataManager();
    EXPECT_EQ(dm.sleepPoint, c.restAfter);
    EXPECT_EQ(PrefsStore::GetInt(DataManager::SLEEP_POINT), c.restAfter);
    EXPECT_EQ(Stamp(DataManager::LAST_BED_TIME), kStart - Seconds(c.carried));
    EXPECT_EQ(PrefsEx::GetBool(DataManager::IS_SLEEP), c.asleep);
  }
}

// Stepping once a second for an hour loses no second: the reference only ever moves by
// whole rest points, whatever the phase of the steps.
TEST_F(GameClockTest, OneSecondStepsCarryTheRemainder) {
  SetStamp(DataManager::LAST_BED_TIME, kStart);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, 100);
  DataManager& dm = CreateDataManager();
  const int64_t reference = kStart;
  for (int second = 1; second <= 3601; ++second) {
    Frames(4, 0.25);
    const int lost = 100 - dm.sleepPoint;
    ASSERT_EQ(dm.lastBedTimeTicks(), reference + Seconds(600) * lost) << "after " << second << " s";
  }
  EXPECT_EQ(dm.sleepPoint, 94);
  // Stopping and starting again lands on the same rest value as one long step.
  const int64_t now = Now();
  platform::Engine::Shutdown();
  platform::WallClock::Set(now + Seconds(1799), kOffsetMinutes);
  DataManager& again = CreateDataManager();
  EXPECT_EQ(again.sleepPoint, 100 - (3601 + 1799) / 600);
}

TEST_F(GameClockTest, OneStepPerSecondWithTheFractionCarried) {
  CreateDataManager();
  LoadScene("Main");
  int steps = 0;
  DataManager::Instance()->harvestBadge.SetUnowned([&](int) { ++steps; });
  Frames(40, 0.25);
  EXPECT_EQ(steps, 10);
  Frames(11, 0.3);  // 3.3 s in frames that do not divide a second
  EXPECT_EQ(steps, 13);
}

TEST_F(GameClockTest, DayChangeComparesOnlyTheDayOfTheMonth) {
  const struct { const char* name; int storedDay; bool reset; } cases[] = {
      {"same day", 14, false},
      {"same day of a later month", 14, false},
      {"next day", 13, true},
      {"first start", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine::Shutdown();
    PrefsStore::DeleteAll();
    PrefsStore::SetInt(DataManager::FLAG_DAY, c.storedDay);
    PrefsEx::SetBool(DataManager::FLAG_MORNING_MESSAGE, true);
    PrefsEx::SetBool(DataManager::FLAG_NIGHT_MESSAGE, true);
    CreateDataManager();
    EXPECT_EQ(PrefsStore::GetInt(DataManager::FLAG_DAY), 14);
    EXPECT_EQ(PrefsEx::GetBool(DataManager::FLAG_MORNING_MESSAGE), !c.reset);
    EXPECT_EQ(PrefsEx::GetBool(DataManager::FLAG_NIGHT_MESSAGE), !c.reset);
  }
}

TEST_F(GameClockTest, LaterCopiesStillRunTheDayCheck) {
  CreateDataManager();
  platform::WallClock::Advance(86400);
  CreateDataManager();  // a scene that carries its own copy
  EXPECT_EQ(PrefsStore::GetInt(DataManager::FLAG_DAY), 15);
}

TEST_F(GameClockTest, HarvestBadgeCountsReadyPlotsInTheMainScene) {
  const int grow[] = {60, 300, 600, 1800, 3600};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DataManager::IntGetFoodInterval(i), grow[i]);
  EXPECT_EQ(DataManager::IntGetFoodInterval(5), 0);
  EXPECT_EQ(DataManager::IntGetFoodInterval(-1), 0);

  // Plot 0 is ready, plot 3 was planted ahead of the clock, the others are ready 3 s in.
  PrefsEx::SetLongArray(DataManager::ARRAY_PLANT_TIME,
                        std::vector<int64_t>{kStart - Seconds(60), kStart - Seconds(297), kStart - Seconds(597),
                                             kStart + Seconds(5000), kStart - Seconds(3597)});
  DataManager& dm = CreateDataManager();
  std::vector<int> shown;
  dm.harvestBadge.SetUnowned([&](int n) { shown.push_back(n); });
  Frames(4, 0.25);
  EXPECT_TRUE(shown.empty()) << "no badge outside the main scene";
  LoadScene("Main");
  Frames(4, 0.25);  // 2 s in
  platform::WallClock::Advance(1);
  Frames(4, 0.25);  // 4 s in
  EXPECT_EQ(shown, (std::vector<int>{1, 4}));
  dm.plantTime.assign(5, kStart + Seconds(100000));
  Frames(4, 0.25);
  EXPECT_EQ(shown.back(), 0) << "0 hides the badge";
}

TEST_F(GameClockTest, PlayAllowanceFromTheFullTime) {
  const struct { int64_t s; int64_t timeToFull; int plays; const char* text; } cases[] = {
      {-50, 0, 3, "MAX"},      {0, 0, 3, "MAX"},         {1, 1, 2, "00:01"},     {899, 899, 2, "14:59"},
      {900, 900, 2, "00:00"},  {901, 901, 1, "00:01"},   {1800, 1800, 1, "00:00"}, {1801, 1801, 0, "00:01"},
      {2700, 2700, 0, "00:00"}, {9000, 2700, 0, "00:00"},
  };
  for (const auto& c : cases) {
    PlayAllowance a = DataManager::CalcPlayAllowance(kStart + Seconds(c.s), kStart);
    EXPECT_EQ(a.timeToFull, c.timeToFull) << c.s;
    EXPECT_EQ(a.playValue, c.plays) << c.s;
    EXPECT_EQ(a.countdownText, c.text) << c.s;
  }
  // Fractions of a second are dropped toward zero.
  EXPECT_EQ(DataManager::CalcPlayAllowance(kStart + Seconds(1) - 1, kStart).countdownText, "MAX");
}

TEST_F(GameClockTest, PayingAPlayMovesTheFullTimeLater) {
  const struct { int64_t s; int64_t after; } cases[] = {
      {-100, 900},         // all plays there: full again 900 s from now
      {0, 900},
      {1, 901},            // one or two plays missing: one more interval
      {1800, 2700},
      {1801, 2700},        // none left (paid with a ticket's game): capped at three intervals
      {99999, 2700},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataManager::FullGameTimeAfterPlay(kStart + Seconds(c.s), kStart), kStart + Seconds(c.after)) << c.s;
}

TEST_F(GameClockTest, TimeArithmeticSaturatesOnDamagedStamps) {
  EXPECT_EQ(WholeSecondsSince(kStart - Seconds(90) - 1, kStart), 90);
  EXPECT_EQ(WholeSecondsSince(kStart + Seconds(90) + 1, kStart), -90);
  EXPECT_GT(WholeSecondsSince(INT64_MIN, kStart), 0);
  EXPECT_LT(WholeSecondsSince(INT64_MAX, -kStart), 0);
  EXPECT_EQ(AddSeconds(INT64_MAX - 5, 10), INT64_MAX);
  EXPECT_EQ(ClampToInt(int64_t{1} << 40), INT32_MAX);

  // A bed time from the year 1 while awake: rest drains to 0 without overflow.
  SetStamp(DataManager::LAST_BED_TIME, 0);
  DataManager& dm = CreateDataManager();
  EXPECT_EQ(dm.sleepPoint, 0);
}

}  // namespace
