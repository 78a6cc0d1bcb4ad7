// A save written by an older or damaged build: every fault is mended, written back and
// logged once, and the game starts.
#include <functional>

#include "core/prefs_ex.h"
#include "game_state_fixture.h"

using namespace nimlet;
using gamestate_test::Seconds;
using platform::PrefsStore;

namespace {

// Tests here write a faulty store first and create the manager afterwards, since the mending
// happens while CreateDataManager reads the store, or later when a generation record is read.
class SaveRepairTest : public gamestate_test::GameStateTest {
 protected:
  // A mend may be reported in either of two wordings, so both are added up. The sum covers
  // everything since the last logs.clear(), so a test that clears once and reads twice sees a
  // running total.
  int Repairs() const { return CountLogs("save repaired") + CountLogs("was damaged"); }
};

// One start has to mend the fault in memory and in the store, and a second start on the same store
// has to find nothing left to do.
TEST_F(SaveRepairTest, EachFaultIsMendedStoredAndLoggedOnce) {
  // The store is wiped between rows, so a row sets all the keys its fault depends on and the order
  // of rows does not matter. The store function takes no manager because it runs before one
  // exists.
  const struct {
    const char* name;
    std::function<void()> store;
    std::function<void(DataManager&)> check;
  } cases[] = {
      {"food stock one short: the new slot gets its default",
       [] { PrefsStore::SetString(DataManager::ARRAY_FOOD_VALUE, "3,3,3,3,3,3,3,3,3,3,3,3,3,3"); },
       [](DataManager& dm) {
         // Fourteen threes go in and fifteen numbers come out. The added slot holds 1, so this
         // array is not simply padded with zeros.
         EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_FOOD_VALUE), "3,3,3,3,3,3,3,3,3,3,3,3,3,3,1");
         EXPECT_EQ(dm.foodValue.size(), 15u);
       }},
      {"item stock too long: the surplus goes",
       [] { PrefsStore::SetString(DataManager::ARRAY_ITEM_VALUE, "1,2,3,4,5,6,7,8,9,10,11,12"); },
       [](DataManager& dm) {
         // Twelve numbers are cut to ten from the end, which leaves 11 and 12 out and keeps index
         // 2 at 3.
         EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_ITEM_VALUE), "1,2,3,4,5,6,7,8,9,10");
         EXPECT_EQ(dm.itemValue[2], 3);
       }},
      {"a piece that is no number reads as 0",
       [] { PrefsStore::SetString(DataManager::ARRAY_FOOD_VALUE, "1,x,0,0,1,0,0,0,0,1,0,0,0,2,1"); },
       [](DataManager& dm) {
         // The length is right here, so the damaged piece alone changes: index 1 turns from x into
         // 0 and its neighbours keep their places.
         EXPECT_EQ(dm.foodValue[1], 0);
         EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_FOOD_VALUE), "1,0,0,0,1,0,0,0,0,1,0,0,0,2,1");
       }},
      {"obtained kinds short",
       [] { PrefsStore::SetString(DataManager::ARRAY_GET_NIMLET, "1,1,2"); },
       [](DataManager& dm) {
         // Index 2 is the last stored value and index 3 the first added one. The size is asserted
         // first because the next lines index into the vector.
         ASSERT_EQ(dm.getNimlet.size(), 70u);
         EXPECT_EQ(dm.getNimlet[2], 2);
         EXPECT_EQ(dm.getNimlet[3], 0);
       }},
      {"hint array of the wrong length",
       [] { PrefsStore::SetString(DataManager::ARRAY_HINT_ACHIEVEMENT, "1"); },
       [](DataManager&) {
         // The array is read back from the store, so this row shows the written result without
         // relying on a field of the manager.
         std::vector<int32_t> hints = PrefsEx::GetIntArray(DataManager::ARRAY_HINT_ACHIEVEMENT);
         ASSERT_EQ(hints.size(), 38u);
         EXPECT_EQ(hints[0], 1);
       }},
      {"plot times short: the new plots are ready",
       [] { PrefsEx::SetLongArray(DataManager::ARRAY_PLANT_TIME, std::vector<int64_t>{kStart, kStart}); },
       [](DataManager& dm) {
         // The two stored times stay, and the three added plots get a time one hour before the
         // start. A time of kStart would make them look freshly planted.
         EXPECT_EQ(dm.plantTime, (std::vector<int64_t>{kStart, kStart, kStart - Seconds(3600), kStart - Seconds(3600),
                                                       kStart - Seconds(3600)}));
         EXPECT_EQ(PrefsEx::GetLongArray(DataManager::ARRAY_PLANT_TIME), dm.plantTime);
       }},
      {"kind outside the kind table",
       [] { PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 99); },
       [](DataManager& dm) {
         // 99 lies outside the table and falls back to kind 0. The code name must match the mended
         // kind, so it has to be looked up after the mend.
         EXPECT_EQ(dm.myNimletNo, 0);
         // The default of -1 tells a stored 0 apart from a missing key.
         EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_NIMLET_NO, -1), 0);
         EXPECT_EQ(dm.myNimletCodeName, "Egg");
       }},
      {"negative kind", [] { PrefsStore::SetInt(DataManager::MY_NIMLET_NO, -3); },
       [](DataManager& dm) { EXPECT_EQ(dm.myNimletNo, 0); }},
      {"generation living here above the latest born",
       [] {
         // The two numbers contradict each other: generation 4 lives here while the latest born is
         // 2. The lower one is raised to 4, so the living generation keeps its number.
         PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 4);
         PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 2);
       },
       [](DataManager& dm) {
         EXPECT_EQ(dm.latestNimletGeneration, 4);
         EXPECT_EQ(PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION), 4);
       }},
      {"absurd generation number",
       [] {
         // Both numbers fit an int, but an array with one element per generation could not
         // reasonably grow to two billion. The limit has to apply before a record is written.
         PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 2000000000);
         PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 2000000000);
       },
       [](DataManager& dm) {
         EXPECT_EQ(dm.latestNimletGeneration, DataManager::kMaxGenerations);
         GenerationRecord r;
         r.generation = 3;
         DataManager::WriteGenerationRecord(r);
         // Writing record 3 must leave room up to the capped latest generation, plus one for
         // element 0, which holds no generation.
         EXPECT_EQ(PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION)->size(),
                   static_cast<size_t>(DataManager::kMaxGenerations) + 1);
       }},
      {"negative age", [] { PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, -8); },
       [](DataManager& dm) {
         EXPECT_EQ(dm.myNimletAge, 0);
         EXPECT_EQ(dm.maxMyPoint, 300);
       }},
      {"a number kept as text", [] { PrefsStore::SetString(DataManager::MY_COIN, "12"); },
       [](DataManager& dm) {
         EXPECT_EQ(dm.myCoin, 12);
         // The text "12" is not thrown away: its value is kept and the key is written again as an
         // int.
         EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_COIN), 12);
       }},
      {"a float kept as text that is no number: its default applies",
       [] { PrefsStore::SetString(DataManager::MY_ROOM_SCALE, "big"); },
       [](DataManager&) { EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 0.7f); }},
      {"text kept as a number", [] { PrefsStore::SetInt(DataManager::MY_CODE, 5); },
       [](DataManager&) { EXPECT_EQ(PrefsStore::GetString(DataManager::MY_CODE), "5"); }},
      {"an int kept as a float",
       [] {
         PrefsStore::SetFloat(DataManager::SLEEP_POINT, 42.0f);
         // The bed time equals the start time, so no sleep has passed that could change the 42
         // while it is converted.
         PrefsStore::SetString(DataManager::LAST_BED_TIME, std::to_string(kStart));
       },
       [](DataManager& dm) {
         EXPECT_EQ(dm.sleepPoint, 42);
         EXPECT_EQ(PrefsStore::GetInt(DataManager::SLEEP_POINT), 42);
       }},
      {"bed time that is no time stamp: starts now",
       [] {
         // The sleep points are set as well, because a wrong replacement for the bed time would
         // show up as points gained for a night that never happened.
         PrefsStore::SetString(DataManager::LAST_BED_TIME, "yesterday");
         PrefsStore::SetInt(DataManager::SLEEP_POINT, 70);
       },
       [](DataManager& dm) {
         EXPECT_EQ(Stamp(DataManager::LAST_BED_TIME), kStart);
         EXPECT_EQ(dm.sleepPoint, 70) << "no night is invented";
       }},
      {"play allowance stamp damaged: all plays available",
       [] { PrefsStore::SetString(DataManager::FULL_GAME_TIME, "12:00"); },
       [](DataManager& dm) {
         // "12:00" cannot be read as a stamp, so the start time takes its place in the field and
         // in the store alike.
         EXPECT_EQ(dm.fullGameTime, kStart);
         EXPECT_EQ(Stamp(DataManager::FULL_GAME_TIME), kStart);
       }},
      {"advertisement stamp empty", [] { PrefsStore::SetString(DataManager::LAST_MOVIE_TIME_FOR_GAME, ""); },
       [](DataManager& dm) { EXPECT_EQ(dm.lastWatchMovieAdTime, kStart - Seconds(3600)); }},
      {"owned goods with a damaged entry",
       [] { PrefsStore::SetString(DataManager::DICT_MY_BED, "|bed_01:2|bed_02:two"); },
       [](DataManager& dm) {
         // Entries are written as a bar, the name, a colon and the count. A count that cannot be
         // read becomes 0, but the entry itself stays, so Find still returns something to
         // dereference.
         EXPECT_EQ(*dm.DictMyBed.Find("bed_01"), 2);
         EXPECT_EQ(*dm.DictMyBed.Find("bed_02"), 0);
         EXPECT_EQ(PrefsStore::GetString(DataManager::DICT_MY_BED), "|bed_01:2|bed_02:0");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine of the row before goes down first, then the store is wiped and the log emptied,
    // and the fault is stored last. In another order, leftovers of one row could be counted in the
    // next.
    platform::Engine::Shutdown();
    PrefsStore::DeleteAll();
    logs.clear();
    c.store();
    DataManager& dm = CreateDataManager();
    c.check(dm);
    // Exactly one is expected even where two keys are bad, as with the two absurd generation
    // numbers.
    EXPECT_EQ(Repairs(), 1) << ::testing::PrintToString(logs);

    // The mended save reads clean at the next start.
    platform::Engine::Shutdown();
    logs.clear();
    // The store is deliberately not deleted before this second start: a fault mended in memory
    // alone would be found and logged again.
    CreateDataManager();
    EXPECT_EQ(Repairs(), 0) << ::testing::PrintToString(logs);
  }
}

TEST_F(SaveRepairTest, AGrownAchievementTableAddsZerosAtTheEnd) {
  std::vector<int32_t> old(36, 0);
  // One mark sits inside the old array and one in its last slot, 35, so a shift or a zero added in
  // the wrong place would change the result.
  old[3] = 2;
  old[35] = 1;
  PrefsEx::SetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT, old);
  DataManager& dm = CreateDataManager();
  std::vector<int32_t> expected = old;
  expected.resize(38, 0);
  EXPECT_EQ(dm.getAchievement, expected);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT), expected);
  // Growth has its own message, which names the old and the new length.
  EXPECT_EQ(CountLogs("賞状のデータに変化があったので、配列数を変更しました　36→38"), 1);
}

TEST_F(SaveRepairTest, AShrunkAchievementTableDropsTheSurplus) {
  GameTableLookup smaller = gamestate_test::TestTables();
  smaller.achievementRows = 5;
  // The smaller table must be installed before the manager is created, because the array is fitted
  // to the row count at the start.
  GameTables::Install(smaller);
  PrefsEx::SetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT, std::vector<int32_t>{0, 2, 2, 1, 0, 1, 1});
  DataManager& dm = CreateDataManager();
  // Seven entries meet five rows, so the last two, both 1, are dropped and the first five stay in
  // order.
  EXPECT_EQ(dm.getAchievement, (std::vector<int32_t>{0, 2, 2, 1, 0}));
}

TEST_F(SaveRepairTest, ShortGenerationRecordsReadTheirMissingFieldsAsDefaults) {
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 3);
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 1);
  // The leading bar makes element 0 empty, so record n sits at index n. Record 1 has all eleven
  // fields, record 2 has three and record 3 has five.
  PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION,
                        "|1,1,Momo,2026年1月2日,12,1.5,3,4,5,120,80|2,77,Pip|3,2,Kiki,2026年3月1日,10");
  DataManager& dm = CreateDataManager();
  // Messages of the start are dropped, so the counts below belong to the record reads.
  logs.clear();
  // This reads the latest record, number 3, and mends it on the way, which is the first repair.
  // Record 2 is still short at this point.
  EXPECT_EQ(dm.IntLatestNimletAge(), 10);
  EXPECT_EQ(Repairs(), 1);

  std::optional<GenerationRecord> second = dm.ReadGenerationRecord(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->kind, 0) << "kind 77 is outside the table";
  EXPECT_EQ(second->nickname, "Pip");
  EXPECT_EQ(second->age, 0);
  EXPECT_EQ(second->scale, 0.5f);
  EXPECT_EQ(second->love, 50);
  EXPECT_EQ(second->sleepPoint, 100);
  // Both short records are now stored with eleven fields, the missing date as an empty one, and
  // record 1 is unchanged.
  EXPECT_EQ(PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION),
            (std::vector<std::string>{"", "1,1,Momo,2026年1月2日,12,1.5,3,4,5,120,80", "2,0,Pip,,0,0.5,0,0,0,50,100",
                                      "3,2,Kiki,2026年3月1日,10,0.5,0,0,0,50,100"}));
  // The wrong kind and the eight missing fields of record 2 count as one repair, which brings the
  // total to two.
  EXPECT_EQ(Repairs(), 2);

  logs.clear();
  // Record 1 was complete and record 2 has been written back, so reading them reports nothing.
  dm.ReadGenerationRecord(1);
  dm.ReadGenerationRecord(2);
  EXPECT_EQ(Repairs(), 0);
  EXPECT_FALSE(dm.ReadGenerationRecord(7)) << "no record at all";
  EXPECT_FALSE(dm.ReadGenerationRecord(0)) << "element 0 is no generation";
}

TEST_F(SaveRepairTest, AStoreOfAnotherBuildStillStarts) {
  // Every key present with text that a careless writer could have left.
  for (const SaveKeyInfo& k : DataManager::SaveKeys()) PrefsStore::SetString(k.key, "#?");
  DataManager& dm = CreateDataManager();
  EXPECT_EQ(dm.foodValue.size(), 15u);
  EXPECT_EQ(dm.getAchievement.size(), 38u);
  EXPECT_EQ(dm.myNimletNo, 0);
  // With no readable record the age is 0 and the call still returns.
  EXPECT_EQ(dm.IntLatestNimletAge(), 0);
  platform::Engine::Shutdown();
  logs.clear();
  CreateDataManager();
  EXPECT_EQ(Repairs(), 0) << ::testing::PrintToString(logs);
}

}  // namespace
