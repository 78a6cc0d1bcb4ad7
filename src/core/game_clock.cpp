// The game clock that DataManager drives: the point gauge, the one-second step, the day
// change, the sleep bookkeeping, the harvest badge and the play allowance.
#include "core/game_clock.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/data_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"

namespace nimlet {

using platform::PrefsStore;

// Turns elapsed real time into game state. A step paced by frame times updates the sleep gauge and
// the harvest badge; both compare UTC stamps with the present, so a late step only delays the
// result. The play allowance likewise follows from one stamp, the moment at which it is full. The
// helpers at the top saturate where the arithmetic would overflow, so a damaged stamp cannot wrap
// round.
int64_t WholeSecondsSince(int64_t stampTicks, int64_t nowTicks) {
  int64_t diff;
  if (__builtin_sub_overflow(nowTicks, stampTicks, &diff))
    return nowTicks > stampTicks ? std::numeric_limits<int64_t>::max() / platform::kTicksPerSecond
                                 : std::numeric_limits<int64_t>::min() / platform::kTicksPerSecond;
  return diff / platform::kTicksPerSecond;
}

int64_t AddSeconds(int64_t stampTicks, int64_t seconds) {
  int64_t ticks, out;
  if (__builtin_mul_overflow(seconds, platform::kTicksPerSecond, &ticks) ||
      __builtin_add_overflow(stampTicks, ticks, &out))
    return seconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return out;
}

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ---- per frame ----

void DataManager::Update() {
  if (!primary_) return;  // a duplicate waiting for its destruction
  // A frame of 3.4 s runs one step and leaves 2.4 in timer, so the next two frames run a step each
  // as well.
  timer += platform::Time::deltaTime();
  if (timer >= 1) {
    timer -= 1;  // the fraction carries over; at most one step per frame
    ActionPer1sec();
  }
}

void DataManager::UpdatePointGauge() {
  if (levelUpDue || tempMyPoint >= myPoint) return;
  // The count stops one short of maxMyPoint: with a maximum of 100 and a count of 99 the flag is
  // set and the count stays, and calls change nothing while the flag is set.
  if (maxMyPoint <= static_cast<float>(tempMyPoint + 1))
    levelUpDue = true;
  else
    ++tempMyPoint;
}

void DataManager::ActionPer1sec() {
  UpdateSleepData();
  CheckPlantHarvest();
}

// ---- day change ----

void DataManager::Check_Day() {
  const int today = platform::WallClock::Local().day;
  if (PrefsStore::GetInt(FLAG_DAY) == today) return;
  PrefsStore::SetInt(FLAG_DAY, today);
  PrefsStore::SetInt(FLAG_NIGHT_MESSAGE, 0);
  PrefsStore::SetInt(FLAG_MORNING_MESSAGE, 0);
}

// ---- sleep ----

void DataManager::UpdateSleepData() {
  const int64_t elapsed = WholeSecondsSince(lastBedTime, platform::WallClock::UtcTicks());
  sleepLessTime = ClampToInt(elapsed);
  int64_t rest = sleepPoint;
  if (isSleeping) {
    // A stamp ahead of the clock makes elapsed negative and also ends here, with nothing changed.
    if (elapsed <= SleepRecoveryInterval) return;
    rest += elapsed / SleepRecoveryInterval;
    // The remainder must be set before SaveSleepData, which subtracts it from the new stamp. With
    // an interval of 60, for example, 150 s give 2 points and a stamp 30 s back.
    sleepLessTime = static_cast<int>(elapsed % SleepRecoveryInterval);
    SaveSleepData(true);
  } else {
    if (elapsed <= MoveTireInterval) return;
    rest -= elapsed / MoveTireInterval;
    sleepLessTime = static_cast<int>(elapsed % MoveTireInterval);
    SaveSleepData(false);
  }
  // The stamp has already moved on by now, so time spent at 0 or 100 is not saved up for later.
  sleepPoint = static_cast<int>(std::clamp<int64_t>(rest, 0, 100));
  PrefsStore::SetInt(SLEEP_POINT, sleepPoint);
}

void DataManager::SaveSleepData(bool bedIn) {
  const int64_t now = platform::WallClock::UtcTicks();
  // The unconverted remainder stays in the reference, so no second is lost between steps.
  lastBedTime = sleepLessTime > 0 ? AddSeconds(now, -static_cast<int64_t>(sleepLessTime)) : now;
  PrefsEx::SetLong(LAST_BED_TIME, lastBedTime);
  PrefsEx::SetBool(IS_SLEEP, bedIn);
}

// ---- farm ----

int DataManager::IntGetFoodInterval(int plotNo) {
  switch (plotNo) {
    case 0: return 60;
    case 1: return 300;
    case 2: return 600;
    case 3: return 1800;
    case 4: return 3600;
    default: return 0;
  }
}

int DataManager::CountReadyPlots() const {
  const int64_t now = platform::WallClock::UtcTicks();
  int count = 0;
  // The smaller bound keeps the index inside plantTime when plantValue exceeds the number of
  // stamps.
  const int plots = std::min(plantValue, static_cast<int>(plantTime.size()));
  for (int i = 0; i < plots; ++i)
    if (AddSeconds(plantTime[i], IntGetFoodInterval(i)) <= now) ++count;
  return count;
}

void DataManager::CheckPlantHarvest() {
  if (platform::SceneManager::ActiveSceneName() != "Main") return;
  harvestBadge(CountReadyPlots());
}

// ---- play allowance ----

PlayAllowance DataManager::CalcPlayAllowance(int64_t fullGameTimeTicks, int64_t nowUtcTicks) {
  PlayAllowance out;
  // Passing the full time as the later moment yields the seconds still to wait; less than one
  // whole second counts as full.
  const int64_t s = WholeSecondsSince(nowUtcTicks, fullGameTimeTicks);
  if (s <= 0) {
    out.timeToFull = 0;
    out.playValue = maxGame;
    out.countdownText = "MAX";
    return out;
  }
  // The cap keeps a stamp far in the future from demanding more than maxGame intervals of waiting.
  out.timeToFull = std::min<int64_t>(s, static_cast<int64_t>(maxGame) * gameInterval);
  out.playValue = out.timeToFull <= gameInterval ? 2 : out.timeToFull <= 2 * gameInterval ? 1 : 0;
  const int64_t left = out.timeToFull % gameInterval;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
  out.countdownText = text;
  return out;
}

int64_t DataManager::FullGameTimeAfterPlay(int64_t fullGameTimeTicks, int64_t nowUtcTicks) {
  const int64_t toFull = CalcPlayAllowance(fullGameTimeTicks, nowUtcTicks).timeToFull;
  // From full, a play costs one interval counted from now; extending a stamp already in the past
  // would make the wait shorter.
  if (toFull <= 0) return AddSeconds(nowUtcTicks, gameInterval);
  // Extending the stored stamp keeps the waiting already done. With an interval of 600, for
  // example, 700 s left become 1300 and playValue goes from 1 to 0.
  if (toFull <= 2 * gameInterval) return AddSeconds(fullGameTimeTicks, gameInterval);
  return AddSeconds(nowUtcTicks, static_cast<int64_t>(maxGame) * gameInterval);
}

}  // namespace nimlet
