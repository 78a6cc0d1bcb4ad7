// The nimlet's needs: hunger and loneliness from their reference times, the gauges and
// texts of the status box, and the moods.
#include <algorithm>

#include "core/data_manager.h"
#include "core/game_clock.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"
#include "scenes/main/main_script.h"

namespace nimlet {

using platform::PrefsStore;

namespace {

// Relief of one meal by level, and the debug panel's step by level.
constexpr int kReduce[11] = {0, 600, 900, 1200, 1500, 1800, 2400, 3000, 3600, 4200, 4800};
// Indexed by the level being left, 0 to 9, and each entry equals kReduce one level up: leaving
// level 3 costs 1500, the same as kReduce[4]. The first nine steps add up to 19200, which is
// kSleepHungryTime. Change the two tables together.
constexpr int kAdd[10] = {600, 900, 1200, 1500, 1800, 2400, 3000, 3600, 4200, 4800};

// A stored reference time; damaged text counts as missing, so the newcomer's start
// value applies (written back by the caller's Save).
std::optional<int64_t> ReadReference(const char* key) {
  // A key that was never written is the normal case for a newcomer and returns without a warning;
  // only unreadable text is logged.
  if (!PrefsStore::HasKey(key)) return std::nullopt;
  const std::string text = PrefsStore::GetString(key);
  if (std::optional<int64_t> v = PrefsEx::ParseLong(text)) return v;
  platform::LogWarning(std::string("save repaired: ") + key + " \"" + text +
                       "\" is no time stamp; it starts again as for a new nimlet");
  return std::nullopt;
}

}  // namespace

void MainScript::StartNeeds() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (std::optional<int64_t> meal = ReadReference(DataManager::LAST_MEAL_TIME)) {
    lastMealTime = *meal;
  } else {
    // Must be set before the save, because SaveHungryData derives the reference time from
    // hungryTime.
    hungryTime = kSleepHungryTime;
    SaveHungryData();
  }
  if (std::optional<int64_t> petting = ReadReference(DataManager::LAST_PETTING_TIME)) {
    lastPettingTime = *petting;
  } else {
    // 100 minutes back: the new nimlet is as lonely as it gets.
    lonelyPoint = 100;
    SaveNimletData();
    SaveMasterData();
    // Turns the 100 points into a reference 6000 s in the past. UpdateLonelyData below reads that
    // back as 100 minutes and clamps it to maxLonelyPoint, 20.
    SaveLonelyData();
  }
  UpdateSleepSlot();
  UpdateHungrySlot();
  UpdateLonelyData();
  // Comes before UpdateInfo, which divides by this maximum in ShowPointGauge and prints it.
  dm->maxMyPoint = DataManager::MaxPointForAge(dm->myNimletAge);
  UpdateInfo();
}

// ---- hunger ----

void MainScript::SaveHungryData() {
  const int64_t now = platform::WallClock::UtcTicks();
  // The inverse of UpdateHungrySlot: the hunger is stored as a moment that many seconds ago. With
  // hungryTime 600 the reference is ten minutes before now; zero or a negative value gives now
  // itself.
  lastMealTime = hungryTime > 0 ? AddSeconds(now, -static_cast<int64_t>(hungryTime)) : now;
  PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, lastMealTime);
}

void MainScript::UpdateHungrySlot() {
  // Recomputed from the reference on each call, so a change to hungryTime that is not followed by
  // SaveHungryData is lost here, at the latest on the next one-second step.
  hungryTime = ClampToInt(WholeSecondsSince(lastMealTime, platform::WallClock::UtcTicks()));
  DataManager* dm = DataManager::InstanceIfAny();
  // Asleep, hunger stops at level 9: the reference moves forward with the clock.
  if (dm && dm->isSleeping && hungryTime > kSleepHungryTime) {
    hungryTime = kSleepHungryTime;
    // Without moving the reference, the time slept would count as hunger on waking. At 19205 s the
    // reference is moved to 19200 s ago, and hunger goes on from there once the light is on.
    SaveHungryData();
  }
  const int level = CalcHungryCount();
  hungrySlot.fillAmount = HungryFill(level);
  hungryText.text = HungryPercentText(level);
}

// The cap keeps long starvation from being looked up beyond maxHungryTime.
int MainScript::CalcReduceHungryTime() const { return kReduce[HungryLevel(std::min(hungryTime, maxHungryTime))]; }

int MainScript::CalcAddHungryTime() const {
  const int level = CalcHungryCount();
  // kAdd has no entry for level 10, so this test must stay ahead of the lookup.
  if (level >= 10) {
    platform::Log("呼ばれたらあかん処理");
    return 0;
  }
  return kAdd[level];
}

void MainScript::ApplyMeal() {
  DataManager* dm = DataManager::Instance();
  // Tested on the raw value, before the relief below takes the nimlet out of starvation.
  if (dm && hungryTime >= maxHungryTime) {
    dm->AddLovePoint(-10);
    dm->GetAchievement(15);
  }
  // Hunger beyond the maximum is cut off first, so that a nimlet left alone for days is still
  // relieved by a single meal.
  hungryTime = std::clamp(hungryTime, 0, maxHungryTime);
  hungryTime -= CalcReduceHungryTime();
  // Saved before the gauge is updated, since UpdateHungrySlot recalculates hungryTime from the
  // reference.
  SaveHungryData();
  UpdateHungrySlot();
}

// ---- loneliness ----

void MainScript::SaveLonelyData() {
  const int64_t now = platform::WallClock::UtcTicks();
  lastPettingTime = lonelyPoint > 0 ? AddSeconds(now, -static_cast<int64_t>(lonelyPoint) * 60) : now;
  PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, lastPettingTime);
}

void MainScript::UpdateLonelyData() {
  lonelyTime = ClampToInt(WholeSecondsSince(lastPettingTime, platform::WallClock::UtcTicks()));
  // Whole minutes only: 125 s gives 2 points. From 1200 s on the value stays at 20, while
  // lonelyTime itself keeps growing.
  lonelyPoint = std::clamp(lonelyTime / 60, 0, maxLonelyPoint);
}

// ---- status box ----

bool MainScript::IsSleepy() const {
  DataManager* dm = DataManager::InstanceIfAny();
  // Without a DataManager the nimlet counts as rested.
  return dm && dm->sleepPoint <= 0;
}

void MainScript::UpdateSleepSlot() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  sleepSlot.fillAmount = static_cast<float>(dm->sleepPoint) / 100.0f;
  sleepText.text = std::to_string(dm->sleepPoint) + "%";
}

void MainScript::UpdateInfo() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  ShowPointGauge();
  maxPointText.text = "/" + std::to_string(static_cast<int>(dm->maxMyPoint));
  myLevelText.text = std::to_string(dm->myLevel);
  const std::string age = std::to_string(dm->myNimletAge);
  nimletAgeText.text = GameText("RECORD_AGE", {{"age", age}});
  UpdateName();
}

void MainScript::UpdateName() {
  DataManager* dm = DataManager::Instance();
  // With no nimlet in the room the label keeps its last text.
  if (!dm || !myNimlet) return;
  std::string name = dm->myNimletNickName;
  // The name is rebuilt from the nickname each time, so suffixes do not pile up. Hunger takes
  // precedence when both moods apply.
  if (IsHungry())
    name += GameText("MAIN_HUNGRY");
  else if (IsSleepy())
    name += GameText("MAIN_SLEEPY");
  nimletNameText.text = name;
}

void MainScript::SaveNimletData() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, dm->myNimletAge);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, dm->myNimletNo);
}

void MainScript::SaveMasterData() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PrefsStore::SetInt(DataManager::MY_LEVEL, dm->myLevel);
  PrefsStore::SetInt(DataManager::MY_POINT, dm->myPoint);
}

}  // namespace nimlet
