// Creating DataManager from a full saved game: every save key present, 100 generations
// on record, owned goods in every shop category and a furnished room. The target is at
// most 5 ms per creation (it runs inside the first scene's start).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/game_tables.h"
#include "core/prefs_ex.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"

using namespace nimlet;
using platform::PrefsStore;

namespace {

// Sets both generation counters as well as the number of records written, so the save stays
// consistent when this value changes.
constexpr int kGenerations = 100;

// Installs a lookup in which only kindName is set. It builds the four texts from the number alone,
// so any kind gets a name: kind 7 gives "Kind7" as its second text.
void InstallKindNames() {
  GameTableLookup lookup;
  lookup.kindName = [](int kind) -> std::optional<TextQuad> {
    const std::string n = std::to_string(kind);
    return TextQuad{"種" + n, "Kind" + n, "種" + n, "种" + n};
  };
  GameTables::Install(std::move(lookup));
}

// Puts the separator before every element but the first, so none trails: Repeat("3", 3, ',') gives
// "3,3,3", and a count of 0 gives an empty string.
std::string Repeat(const std::string& element, int count, char separator) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? std::string(1, separator) : std::string()) + element;
  return out;
}

// Needs an open store and a clock already set, since FLAG_DAY is taken from WallClock. The order
// inside matters too: the loop first gives each listed key a filler of its own kind, then the
// later writes replace some fillers with particular values. Moved above the loop, those values
// would be overwritten.
void WriteFullSave(int64_t now) {
  PrefsStore::DeleteAll();
  const std::string stamp = std::to_string(now);
  for (const SaveKeyInfo& k : DataManager::SaveKeys()) {
    if (k.kind == platform::PrefKind::Int) PrefsStore::SetInt(k.key, 1);
    if (k.kind == platform::PrefKind::Float) PrefsStore::SetFloat(k.key, 1.0f);
    if (k.kind == platform::PrefKind::String) PrefsStore::SetString(k.key, stamp);
  }
  PrefsStore::SetString(DataManager::MY_CODE, "a1b2c3d4");
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  PrefsStore::SetInt(DataManager::FLAG_DAY, platform::WallClock::Local().day);
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, kGenerations);
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, kGenerations);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 42);
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 12);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, 80);
  PrefsStore::SetInt(DataManager::MY_POINT, 350);
  PrefsStore::SetString(DataManager::ARRAY_FOOD_VALUE, Repeat("12", DataManager::kFoodCount, ','));
  PrefsStore::SetString(DataManager::ARRAY_ITEM_VALUE, Repeat("3", DataManager::kItemSlots, ','));
  PrefsStore::SetString(DataManager::ARRAY_FOOD_ID, "0,6,12,3,9");
  PrefsStore::SetString(DataManager::ARRAY_PLANT_TIME, Repeat(stamp, DataManager::plantValue, ','));
  PrefsStore::SetString(DataManager::ARRAY_GET_NIMLET, Repeat("2", kKindCount, ','));
  PrefsStore::SetString(DataManager::ARRAY_HINT_NIMLET, Repeat("1", kKindCount, ','));
  // Both achievement lists hold one entry more than kAchievementCount, while the kind lists above
  // hold exactly kKindCount.
  PrefsStore::SetString(DataManager::ARRAY_GET_ACHIEVEMENT, Repeat("2", kAchievementCount + 1, ','));
  PrefsStore::SetString(DataManager::ARRAY_HINT_ACHIEVEMENT, Repeat("1", kAchievementCount + 1, ','));
  PrefsEx::SetVector3(DataManager::MY_NIMLET_SLEEP_POS, {1.5f, 0.2f, -0.75f});
  PrefsStore::SetString(DataManager::PREVIOUS_NIMLET_DATE, "14,9");
  for (const char* key : {DataManager::DICT_MY_TABLE, DataManager::DICT_MY_CHAIR, DataManager::DICT_MY_BED,
                          DataManager::DICT_MY_OTHER, DataManager::DICT_MY_WALL, DataManager::DICT_MY_FLOOR}) {
    PrefsDictionary owned;
    // substr(8) drops the first eight characters of the key's text and throws if the text is
    // shorter. The amounts cycle through 1, 2 and 3, so item 4 gets 2.
    for (int i = 0; i < 20; ++i) owned[std::string(key).substr(8) + "_item_" + std::to_string(i)] = i % 3 + 1;
    PrefsEx::SetDictionary(key, owned);
  }
  InteriorArray room(15);
  // Fills the even slots 0 to 14, eight of the fifteen, and leaves the odd ones
  // default-constructed, so the array mixes used and unused slots.
  for (int i = 0; i < 15; i += 2) room[i] = InteriorSlot{"table", "table_" + std::to_string(i), 90.0f * i, {i * 0.3f, 0, -1}};
  PrefsEx::SetInteriorArray(DataManager::ARRAY_INTERIOR_SETTING, room);
  // The extra element lets a generation number serve directly as the index; element 0 stays empty
  // because the loop starts at 1.
  std::vector<std::string> records(kGenerations + 1);
  for (int g = 1; g <= kGenerations; ++g) {
    GenerationRecord r;
    r.generation = g;
    r.kind = g % kKindCount;
    r.nickname = "Nimlet" + std::to_string(g);
    // The day stays within 1 to 28: generation 27 gives 28 and generation 28 wraps to 1.
    r.birthday = "2026年3月" + std::to_string(g % 28 + 1) + "日";
    r.age = 10 + g % 5;
    r.scale = 1.5f;
    r.snack = g;
    r.vegetable = 2 * g;
    r.sweets = 3 * g;
    r.love = 123.4f;
    r.sleepPoint = 77;
    records[g] = FormatGenerationRecord(r);
  }
  PrefsEx::SetStringArray(DataManager::ARRAY_NIMLET_GENERATION, records);
}

void BM_CreateDataManagerFromFullSave(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nimlet-bench-game-state";
  std::filesystem::create_directories(dir);
  PrefsStore::Open(dir / "prefs.sqlite");
  platform::SetLogEnabled(false);
  platform::Engine::Shutdown();
  const int64_t now = platform::WallClock::FromCivil(2026, 3, 14, 1, 0, 0);
  platform::WallClock::Set(now, 540);
  InstallKindNames();
  // Comes after Open and WallClock::Set, because it writes to the store and reads the local day.
  WriteFullSave(now);
  for (auto _ : state) {
    DataManager& dm = platform::GameObject::Create("DataManager").AddComponent<DataManager>();
    benchmark::DoNotOptimize(dm.IntLatestNimletAge());
    // Keeps the teardown of the object out of the measured time.
    state.PauseTiming();
    platform::Engine::Shutdown();  // the next creation is a first one again
    state.ResumeTiming();
  }
  // The store is closed before its folder is deleted below, and the log, tables and clock are
  // process-wide settings put back for whatever runs next.
  PrefsStore::Close();
  platform::SetLogEnabled(true);
  GameTables::Reset();
  platform::WallClock::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CreateDataManagerFromFullSave)->Unit(benchmark::kMillisecond);

}  // namespace
