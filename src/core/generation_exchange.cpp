// Storing the current generation and calling an earlier one back.
#include "core/generation_exchange.h"

#include "core/data_manager.h"
#include <algorithm>

#include "core/prefs_ex.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"

namespace nimlet::GenerationExchange {

using platform::PrefsStore;

GenerationRecord CurrentRecord(const DataManager& dm) {
  GenerationRecord r;
  // The stored key wins over the field. The number decides which element StoreCurrent writes, so a
  // field that differs from the store cannot send the record to another generation's place.
  r.generation = PrefsStore::HasKey(DataManager::NOW_NIMLET_GENERATION)
                     ? PrefsStore::GetInt(DataManager::NOW_NIMLET_GENERATION)
                     : dm.nowNimletGeneration;
  // Generations count from 1, and Exchange refuses anything lower, so zero or a negative number is
  // filed as 1.
  if (r.generation <= 0) r.generation = 1;
  // From here on the list has to match what LoadGeneration restores. A value copied in only one of
  // the two places would not survive an exchange.
  r.kind = dm.myNimletNo;
  r.nickname = dm.myNimletNickName;
  r.birthday = dm.myNimletBirthDay;
  r.age = dm.myNimletAge;
  r.scale = dm.myNimletScale;
  r.snack = dm.mySnackPt;
  r.vegetable = dm.myVegetablePt;
  r.sweets = dm.mySweetsPt;
  r.love = dm.myLovePt;
  r.sleepPoint = dm.sleepPoint;
  return r;
}

void StoreCurrent(const DataManager& dm) { DataManager::WriteGenerationRecord(CurrentRecord(dm)); }

// At age 3 the cap is 420: 419 stays 419, while 420 or more becomes 410. At age 10 it is 700, so
// 700 becomes 690. The result is below the cap in either case.
int CapLevelPoints(int point, int age) {
  const int cap = age <= 9 ? 300 + 40 * age : 700;
  return point >= cap ? cap - 10 : point;
}

// Fills the fields first and then stores the same values under their keys, so memory and store
// agree afterwards. The nimlet being replaced is not saved here; Exchange does that beforehand.
bool LoadGeneration(DataManager& dm, int generation) {
  std::optional<GenerationRecord> found = dm.ReadGenerationRecord(generation);
  if (!found) return false;
  GenerationRecord r = *found;
  // The element's number has to win. If element 2 named generation 5 and that were kept, the next
  // StoreCurrent would write this nimlet over element 5.
  if (r.generation != generation) {
    platform::LogWarning("generation " + std::to_string(generation) + " record names generation " +
                         std::to_string(r.generation) + "; called back as " + std::to_string(generation));
    r.generation = generation;
  }
  dm.nowNimletGeneration = r.generation;
  dm.myNimletNo = r.kind;
  dm.myNimletNickName = r.nickname;
  dm.myNimletBirthDay = r.birthday;
  dm.myNimletAge = r.age;
  dm.myNimletScale = r.scale;
  dm.mySnackPt = r.snack;
  dm.myVegetablePt = r.vegetable;
  dm.mySweetsPt = r.sweets;
  dm.myLovePt = r.love;
  dm.sleepPoint = r.sleepPoint;
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, r.generation);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, r.kind);
  PrefsStore::SetString(DataManager::MY_NIMLET_NICKNAME, r.nickname);
  PrefsStore::SetString(DataManager::MY_NIMLET_BIRTHDAY, r.birthday);
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, r.age);
  PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, r.scale);
  PrefsStore::SetInt(DataManager::MY_SNACK_PT, r.snack);
  PrefsStore::SetInt(DataManager::MY_VEGETABLE_PT, r.vegetable);
  PrefsStore::SetInt(DataManager::MY_SWEETS_PT, r.sweets);
  PrefsStore::SetFloat(DataManager::MY_LOVE_PT, r.love);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, r.sleepPoint);
  // Needs the new kind in myNimletNo, so it runs after the fields are set.
  dm.UpdateNimletName();

  // The record carries no level points, so those of the replaced nimlet carry over and are only
  // fitted to the new age.
  const int capped = CapLevelPoints(dm.myPoint, r.age);
  if (capped != dm.myPoint) {
    dm.myPoint = capped;
    dm.tempMyPoint = capped;
    PrefsStore::SetInt(DataManager::MY_POINT, capped);
  }
  // The threshold follows the restored age even when the points needed no capping.
  dm.maxMyPoint = DataManager::MaxPointForAge(r.age);

  // Fed and petted just now: the needs of the nimlet called back start afresh.
  const int64_t now = platform::WallClock::UtcTicks();
  PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, now);
  PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, now);
  dm.isSleeping = false;
  PrefsEx::SetBool(DataManager::IS_SLEEP, false);
  return true;
}

bool Exchange(DataManager& dm, int generation) {
  const int latest = PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION);
  // The larger of the stored and the in-memory count is the limit. With 3 stored and 4 in the
  // field, 4 passes and 5 is refused.
  if (generation < 1 || generation > std::max(latest, dm.latestNimletGeneration)) {
    platform::LogError("generation " + std::to_string(generation) + " cannot be called back: there are " +
                       std::to_string(latest) + " generations");
    return false;
  }
  // Read first, so a missing record leaves the current nimlet where it is.
  if (!dm.ReadGenerationRecord(generation)) return false;
  // Has to come before LoadGeneration, which overwrites every field that CurrentRecord reads.
  StoreCurrent(dm);
  return LoadGeneration(dm, generation);
}

}  // namespace nimlet::GenerationExchange
