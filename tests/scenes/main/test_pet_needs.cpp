// The nimlet's needs in the main scene: hunger and loneliness from their reference times,
// meals, moods and the status box texts.
#include "core/game_state_fixture.h"
#include "core/prefs_ex.h"
#include "platform/core/app_events.h"
#include "scenes/main/main_script.h"

using namespace nimlet;
using gamestate_test::Seconds;
using platform::PrefsStore;

namespace {

// Tests write their stamps to the store first and call StartMain after, because hunger and
// loneliness are worked out from those stamps when the scene starts.
class PetNeedsTest : public gamestate_test::GameStateTest {
 protected:
  // A main scene with the record and the needs started.
  MainScript& StartMain() {
    // A record that a test has already made is kept; otherwise one is created before the scene's
    // script needs it.
    if (!DataManager::InstanceIfAny()) CreateDataManager();
    LoadScene("Main");
    platform::GameObject& scene = platform::GameObject::Create("MainScript");
    MainScript& ms = scene.AddComponent<MainScript>();
    Frames(1);  // Start
    return ms;
  }
  // A negative value puts the meal in the future, which is how the row for a clock set back is
  // made.
  void SetMeal(int64_t secondsAgo) { SetStamp(DataManager::LAST_MEAL_TIME, Now() - Seconds(secondsAgo)); }
};

TEST_F(PetNeedsTest, HungerLevelsGaugesAndRelief) {
  // The relief is the width of the level below: at 1500 it is 1500 - 600 = 900, which leads back
  // to 600, the start of level 1. Rows come in pairs around some limits, such as 599 and 600, to
  // pin that a level begins exactly on its limit.
  const struct { int t; int level; float fill; const char* text; bool canEat; int relief; } cases[] = {
      {-100, 0, 1.0f, "100%", false, 0},  // clock set back
      {0, 0, 1.0f, "100%", false, 0},      {599, 0, 1.0f, "100%", false, 0},    {600, 1, 0.9f, "90%", true, 600},
      {1499, 1, 0.9f, "90%", true, 600},   {1500, 2, 0.8f, "80%", true, 900},   {2700, 3, 0.7f, "70%", true, 1200},
      {4200, 4, 0.6f, "60%", true, 1500},  {6000, 5, 0.5f, "50%", true, 1800},  {8400, 6, 0.4f, "40%", true, 2400},
      {11400, 7, 0.3f, "30%", true, 3000}, {15000, 8, 0.2f, "20%", true, 3600}, {19199, 8, 0.2f, "20%", true, 3600},
      {19200, 9, 0.1f, "10%", true, 4200}, {23999, 9, 0.1f, "10%", true, 4200}, {24000, 10, 0.0f, "0%", true, 4800},
      {43200, 10, 0.0f, "0%", true, 4800},
  };
  MainScript& ms = StartMain();
  for (const auto& c : cases) {
    SetMeal(c.t);
    // StartNeeds reads the stored meal time again, so one scene serves all the rows.
    ms.StartNeeds();
    // The time itself is not clamped: the row at -100 keeps -100 and just counts as level 0 with a
    // full gauge.
    EXPECT_EQ(ms.hungryTime, c.t);
    EXPECT_EQ(ms.CalcHungryCount(), c.level) << c.t;
    EXPECT_FLOAT_EQ(ms.hungrySlot.fillAmount, c.fill) << c.t;
    EXPECT_EQ(ms.hungryText.text, c.text) << c.t;
    EXPECT_EQ(ms.CheckCanEat(), c.canEat) << c.t;
    EXPECT_EQ(ms.CalcReduceHungryTime(), c.relief) << c.t;
  }
}

TEST_F(PetNeedsTest, DebugHungerStepIsTheReverseTable) {
  MainScript& ms = StartMain();
  // Each step leads from the start of one level to the start of the next, so at[level] +
  // add[level] is the next entry of at, as in 600 + 900 = 1500. The last one, 19200 + 4800,
  // reaches 24000.
  const int add[] = {600, 900, 1200, 1500, 1800, 2400, 3000, 3600, 4200, 4800};
  const int at[] = {0, 600, 1500, 2700, 4200, 6000, 8400, 11400, 15000, 19200};
  for (int level = 0; level < 10; ++level) {
    ms.hungryTime = at[level];
    EXPECT_EQ(ms.CalcAddHungryTime(), add[level]) << level;
  }
  // Level 10 has no level above it, so the step is 0 and the call leaves one log line.
  ms.hungryTime = 24000;
  EXPECT_EQ(ms.CalcAddHungryTime(), 0);
  EXPECT_EQ(CountLogs("呼ばれたらあかん処理"), 1);
}

TEST_F(PetNeedsTest, AMealLowersHungerByAboutOneLevel) {
  // Hunger beyond 24000 is cut to 24000 before the relief is taken off: 43200 ends at 24000 - 4800
  // = 19200, not at 38400. One second below starving, 23999 - 4200 = 19799 is still level 9, and
  // no love is lost.
  const struct { int before; int after; float loveChange; bool starving; } cases[] = {
      {43200, 19200, -10, true},  // starving: love lost and achievement 15
      {24000, 19200, -10, true},
      {23999, 19799, 0, false},
      {1499, 899, 0, false},
      {599, 599, 0, false},       // level 0 gets no relief
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // Love and achievements are stored, so the engine and the store are both emptied for each row;
    // otherwise the achievement of a starving row would show up in the later ones.
    platform::Engine::Shutdown();
    PrefsStore::DeleteAll();
    events.clear();
    SetMeal(c.before);
    MainScript& ms = StartMain();
    DataManager& dm = *DataManager::Instance();
    // Love is read before the meal, since the table holds the change and not the total.
    const float love = dm.myLovePt;
    ms.ApplyMeal();
    EXPECT_EQ(ms.hungryTime, c.after);
    // The stored meal time moves along with hungryTime, so a later start works out the same
    // hunger.
    EXPECT_EQ(Stamp(DataManager::LAST_MEAL_TIME), Now() - Seconds(c.after));
    EXPECT_FLOAT_EQ(dm.myLovePt, love + c.loveChange);
    EXPECT_EQ(dm.getAchievement[15], c.starving ? 1 : 0);
  }
}

TEST_F(PetNeedsTest, ASleepingNimletIsHeldAtLevelNine) {
  // Hunger 1000 at bedtime, ten hours asleep.
  PrefsEx::SetBool(DataManager::IS_SLEEP, true);
  SetStamp(DataManager::LAST_BED_TIME, Now());
  // That is 37000 seconds since the meal, which would be level 10 for a nimlet that is awake;
  // asleep it stops at 19200, where level 9 begins.
  SetMeal(1000 + 10 * 3600);
  MainScript& ms = StartMain();
  EXPECT_EQ(ms.hungryTime, 19200);
  EXPECT_EQ(ms.CalcHungryCount(), 9);
  EXPECT_EQ(ms.hungryText.text, "10%");
  EXPECT_EQ(Stamp(DataManager::LAST_MEAL_TIME), Now() - Seconds(19200)) << "the reference moved with the clock";

  // Awake again, hunger grows from there.
  DataManager::Instance()->isSleeping = false;
  platform::WallClock::Advance(3600);
  Frames(61);
  // At least, not exactly: the frames may add time of their own to the hour.
  EXPECT_GE(ms.hungryTime, 19200 + 3600);
}

TEST_F(PetNeedsTest, ANewNimletStartsHungryAndLonely) {
  MainScript& ms = StartMain();
  // 19200 is short of the 24000 at which a meal costs love, so the first meal of a new nimlet
  // carries no penalty.
  EXPECT_EQ(ms.hungryTime, 19200);
  EXPECT_EQ(ms.CalcHungryCount(), 9);
  EXPECT_EQ(ms.lonelyPoint, 20);
  // 6000 seconds are 100 minutes, far more than the 20 that fill loneliness, so the points stand
  // at their upper limit.
  EXPECT_EQ(Stamp(DataManager::LAST_PETTING_TIME), Now() - Seconds(6000));
  EXPECT_EQ(Stamp(DataManager::LAST_MEAL_TIME), Now() - Seconds(19200));
  // The nimlet and master data are stored with it.
  EXPECT_TRUE(PrefsStore::HasKey(DataManager::MY_NIMLET_AGE));
  EXPECT_TRUE(PrefsStore::HasKey(DataManager::MY_NIMLET_NO));
  EXPECT_TRUE(PrefsStore::HasKey(DataManager::MY_LEVEL));
  EXPECT_TRUE(PrefsStore::HasKey(DataManager::MY_POINT));
}

TEST_F(PetNeedsTest, LonelinessFromTheLastPetting) {
  // One point for each full minute, rounded down and held between 0 and 20: 7:59 gives 7, three
  // hours give 20, and a petting time in the future gives 0.
  const struct { int64_t ago; int points; } cases[] = {
      {0, 0}, {59, 0}, {7 * 60, 7}, {7 * 60 + 59, 7}, {20 * 60, 20}, {3 * 3600, 20}, {-600, 0}};
  for (const auto& c : cases) {
    // The scene is built anew for each row because loneliness is read at the start; the store
    // needs no clearing, as the row overwrites the stamp.
    platform::Engine::Shutdown();
    SetStamp(DataManager::LAST_PETTING_TIME, Now() - Seconds(c.ago));
    MainScript& ms = StartMain();
    EXPECT_EQ(ms.lonelyPoint, c.points) << c.ago;
  }
}

TEST_F(PetNeedsTest, PettingLowersLonelinessIntoANewReference) {
  // The odd 30 seconds show what saving does: points are turned back into whole minutes, so after
  // five strokes the stamp lies 7:00 back and not 7:30.
  SetStamp(DataManager::LAST_PETTING_TIME, Now() - Seconds(12 * 60 + 30));
  MainScript& ms = StartMain();
  ASSERT_EQ(ms.lonelyPoint, 12);
  ms.lonelyPoint -= 5;  // five strokes
  ms.SaveLonelyData();
  // Reading the points back from the new stamp proves that saving and loading agree on 7.
  ms.UpdateLonelyData();
  EXPECT_EQ(ms.lonelyPoint, 7);
  EXPECT_EQ(Stamp(DataManager::LAST_PETTING_TIME), Now() - Seconds(7 * 60));
  ms.lonelyPoint = 0;
  ms.SaveLonelyData();
  EXPECT_EQ(Stamp(DataManager::LAST_PETTING_TIME), Now());
}

TEST_F(PetNeedsTest, ReturningFromTheBackgroundRereadsLoneliness) {
  SetStamp(DataManager::LAST_PETTING_TIME, Now());
  MainScript& ms = StartMain();
  // The clock moves without a frame or an event, so the points stay at 0 until the return to the
  // foreground works them out again.
  platform::WallClock::Advance(9 * 60);
  EXPECT_EQ(ms.lonelyPoint, 0) << "loneliness changes only at its moments";
  platform::AppEvents::Broadcast(platform::AppFocus::Background);
  platform::AppEvents::Broadcast(platform::AppFocus::Foreground);
  EXPECT_EQ(ms.lonelyPoint, 9);
}

TEST_F(PetNeedsTest, Moods) {
  MainScript& ms = StartMain();
  DataManager& dm = *DataManager::Instance();
  // Hungry begins at 24000, unhappy at 43200, and sleepy needs a rest of exactly 0. Being asleep
  // takes the sadness out of tiredness: with rest 0 the nimlet is sleepy in both rows, but sad
  // just in the one where it is awake.
  const struct { int hunger; int rest; bool asleep; bool unhappy, hungry, sleepy, sad; } cases[] = {
      {23999, 50, false, false, false, false, false}, {24000, 50, false, false, true, false, true},
      {43199, 50, false, false, true, false, true},   {43200, 50, false, true, true, false, true},
      {100, 0, false, false, false, true, true},      {100, 0, true, false, false, true, false},
      {100, 1, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    ms.hungryTime = c.hunger;
    dm.sleepPoint = c.rest;
    EXPECT_EQ(ms.IsUnHappy(), c.unhappy) << c.hunger << "/" << c.rest;
    EXPECT_EQ(ms.IsHungry(), c.hungry) << c.hunger << "/" << c.rest;
    EXPECT_EQ(ms.IsSleepy(), c.sleepy) << c.hunger << "/" << c.rest;
    EXPECT_EQ(ms.IsSad(c.asleep), c.sad) << c.hunger << "/" << c.rest;
  }
}

TEST_F(PetNeedsTest, NameSuffixAndAgeInFourLanguages) {
  MainScript& ms = StartMain();
  DataManager& dm = *DataManager::Instance();
  dm.myNimletNickName = "Momo";
  dm.myNimletAge = 3;
  // The brackets differ too: full-width for TW and CN, plain for JP and EN, and the texts must
  // match to the character.
  const struct { const char* lang; int hunger; int rest; const char* name; const char* age; } cases[] = {
      {"JP", 24000, 0, "Momo(腹ペコ)", "3さい"},  // hungry wins over sleepy
      {"EN", 24000, 50, "Momo(Hungry)", "Age 3"},
      {"TW", 100, 0, "Momo（睡眠不足）", "3歲"},
      {"CN", 100, 0, "Momo（睡眠不足）", "3岁"},
      {"EN", 100, 0, "Momo(Sleepy)", "Age 3"},
      {"JP", 100, 0, "Momo(寝不足)", "3さい"},
      {"TW", 24000, 9, "Momo（空腹）", "3歲"},
      {"CN", 100, 50, "Momo", "3岁"},
  };
  ms.nimletNameText.text = "unset";
  ms.UpdateInfo();
  EXPECT_EQ(ms.nimletNameText.text, "unset") << "without a nimlet the label is left alone";
  ms.myNimlet = platform::GameObject::Create("Nimlet").handle();
  for (const auto& c : cases) {
    // The language is read from the store at each UpdateInfo, so it can change between rows
    // without a reload.
    PrefsStore::SetString(DataManager::SETTING_LANGUAGE, c.lang);
    ms.hungryTime = c.hunger;
    dm.sleepPoint = c.rest;
    ms.UpdateInfo();
    EXPECT_EQ(ms.nimletNameText.text, c.name) << c.lang;
    EXPECT_EQ(ms.nimletAgeText.text, c.age) << c.lang;
  }
}

TEST_F(PetNeedsTest, StatusBoxShowsPointsRestAndLevel) {
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 9);
  PrefsStore::SetInt(DataManager::MY_POINT, 165);
  PrefsStore::SetInt(DataManager::MY_LEVEL, 9);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, 37);
  SetStamp(DataManager::LAST_BED_TIME, Now());
  MainScript& ms = StartMain();
  EXPECT_EQ(ms.maxPointText.text, "/660");
  EXPECT_EQ(ms.pointText.text, "165");
  // The maximum goes with the age, 660 at nine and 700 at ten, so 165 points fill a quarter of the
  // gauge.
  EXPECT_FLOAT_EQ(ms.myPointSlot.fillAmount, 165.0f / 660);
  EXPECT_EQ(ms.myLevelText.text, "9");
  EXPECT_EQ(ms.sleepText.text, "37%");
  EXPECT_FLOAT_EQ(ms.sleepSlot.fillAmount, 0.37f);
  DataManager::Instance()->myNimletAge = 10;
  // The new age reaches the label when StartNeeds works the maximum out again.
  ms.StartNeeds();
  EXPECT_EQ(ms.maxPointText.text, "/700");
}

TEST_F(PetNeedsTest, PerSecondStepRefreshesTheGauges) {
  // Ten seconds before level 1, so the 12 seconds of frames carry hunger over the limit at 600.
  SetMeal(590);
  MainScript& ms = StartMain();
  EXPECT_EQ(ms.hungryText.text, "100%");
  Frames(4 * 12, 0.25);  // 12 s
  EXPECT_EQ(ms.hungryText.text, "90%");
  DataManager::Instance()->AddSleepPoint(-40);
  // Four quarter-second frames make up the one second that the gauges' step waits for.
  Frames(4, 0.25);
  EXPECT_EQ(ms.sleepText.text, "60%");
}

TEST_F(PetNeedsTest, TheRecordsPointGaugeDrawsIntoTheStatusBox) {
  PrefsStore::SetInt(DataManager::MY_POINT, 10);
  MainScript& ms = StartMain();
  DataManager::Instance()->AddPoint();
  DataManager::Instance()->UpdatePointGauge();
  Frames(1);
  EXPECT_EQ(ms.pointText.text, "11");
  // No age is stored here, and the maximum of a new nimlet is 300.
  EXPECT_FLOAT_EQ(ms.myPointSlot.fillAmount, 11.0f / 300);
}

TEST_F(PetNeedsTest, DamagedReferencesStartAsForANewNimlet) {
  PrefsStore::SetString(DataManager::LAST_MEAL_TIME, "noon");
  PrefsStore::SetString(DataManager::LAST_PETTING_TIME, "");
  MainScript& ms = StartMain();
  EXPECT_EQ(ms.hungryTime, 19200);
  EXPECT_EQ(ms.lonelyPoint, 20);
  EXPECT_EQ(Stamp(DataManager::LAST_MEAL_TIME), Now() - Seconds(19200));
  // One log line for each of the two unreadable stamps; both are replaced by the values of a new
  // nimlet.
  EXPECT_EQ(CountLogs("save repaired"), 2);
}

}  // namespace
