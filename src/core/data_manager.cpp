// DataManager: creation (loading and mending the saved game) and its mutations. The clock
// is in game_clock.cpp, the achievement ledger in achievements.cpp.
#include "core/data_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "core/game_tables.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "platform/core/app_events.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/wall_clock.h"

namespace nimlet {

using platform::PrefKind;
using platform::PrefsStore;

namespace {

// Subtracted from the load time to give defaults such as the last ticket advertisement and the
// plot stamps, so a fresh save starts as if an hour had already passed since them.
constexpr int64_t kHour = 3600 * platform::kTicksPerSecond;

// Rounds a scale that moves in steps of 0.1 back onto its step, so eight steps from 0.7
// land on 1.5 exactly and not a float's width beside it.
float OnTenth(float value) { return std::round(value * 10.0f) / 10.0f; }

void LogRepair(const std::string& line) { platform::LogWarning("save repaired: " + line); }

// Reads an int array and brings it to its length: existing elements kept, new ones from
// fill(i), surplus dropped. Missing: made from fill. Either change is stored.
std::vector<int32_t> ReadIntArray(const char* key, int length, const std::function<int32_t(int)>& fill,
                                  const char* resizeMessage = nullptr) {
  // An array that already has the right length is returned without touching the store; only a
  // missing or resized one reaches the write at the end.
  std::vector<int32_t> values;
  if (PrefsStore::HasKey(key)) {
    values = PrefsEx::GetIntArray(key);
    if (values.size() == static_cast<size_t>(length)) return values;
    const size_t old = values.size();
    // Starting at the old size hands fill the true index of each new slot, so per-index defaults
    // land where they belong. With 3 stored and length 5, slots 3 and 4 are filled; with 7 stored
    // the loop does nothing and the resize drops the last two.
    for (int i = static_cast<int>(old); i < length; ++i) values.push_back(fill(i));
    values.resize(length);
    // A caller that passes its own message treats a length change as expected, so it goes to the
    // ordinary log instead of being reported as a repair.
    if (resizeMessage)
      platform::Log(std::string(resizeMessage) + std::to_string(old) + "→" + std::to_string(length));
    else
      LogRepair(std::string(key) + " had " + std::to_string(old) + " elements; now " + std::to_string(length));
  } else {
    for (int i = 0; i < length; ++i) values.push_back(fill(i));
  }
  PrefsEx::SetIntArray(key, values);
  return values;
}

// A stamp stored as decimal ticks; missing or damaged: the default, stored.
int64_t ReadStamp(const char* key, int64_t fallback) {
  // The key is tested first so that a missing stamp gets its default silently, while a damaged one
  // is logged with the text it held.
  if (PrefsStore::HasKey(key)) {
    const std::string text = PrefsStore::GetString(key);
    if (std::optional<int64_t> v = PrefsEx::ParseLong(text)) return *v;
    LogRepair(std::string(key) + " \"" + text + "\" is no time stamp; set to its default");
  }
  // Storing the default fixes the moment: if it were only returned, a fallback derived from the
  // current time would move forward at every start.
  PrefsEx::SetLong(key, fallback);
  return fallback;
}

// The kind each key must have in the store; RepairStoredKinds converts or deletes entries that
// differ from it. Arrays, dictionaries and time stamps are kept as strings, booleans as integers.
// A new key has to be listed with the kind its reads and writes use, since a wrong kind here would
// make the repair turn good values into the wrong kind at every load. Keys not listed are left
// alone.
constexpr SaveKeyInfo kSaveKeys[] = {
    {DataManager::MY_CODE, PrefKind::String},
    {DataManager::MY_ROOM_SCALE, PrefKind::Float},
    {DataManager::MY_LEVEL, PrefKind::Int},
    {DataManager::MY_POINT, PrefKind::Int},
    {DataManager::MY_COIN, PrefKind::Int},
    {DataManager::MY_BEST_ESCAPE_COIN, PrefKind::Int},
    {DataManager::LATEST_NIMLET_GENERATION, PrefKind::Int},
    {DataManager::NOW_NIMLET_GENERATION, PrefKind::Int},
    {DataManager::MY_NIMLET_NICKNAME, PrefKind::String},
    {DataManager::MY_NIMLET_BIRTHDAY, PrefKind::String},
    {DataManager::MY_NIMLET_NO, PrefKind::Int},
    {DataManager::MY_NIMLET_AGE, PrefKind::Int},
    {DataManager::MY_NIMLET_SCALE, PrefKind::Float},
    {DataManager::MY_SNACK_PT, PrefKind::Int},
    {DataManager::MY_VEGETABLE_PT, PrefKind::Int},
    {DataManager::MY_SWEETS_PT, PrefKind::Int},
    {DataManager::MY_LOVE_PT, PrefKind::Float},
    {DataManager::SLEEP_POINT, PrefKind::Int},
    {DataManager::MY_NIMLET_SLEEP_POS, PrefKind::String},
    {DataManager::PREVIOUS_NIMLET_GENERATION, PrefKind::Int},
    {DataManager::PREVIOUS_NIMLET_DATE, PrefKind::String},
    {DataManager::GET_DROP_ITEM_VALUE, PrefKind::Int},
    {DataManager::SPECIAL_NIMLET_TOUCH_HOUR, PrefKind::Int},
    {DataManager::ARRAY_FOOD_VALUE, PrefKind::String},
    {DataManager::ARRAY_ITEM_VALUE, PrefKind::String},
    {DataManager::DICT_MY_TABLE, PrefKind::String},
    {DataManager::DICT_MY_CHAIR, PrefKind::String},
    {DataManager::DICT_MY_BED, PrefKind::String},
    {DataManager::DICT_MY_OTHER, PrefKind::String},
    {DataManager::DICT_MY_WALL, PrefKind::String},
    {DataManager::DICT_MY_FLOOR, PrefKind::String},
    {DataManager::ARRAY_INTERIOR_SETTING, PrefKind::String},
    {DataManager::WALL_TEXTURE, PrefKind::String},
    {DataManager::FLOOR_TEXTURE, PrefKind::String},
    {DataManager::ARRAY_NIMLET_GENERATION, PrefKind::String},
    {DataManager::ARRAY_GET_NIMLET, PrefKind::String},
    {DataManager::ARRAY_GET_ACHIEVEMENT, PrefKind::String},
    {DataManager::ARRAY_HINT_NIMLET, PrefKind::String},
    {DataManager::ARRAY_HINT_ACHIEVEMENT, PrefKind::String},
    {DataManager::SETTING_LANGUAGE, PrefKind::String},
    {DataManager::SETTING_BGM_VOLUME, PrefKind::Float},
    {DataManager::SETTING_SE_VOLUME, PrefKind::Float},
    {DataManager::SETTING_BATTERY_SAVING_MODE, PrefKind::Int},
    {DataManager::FLAG_DAY, PrefKind::Int},
    {DataManager::FLAG_MORNING_MESSAGE, PrefKind::Int},
    {DataManager::FLAG_NIGHT_MESSAGE, PrefKind::Int},
    {DataManager::TITLE_NEWS_NO, PrefKind::Int},
    {DataManager::TIME_LOGIN_BONUS, PrefKind::Int},
    {DataManager::LOGIN_DAYS, PrefKind::Int},
    {DataManager::IS_SLEEP, PrefKind::Int},
    {DataManager::IS_REVIEW_USER, PrefKind::Int},
    {DataManager::IS_PURCHASED_USER, PrefKind::Int},
    {DataManager::COMPLETE_TUTORIAL_NUMBER, PrefKind::Int},
    {DataManager::NEW_NIMLET_BIRTH_TIME, PrefKind::Int},
    {DataManager::TIME_GROW_START, PrefKind::String},
    {DataManager::ARRAY_PLANT_TIME, PrefKind::String},
    {DataManager::ARRAY_FOOD_ID, PrefKind::String},
    {DataManager::ACHIEVEMENT_PETTING_COUNT, PrefKind::Int},
    {DataManager::ACHIEVEMENT_TUMBLE_COUNT, PrefKind::Int},
    {DataManager::FULL_GAME_TIME, PrefKind::String},
    {DataManager::LAST_MOVIE_TIME_FOR_GAME, PrefKind::String},
    {DataManager::LAST_MOVIE_TIME_FOR_PRESENT, PrefKind::String},
    {DataManager::LAST_MOVIE_TIME_FOR_FLOWER, PrefKind::String},
    {DataManager::LAST_MOVIE_TIME_FOR_NIMLET, PrefKind::String},
    {DataManager::LAST_MOVIE_TIME_FOR_ACHIEVEMENT, PrefKind::String},
    {DataManager::LAST_MEAL_TIME, PrefKind::String},
    {DataManager::LAST_PETTING_TIME, PrefKind::String},
    {DataManager::LAST_BED_TIME, PrefKind::String},
};

const char* KindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return "integer";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
  }
  // Reached only by a value outside the enumerators; it keeps the function returning a printable
  // string.
  return "?";
}

// Text is the common form between kinds: RepairStoredKinds stores it directly or parses it into
// the wanted number. The final get is reached only once integer and float have been ruled out.
std::string NumberText(const platform::PrefValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return PrefsEx::FormatFloat(*f);
  return std::get<std::string>(value);
}

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const SaveKeyInfo> DataManager::SaveKeys() { return kSaveKeys; }

// Age 0 gives 300, age 9 gives 660, and from age 10 the maximum stays at 700, the value the
// formula itself reaches there. Negative ages would fall below 300, so Load raises them to 0
// before calling this.
float DataManager::MaxPointForAge(int age) { return age < 10 ? static_cast<float>(40 * age + 300) : 700.0f; }

// ---- creation ----

void DataManager::Awake() {
  // A copy made by Instantiate carries these fields over; it is never the kept record.
  primary_ = false;
  // -1 means no listener is registered. A copy must not keep the number it was copied with,
  // because that listener belongs to the kept record.
  appEventsListener_ = -1;
  // Runs ahead of the duplicate test, so the day is checked at each Awake, including that of an
  // instance about to be destroyed.
  Check_Day();
  // Another instance already holds the loaded data. This one leaves before Load, and with primary_
  // still false its OnDestroy does nothing.
  if (created) {
    platform::GameObject::Destroy(gameObject());
    platform::Log("DataManagerのAwake(前シーンからのデータ保持)");
    return;
  }
  created = true;
  primary_ = true;
  // Detached first, so the kept object does not hang under a parent that goes away with its scene.
  if (transform().parent()) transform().SetParent(nullptr);
  platform::GameObject::DontDestroyOnLoad(gameObject());
  platform::Log("DataManagerのAwake(初回、データを取得)");
  Load();
  // The listener captures nothing and looks the instance up when called, so it never holds a
  // pointer to a destroyed object. Pending points are put in the store before the store is saved;
  // the other order would leave them out of that save.
  appEventsListener_ = platform::AppEvents::AddListener([](platform::AppFocus focus) {
    if (focus != platform::AppFocus::Background) return;
    if (DataManager* dm = DataManager::InstanceIfAny()) dm->SaveUnsavedPoint();
    PrefsStore::Save();
  });
}

void DataManager::OnDestroy() {
  // A discarded duplicate must stop here: going on would clear created while the kept record is
  // still alive, and the next scene would load a second one.
  if (!primary_) return;
  if (appEventsListener_ >= 0) platform::AppEvents::RemoveListener(appEventsListener_);
  appEventsListener_ = -1;
  SaveUnsavedPoint();
  PrefsStore::Save();
  // Lets a later Awake become the kept record and load again.
  created = false;
  primary_ = false;
}

// A value kept as another kind than the game writes (a hand-edited or foreign store)
// would read as 0 or empty text everywhere; convert it, or drop it so its default applies.
void DataManager::RepairStoredKinds() {
  static const std::unordered_map<std::string_view, PrefKind> expected = [] {
    std::unordered_map<std::string_view, PrefKind> m;
    for (const SaveKeyInfo& k : kSaveKeys) m.emplace(k.key, k.kind);
    return m;
  }();
  for (const platform::PrefEntry& e : PrefsStore::Entries()) {
    auto it = expected.find(e.key);
    // Unknown keys and entries of the right kind are skipped, so an intact store is not rewritten.
    if (it == expected.end() || it->second == e.kind()) continue;
    const PrefKind want = it->second;
    const std::string text = NumberText(e.value);
    std::string what = e.key + " was kept as " + KindName(e.kind()) + " \"" + text + "\"";
    bool converted = true;
    if (want == PrefKind::String) {
      PrefsStore::SetString(e.key, text);
    } else if (want == PrefKind::Int) {
      // Text that is no integer is tried as a float and cut towards zero: 3.7 becomes 3 and -3.7
      // becomes -3. The 2.0e9 limit keeps the cast inside the int32_t range, which ends at
      // 2147483647; a cast beyond that range is undefined in C++.
      std::optional<int32_t> v = PrefsEx::ParseInt(text);
      if (!v) {
        std::optional<float> f = PrefsEx::ParseFloat(text);
        if (f && std::isfinite(*f) && std::abs(*f) < 2.0e9f) v = static_cast<int32_t>(*f);
      }
      if (v) PrefsStore::SetInt(e.key, *v); else converted = false;
    } else {
      // NaN is refused because it fails every comparison, so no later clamp could bring it into
      // range.
      std::optional<float> f = PrefsEx::ParseFloat(text);
      if (f && !std::isnan(*f)) PrefsStore::SetFloat(e.key, *f); else converted = false;
    }
    if (converted) {
      LogRepair(what + "; converted to " + KindName(want));
    } else {
      // With the key gone, the HasKey tests in Load see a missing value and store the default.
      // This works only because the repair runs before any of those reads.
      PrefsStore::DeleteKey(e.key);
      LogRepair(what + "; removed, its default applies");
    }
  }
}

// Fills the fields from the store and writes back whatever it had to default or mend. The order
// matters: stored kinds are repaired before any read, the kind number is checked before its name
// is looked up, and the age is mended before the point maximum is derived from it.
void DataManager::Load() {
  // The kind and achievement tables size the arrays below and name the kind; read them
  // now when no CSVManager of the first scene has yet.
  if (!GameTables::Installed()) MasterData::Get();
  RepairStoredKinds();
  // Taken once, so that all default stamps of this load are measured from the same moment.
  const int64_t now = platform::WallClock::UtcTicks();

  // Step 4: user code and room size.
  if (!PrefsStore::HasKey(MY_CODE)) PrefsStore::SetString(MY_CODE, GenerateCode());
  // 0.7 is also the lower limit in ChangeRoomScale, so a new room can only be scaled up from here.
  if (!PrefsStore::HasKey(MY_ROOM_SCALE)) PrefsStore::SetFloat(MY_ROOM_SCALE, 0.7f);

  // Step 5: the nimlet.
  latestNimletGeneration = PrefsStore::GetInt(LATEST_NIMLET_GENERATION);
  nowNimletGeneration = PrefsStore::GetInt(NOW_NIMLET_GENERATION);
  myNimletNo = PrefsStore::GetInt(MY_NIMLET_NO);
  myNimletNickName = PrefsStore::GetString(MY_NIMLET_NICKNAME);
  myNimletBirthDay = PrefsStore::GetString(MY_NIMLET_BIRTHDAY);
  myNimletAge = PrefsStore::GetInt(MY_NIMLET_AGE);
  myNimletScale = PrefsStore::GetFloat(MY_NIMLET_SCALE);
  mySnackPt = PrefsStore::GetInt(MY_SNACK_PT);
  myVegetablePt = PrefsStore::GetInt(MY_VEGETABLE_PT);
  mySweetsPt = PrefsStore::GetInt(MY_SWEETS_PT);
  myLovePt = PrefsStore::GetFloat(MY_LOVE_PT);
  sleepPoint = PrefsStore::GetInt(SLEEP_POINT);
  // The kind number has to lie inside the table before UpdateNimletName uses it below. Kind 0 is
  // the fallback, the one kind a new collection already marks as obtained.
  if (myNimletNo < 0 || myNimletNo >= GameTables::KindCount()) {
    LogRepair("kind " + std::to_string(myNimletNo) + " of " + MY_NIMLET_NO + " is not in the kind table; kind 0");
    myNimletNo = 0;
    PrefsStore::SetInt(MY_NIMLET_NO, 0);
  }

  // Range first, order second: since both numbers are clamped here, raising the latest to the
  // current one below cannot leave 0..kMaxGenerations again.
  if (latestNimletGeneration < 0 || nowNimletGeneration < 0 || latestNimletGeneration > kMaxGenerations ||
      nowNimletGeneration > kMaxGenerations) {
    LogRepair("generation numbers " + std::to_string(nowNimletGeneration) + " / " +
              std::to_string(latestNimletGeneration) + " are outside 0.." + std::to_string(kMaxGenerations) +
              "; brought inside");
    latestNimletGeneration = std::clamp(latestNimletGeneration, 0, kMaxGenerations);
    nowNimletGeneration = std::clamp(nowNimletGeneration, 0, kMaxGenerations);
    PrefsStore::SetInt(LATEST_NIMLET_GENERATION, latestNimletGeneration);
    PrefsStore::SetInt(NOW_NIMLET_GENERATION, nowNimletGeneration);
  }
  // With 5 living here and 3 born, the latest becomes 5. The opposite case, a latest above the
  // current one, is valid and kept; IntLatestNimletAge then takes the age from the record.
  if (nowNimletGeneration > latestNimletGeneration) {
    // The generation living here was born, so at least that many were.
    LogRepair("generation " + std::to_string(nowNimletGeneration) + " lives here but only " +
              std::to_string(latestNimletGeneration) + " were born; latest set to " +
              std::to_string(nowNimletGeneration));
    latestNimletGeneration = nowNimletGeneration;
    PrefsStore::SetInt(LATEST_NIMLET_GENERATION, latestNimletGeneration);
  }
  // A negative age would shrink the point maximum, at -8 even to -20, and every gauge would then
  // count as full.
  if (myNimletAge < 0) {
    LogRepair(std::string(MY_NIMLET_AGE) + " " + std::to_string(myNimletAge) + " is below 0; age 0");
    myNimletAge = 0;
    PrefsStore::SetInt(MY_NIMLET_AGE, 0);
  }

  // Step 6: the kind's name.
  UpdateNimletName();

  // Step 7: level and points.
  myLevel = PrefsStore::GetInt(MY_LEVEL);
  myPoint = PrefsStore::GetInt(MY_POINT);
  // At age 0 the maximum is 300: with 299 points stored tempMyPoint starts at 299, with 300 it
  // starts at 200.
  maxMyPoint = MaxPointForAge(myNimletAge);
  // A gauge that was full when the game closed fills its last 100 points again, so the
  // level-up runs once the main menu is seen.
  tempMyPoint = maxMyPoint > static_cast<float>(myPoint) ? myPoint : myPoint - 100;
  myCoin = PrefsStore::GetInt(MY_COIN);

  // Step 8.
  if (!PrefsStore::HasKey(MY_NIMLET_SCALE)) {
    // The earlier read could not tell a missing scale from a stored 0, so the key itself is
    // tested. 0.5 is the lower limit in AddNimletWeight.
    myNimletScale = 0.5f;
    PrefsStore::SetFloat(MY_NIMLET_SCALE, myNimletScale);
  }
  if (!PrefsStore::HasKey(MY_LOVE_PT)) {
    myLovePt = 50;
    PrefsStore::SetFloat(MY_LOVE_PT, myLovePt);
  }
  if (!PrefsStore::HasKey(TIME_LOGIN_BONUS)) PrefsStore::SetInt(TIME_LOGIN_BONUS, 0);
  if (!PrefsStore::HasKey(LOGIN_DAYS)) PrefsStore::SetInt(LOGIN_DAYS, 0);

  // Step 9: the sleep reference.
  if (PrefsStore::HasKey(LAST_BED_TIME)) {
    // The key exists in this branch, so the fallback serves only a stamp that cannot be parsed.
    lastBedTime = ReadStamp(LAST_BED_TIME, now);
  } else {
    // Without a bed time there is nothing to measure sleep from, so the points start at 100, the
    // upper limit AddSleepPoint enforces, whatever was read before.
    sleepPoint = 100;
    PrefsStore::SetInt(SLEEP_POINT, sleepPoint);
    SaveSleepData(false);
  }

  // Step 10: the time spent while the game was closed.
  if (PrefsStore::HasKey(IS_SLEEP)) isSleeping = PrefsEx::GetBool(IS_SLEEP);
  // Called after isSleeping, sleepPoint and lastBedTime are set, so it meets the loaded state and
  // not the fields' initial values.
  UpdateSleepData();

  // Step 11: play allowance and the ticket advertisement.
  fullGameTime = ReadStamp(FULL_GAME_TIME, now);
  lastWatchMovieAdTime = ReadStamp(LAST_MOVIE_TIME_FOR_GAME, now - kHour);

  // Step 12: stocks. Default food stock: 1 of food 4, 1 of food 9, 2 of food 13, 1 of food 14.
  foodValue = ReadIntArray(ARRAY_FOOD_VALUE, kFoodCount, [](int i) {
    // The same defaults apply to slots added when a shorter stored array grows: one that ended at
    // slot 9 gains 2 of food 13 and 1 of food 14, while its existing counts stay as they were.
    switch (i) {
      case 4: case 9: case 14: return 1;
      case 13: return 2;
      default: return 0;
    }
  });
  itemValue = ReadIntArray(ARRAY_ITEM_VALUE, kItemSlots, [](int) { return 0; });

  // Step 13: owned goods.
  const std::pair<const char*, PrefsDictionary*> dictionaries[] = {
      {DICT_MY_TABLE, &DictMyTable}, {DICT_MY_CHAIR, &DictMyChair}, {DICT_MY_BED, &DictMyBed},
      {DICT_MY_OTHER, &DictMyOther}, {DICT_MY_WALL, &DictMyWall},   {DICT_MY_FLOOR, &DictMyFloor}};
  // Unlike the arrays, a missing or unreadable dictionary is neither logged nor stored; its field
  // just keeps what it held.
  for (const auto& [key, dictionary] : dictionaries)
    if (PrefsStore::HasKey(key))
      if (std::optional<PrefsDictionary> d = PrefsEx::GetDictionary(key)) *dictionary = std::move(*d);

  // Step 14: farm plots.
  {
    std::vector<int64_t> times;
    if (PrefsStore::HasKey(ARRAY_PLANT_TIME)) times = PrefsEx::GetLongArray(ARRAY_PLANT_TIME);
    // Kept apart from the length so that a missing array is created silently, while one of the
    // wrong length is logged as a repair.
    const bool present = PrefsStore::HasKey(ARRAY_PLANT_TIME);
    if (!present || times.size() != static_cast<size_t>(plantValue)) {
      if (present)
        LogRepair(std::string(ARRAY_PLANT_TIME) + " had " + std::to_string(times.size()) + " elements; now " +
                  std::to_string(plantValue));
      // Existing plots keep their stamps, added plots get one from an hour ago, and surplus plots
      // are dropped from the end.
      times.resize(plantValue, now - kHour);
      PrefsEx::SetLongArray(ARRAY_PLANT_TIME, times);
    }
    plantTime = std::move(times);
  }

  // Steps 15 to 17: collections and hints.
  const int kinds = GameTables::KindCount();
  const int achievementRows = GameTables::AchievementRows();
  // Index i stands for kind i, so kind 0 counts as obtained from the start.
  getNimlet = ReadIntArray(ARRAY_GET_NIMLET, kinds, [](int i) { return i == 0 ? 1 : 0; });
  // A changed achievement table alters the expected length in normal use, hence the message of its
  // own in place of a repair warning.
  getAchievement = ReadIntArray(ARRAY_GET_ACHIEVEMENT, achievementRows, [](int) { return 0; },
                                "賞状のデータに変化があったので、配列数を変更しました　");
  // The returned arrays are dropped; these two calls are made for the store, which afterwards
  // holds hint arrays as long as the tables.
  ReadIntArray(ARRAY_HINT_NIMLET, kinds, [](int) { return 0; });
  ReadIntArray(ARRAY_HINT_ACHIEVEMENT, achievementRows, [](int) { return 0; });

  // Step 18: settings.
  if (!PrefsStore::HasKey(SETTING_BGM_VOLUME)) PrefsStore::SetFloat(SETTING_BGM_VOLUME, 10);
  // Testing for the key and not for 0 keeps a stored volume of 0 as a setting.
  if (!PrefsStore::HasKey(SETTING_SE_VOLUME)) PrefsStore::SetFloat(SETTING_SE_VOLUME, 10);
  if (!PrefsStore::HasKey(SETTING_BATTERY_SAVING_MODE)) PrefsEx::SetBool(SETTING_BATTERY_SAVING_MODE, false);

  // Step 19: language.
  if (!PrefsStore::HasKey(SETTING_LANGUAGE)) {
    PrefsStore::SetString(SETTING_LANGUAGE, DeviceLanguageSetting());
    // The name was picked before a language existed.
    UpdateNimletName();
  }
}

// The display name comes from TableText, the code name is always the English one. An unknown kind
// empties both, so the name of an earlier kind cannot linger.
void DataManager::UpdateNimletName() {
  std::optional<TextQuad> name = GameTables::KindName(myNimletNo);
  if (!name) {
    platform::LogError("kind table has no name for kind " + std::to_string(myNimletNo));
    myNimletName.clear();
    myNimletCodeName.clear();
    return;
  }
  myNimletName = TableText(*name);
  myNimletCodeName = name->en;
}

// Each of the 8 characters is first drawn as digit or letter with equal chance, then picked from
// its set. This relies on Range leaving out its upper bound: Range(1, 3) gives 1 or 2, and the
// set's size never becomes an index.
std::string DataManager::GenerateCode() {
  static constexpr std::string_view kDigits = "0123456789";
  static constexpr std::string_view kLetters = "abcdefghijklnmopqrstuvwxyz";
  std::string code;
  for (int i = 0; i < 8; ++i) {
    if (platform::Random::Range(1, 3) == 1)
      code += kDigits[platform::Random::Range(0, static_cast<int>(kDigits.size()))];
    else
      code += kLetters[platform::Random::Range(0, static_cast<int>(kLetters.size()))];
  }
  return code;
}

// ---- mutations ----

void DataManager::AddCoin(int value) {
  // A negative value takes coins away. No limit is applied here, so checking that the balance is
  // sufficient falls to the caller.
  myCoin += value;
  PrefsStore::SetInt(MY_COIN, myCoin);
}

void DataManager::AddPoint() {
  // At age 0 a point at 299 brings the gauge to 300; from then on points go to extraPoint, which
  // itself stops at 300. Only myPoint is marked for saving.
  if (maxMyPoint > static_cast<float>(myPoint)) {
    ++myPoint;
    pointUnsaved_ = true;
  } else {
    extraPoint = std::clamp(extraPoint + 1, 0, static_cast<int>(maxMyPoint));
  }
}

// AddPoint only sets a flag, so many points in one frame cost a single store write. LateUpdate,
// the background listener and OnDestroy all pass through here, and the flag makes repeated calls
// free.
void DataManager::SaveUnsavedPoint() {
  if (!pointUnsaved_) return;
  pointUnsaved_ = false;
  PrefsStore::SetInt(MY_POINT, myPoint);
}

void DataManager::LateUpdate() { SaveUnsavedPoint(); }

void DataManager::AddSleepPoint(int value) {
  // The sum is made in 64 bits so that a very large value cannot overflow before the clamp: 90
  // plus 20 gives 110, stored as 100.
  sleepPoint = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(sleepPoint) + value, 0, 100));
  PrefsStore::SetInt(SLEEP_POINT, sleepPoint);
}

void DataManager::AddGameTicket(int value) {
  // Guards the fixed index below when itemValue is still shorter than its slots, for example
  // before Load has filled it.
  if (itemValue.size() < static_cast<size_t>(kItemSlots)) itemValue.resize(kItemSlots, 0);
  // Slot 2 holds the game tickets. Taking 3 from a stock of 1 leaves 0, not -2.
  itemValue[2] = std::max(itemValue[2] + value, 0);
  PrefsEx::SetIntArray(ARRAY_ITEM_VALUE, itemValue);
}

void DataManager::AddFertilizer(int value) {
  if (itemValue.size() < static_cast<size_t>(kItemSlots)) itemValue.resize(kItemSlots, 0);
  // Slot 3 holds the fertilizer, with the same floor of 0 as the tickets.
  itemValue[3] = std::max(itemValue[3] + value, 0);
  PrefsEx::SetIntArray(ARRAY_ITEM_VALUE, itemValue);
}

// Incrementing before the call stores the new count, keeping field and store equal. Categories
// other than 1 to 3 change nothing.
void DataManager::AddFoodCategoryPoint(int category) {
  switch (category) {
    case 1: PrefsStore::SetInt(MY_SNACK_PT, ++mySnackPt); break;
    case 2: PrefsStore::SetInt(MY_VEGETABLE_PT, ++myVegetablePt); break;
    case 3: PrefsStore::SetInt(MY_SWEETS_PT, ++mySweetsPt); break;
    default: break;
  }
}

// The inner clamp sets the starting value, the outer one limits the result. Love -20 with a gain
// of 5 becomes 5, not -15; love 180 with a loss of 10 becomes 130, not 170. A value of 0 counts as
// a gain, so it lifts negative love to 0.
void DataManager::AddLovePoint(float value) {
  // A gain starts from 0 when love was negative; a loss starts from 140 when it was above.
  if (value < 0)
    myLovePt = std::clamp(std::clamp(myLovePt, -50.0f, 140.0f) + value, -50.0f, 140.0f);
  else
    myLovePt = std::clamp(std::clamp(myLovePt, 0.0f, 200.0f) + value, 0.0f, 200.0f);
  PrefsStore::SetFloat(MY_LOVE_PT, myLovePt);
}

void DataManager::AddNimletWeight(bool add) {
  // Rounded before clamping, so repeated steps up and down return to exactly the same tenths; at
  // 0.5 or 1.5 a further step outwards changes nothing.
  myNimletScale = std::clamp(OnTenth(myNimletScale + (add ? 0.1f : -0.1f)), 0.5f, 1.5f);
  PrefsStore::SetFloat(MY_NIMLET_SCALE, myNimletScale);
}

// Works on the stored scale, as no field is involved, and returns the scale now in force. At 1.5 a
// step up gives 1.6, which is clamped back, so the caller receives 1.5 again.
float DataManager::ChangeRoomScale(bool up) {
  const float scale =
      std::clamp(OnTenth(PrefsStore::GetFloat(MY_ROOM_SCALE) + (up ? 0.1f : -0.1f)), 0.7f, 1.5f);
  PrefsStore::SetFloat(MY_ROOM_SCALE, scale);
  return scale;
}

int DataManager::IntLatestNimletAge() {
  const int now = PrefsStore::GetInt(NOW_NIMLET_GENERATION);
  const int latest = PrefsStore::GetInt(LATEST_NIMLET_GENERATION);
  // While the latest generation lives here its age is the current one; otherwise it is taken from
  // that generation's record, or is 0 when there is none.
  if (now == latest) return PrefsStore::GetInt(MY_NIMLET_AGE);
  std::optional<GenerationRecord> record = ReadGenerationRecord(latest);
  return record ? record->age : 0;
}

// ---- generation records ----

std::optional<GenerationRecord> DataManager::ReadGenerationRecord(int generation) {
  std::optional<std::vector<std::string>> records = PrefsEx::GetStringArray(ARRAY_NIMLET_GENERATION);
  // Records are indexed by generation number, so slot 0 is never read. The test for numbers below
  // 1 comes before the cast to size_t, which would turn -1 into a huge index. An empty slot counts
  // as no record.
  if (!records || generation < 1 || static_cast<size_t>(generation) >= records->size() ||
      (*records)[generation].empty()) {
    platform::LogWarning("no record of generation " + std::to_string(generation) + " in " +
                         ARRAY_NIMLET_GENERATION);
    return std::nullopt;
  }
  ParsedGenerationRecord parsed = ParseGenerationRecord((*records)[generation], generation, GameTables::KindCount());
  // A faulty record still yields a usable one. Its mended text goes back into the array, so the
  // next read starts from that.
  if (!parsed.problems.empty()) {
    std::string line = "generation " + std::to_string(generation) + " record:";
    for (const std::string& p : parsed.problems) line += " " + p + ";";
    (*records)[generation] = FormatGenerationRecord(parsed.record);
    PrefsEx::SetStringArray(ARRAY_NIMLET_GENERATION, *records);
    LogRepair(line + " mended");
  }
  return parsed.record;
}

void DataManager::WriteGenerationRecord(const GenerationRecord& record) {
  // The number is used as an index and sets the array's size below, so it must be bounded before
  // either use.
  if (record.generation < 1 || record.generation > kMaxGenerations) {
    platform::LogError("generation record " + std::to_string(record.generation) + " not written: outside 1.." +
                       std::to_string(kMaxGenerations));
    return;
  }
  // With no array stored yet, it starts as two empty slots: the unused slot 0 and generation 1.
  std::vector<std::string> records =
      PrefsEx::GetStringArray(ARRAY_NIMLET_GENERATION).value_or(std::vector<std::string>(2));
  const int latest = std::clamp(PrefsStore::GetInt(LATEST_NIMLET_GENERATION), 0, kMaxGenerations);
  // One more than the highest number, since the index is the generation itself: latest 3 and
  // record 5 need 6 slots. The array only ever grows here, and generations skipped over stay
  // empty, which ReadGenerationRecord reports as no record.
  const size_t need = static_cast<size_t>(std::max(latest, record.generation)) + 1;
  if (records.size() < need) records.resize(need);
  records[record.generation] = FormatGenerationRecord(record);
  PrefsEx::SetStringArray(ARRAY_NIMLET_GENERATION, records);
}

}  // namespace nimlet
