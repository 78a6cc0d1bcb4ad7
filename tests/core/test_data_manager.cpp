// The game-state record: first start, survival across scenes, save keys, mutations,
// the point gauge and flushing.
#include <algorithm>
#include <set>

#include "core/growth_rules.h"
#include "core/prefs_ex.h"
#include "game_state_fixture.h"
#include "platform/core/app_events.h"

using namespace nimlet;
using gamestate_test::Seconds;
using platform::PrefsStore;

namespace {

// Runs the game-state record against the preference store and checks both sides: the public fields
// in memory and the keys on disk. CreateDataManager loads what the store holds or writes a new
// game, so a test that needs a certain save must set its keys before that call. The mutators then
// change a field and store it, except that points wait for the end of a frame or a move to the
// background. PointGaugeTest builds on the same fixture with a gauge saved full.
class DataManagerTest : public gamestate_test::GameStateTest {};

TEST_F(DataManagerTest, FirstStartStoresTheNewGame) {
  DataManager& dm = CreateDataManager();
  const std::string code = PrefsStore::GetString(DataManager::MY_CODE);
  ASSERT_EQ(code.size(), 8u);
  EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return std::isdigit(c) || std::islower(c); }));
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 0.7f);
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_NIMLET_SCALE), 0.5f);
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_LOVE_PT), 50.0f);
  // The default of -1 is a value the game would not store here, so a missing key cannot pass for a
  // written one.
  EXPECT_EQ(PrefsStore::GetInt(DataManager::SLEEP_POINT, -1), 100);
  // HasKey comes first because a false flag alone would not show that the key was written.
  EXPECT_TRUE(PrefsStore::HasKey(DataManager::IS_SLEEP));
  EXPECT_FALSE(PrefsEx::GetBool(DataManager::IS_SLEEP));
  // Fifteen counts that add up to five: one each at indexes 4, 9 and 14, and two at index 13.
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_FOOD_VALUE), "0,0,0,0,1,0,0,0,0,1,0,0,0,2,1");
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_ITEM_VALUE), "0,0,0,0,0,0,0,0,0,0");
  std::vector<int32_t> kinds = PrefsEx::GetIntArray(DataManager::ARRAY_GET_NIMLET);
  ASSERT_EQ(kinds.size(), 70u);
  // Only the first kind, the egg the game starts with, counts as already found; the other 69
  // entries are 0.
  EXPECT_EQ(kinds[0], 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 0), 69);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT), std::vector<int32_t>(38, 0));
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_HINT_NIMLET), std::vector<int32_t>(70, 0));
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_HINT_ACHIEVEMENT), std::vector<int32_t>(38, 0));
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::SETTING_BGM_VOLUME), 10.0f);
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::SETTING_SE_VOLUME), 10.0f);
  // For this and the next two keys 0 is the expected value, so the default of -1 is what proves
  // they were stored.
  EXPECT_EQ(PrefsStore::GetInt(DataManager::SETTING_BATTERY_SAVING_MODE, -1), 0);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::TIME_LOGIN_BONUS, -1), 0);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::LOGIN_DAYS, -1), 0);
  EXPECT_EQ(PrefsStore::GetString(DataManager::SETTING_LANGUAGE), "JP");
  EXPECT_EQ(PrefsStore::GetInt(DataManager::FLAG_DAY), 14);
  EXPECT_EQ(Stamp(DataManager::LAST_BED_TIME), kStart);
  EXPECT_EQ(Stamp(DataManager::FULL_GAME_TIME), kStart);
  EXPECT_EQ(Stamp(DataManager::LAST_MOVIE_TIME_FOR_GAME), kStart - Seconds(3600));
  // All five plots are stamped 3600 s in the past. That equals the longest growth time in the farm
  // tests, so each plot is ripe from the start.
  EXPECT_EQ(PrefsEx::GetLongArray(DataManager::ARRAY_PLANT_TIME), std::vector<int64_t>(5, kStart - Seconds(3600)));
  // The needs references belong to the main scene's start, not to the record.
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::LAST_MEAL_TIME));
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::ARRAY_INTERIOR_SETTING));

  EXPECT_EQ(dm.myNimletName, "たまご");
  EXPECT_EQ(dm.myNimletCodeName, "Egg");
  EXPECT_EQ(dm.maxMyPoint, 300);
  EXPECT_EQ(dm.sleepPoint, 100);
  EXPECT_EQ(CountLogs("DataManagerのAwake(初回、データを取得)"), 1);
  EXPECT_TRUE(warnings.empty()) << "a first start repairs nothing: " << ::testing::PrintToString(warnings);
}

TEST_F(DataManagerTest, ReadsTheShippedTablesWhenNoneAreLoadedYet) {
  // Dropping the tables first forces CreateDataManager to load them itself; otherwise the test
  // would only see tables that were installed before it.
  GameTables::Reset();
  DataManager& dm = CreateDataManager();
  ASSERT_TRUE(GameTables::Installed());
  const MasterData& tables = MasterData::Get();
  // More than one row is required, so that the size comparisons below cannot pass on an empty
  // table.
  ASSERT_GT(tables.achieveData.size(), 1u);
  EXPECT_EQ(dm.getAchievement.size(), tables.achieveData.size());
  EXPECT_EQ(dm.getNimlet.size(), tables.nimletData.size());
  EXPECT_EQ(dm.myNimletCodeName, tables.nimletData.param[0].nameEn);
  EXPECT_EQ(dm.myNimletName, tables.nimletData.param[0].nameJa);
}

TEST_F(DataManagerTest, FirstStartLanguageFollowsTheDevice) {
  const struct { platform::DeviceLanguage device; const char* setting; const char* name; } cases[] = {
      {platform::DeviceLanguage::Japanese, "JP", "たまご"},
      {platform::DeviceLanguage::SimplifiedChinese, "CN", "蛋"},
      {platform::DeviceLanguage::TraditionalChinese, "TW", "蛋"},
      {platform::DeviceLanguage::Other, "EN", "Egg"},  // German, French, ...
  };
  for (const auto& c : cases) {
    // Each device language needs a real first start. Without the shutdown and the cleared store,
    // the second round would find the first round's record and keep its language.
    platform::Engine::Shutdown();
    PrefsStore::DeleteAll();
    // The override has to be in place before the record is created, because the language setting
    // is chosen and stored during creation.
    platform::SetDeviceLanguageOverride(c.device);
    DataManager& dm = CreateDataManager();
    EXPECT_EQ(PrefsStore::GetString(DataManager::SETTING_LANGUAGE), c.setting);
    EXPECT_EQ(dm.myNimletName, c.name) << "the kind's name is in the new language";
  }
}

TEST_F(DataManagerTest, SurvivesSceneChangesAndLaterCopiesRemoveThemselves) {
  platform::SceneManager::Register("Title", [] { CreateDataManager(); });
  LoadScene("Title");
  DataManager* first = DataManager::Instance();
  ASSERT_TRUE(first);
  first->AddCoin(5);
  LoadScene("Title");  // a later scene that carries its own DataManager
  // The count is taken a frame after the load, so that the later copy's removal has had a frame to
  // take effect.
  Frames(1);
  EXPECT_EQ(platform::FindObjectsOfType<DataManager>(true).size(), 1u);
  EXPECT_EQ(DataManager::Instance(), first);
  EXPECT_EQ(first->myCoin, 5) << "the record was not loaded again";
  // The "kept from the previous scene" line is logged once, for the one later copy that Title
  // brought along.
  EXPECT_EQ(CountLogs("DataManagerのAwake(前シーンからのデータ保持)"), 1);
  LoadScene("Main");
  EXPECT_EQ(DataManager::Instance(), first);
}

TEST_F(DataManagerTest, EverySaveKeyIsNamedAsItsText) {
// The macro pairs the constant's own name, turned into text by #name, with the string the constant
// holds. A changed string fails here, which matters because saves already on a device are found
// only by the old text.
#define KEY(name) std::pair<std::string, const char*>(#name, DataManager::name)
  const std::pair<std::string, const char*> keys[] = {
      KEY(MY_CODE), KEY(MY_ROOM_SCALE), KEY(MY_LEVEL), KEY(MY_POINT), KEY(MY_COIN), KEY(MY_BEST_ESCAPE_COIN),
      KEY(LATEST_NIMLET_GENERATION), KEY(NOW_NIMLET_GENERATION), KEY(MY_NIMLET_NICKNAME), KEY(MY_NIMLET_BIRTHDAY),
      KEY(MY_NIMLET_NO), KEY(MY_NIMLET_AGE), KEY(MY_NIMLET_SCALE), KEY(MY_SNACK_PT), KEY(MY_VEGETABLE_PT),
      KEY(MY_SWEETS_PT), KEY(MY_LOVE_PT), KEY(SLEEP_POINT), KEY(MY_NIMLET_SLEEP_POS), KEY(PREVIOUS_NIMLET_GENERATION),
      KEY(PREVIOUS_NIMLET_DATE), KEY(GET_DROP_ITEM_VALUE), KEY(SPECIAL_NIMLET_TOUCH_HOUR), KEY(ARRAY_FOOD_VALUE),
      KEY(ARRAY_ITEM_VALUE), KEY(DICT_MY_TABLE), KEY(DICT_MY_CHAIR), KEY(DICT_MY_BED), KEY(DICT_MY_OTHER),
      KEY(DICT_MY_WALL), KEY(DICT_MY_FLOOR), KEY(ARRAY_INTERIOR_SETTING), KEY(WALL_TEXTURE), KEY(FLOOR_TEXTURE),
      KEY(ARRAY_NIMLET_GENERATION), KEY(ARRAY_GET_NIMLET), KEY(ARRAY_GET_ACHIEVEMENT), KEY(ARRAY_HINT_NIMLET),
      KEY(ARRAY_HINT_ACHIEVEMENT), KEY(SETTING_LANGUAGE), KEY(SETTING_BGM_VOLUME), KEY(SETTING_SE_VOLUME),
      KEY(SETTING_BATTERY_SAVING_MODE), KEY(FLAG_DAY), KEY(FLAG_MORNING_MESSAGE), KEY(FLAG_NIGHT_MESSAGE),
      KEY(TITLE_NEWS_NO), KEY(TIME_LOGIN_BONUS), KEY(LOGIN_DAYS), KEY(IS_SLEEP), KEY(IS_REVIEW_USER),
      KEY(IS_PURCHASED_USER), KEY(COMPLETE_TUTORIAL_NUMBER), KEY(NEW_NIMLET_BIRTH_TIME), KEY(TIME_GROW_START),
      KEY(ARRAY_PLANT_TIME), KEY(ARRAY_FOOD_ID), KEY(ACHIEVEMENT_PETTING_COUNT), KEY(ACHIEVEMENT_TUMBLE_COUNT),
      KEY(FULL_GAME_TIME), KEY(LAST_MOVIE_TIME_FOR_GAME), KEY(LAST_MOVIE_TIME_FOR_PRESENT),
      KEY(LAST_MOVIE_TIME_FOR_FLOWER), KEY(LAST_MOVIE_TIME_FOR_NIMLET), KEY(LAST_MOVIE_TIME_FOR_ACHIEVEMENT),
      KEY(LAST_MEAL_TIME), KEY(LAST_PETTING_TIME), KEY(LAST_BED_TIME)};
#undef KEY
  // Every key in the table is looked up in this set, and the sizes are compared at the end.
  // Together the two checks show that SaveKeys() neither misses a key nor names one that the table
  // lacks, so a new key has to be added in both places.
  std::set<std::string> listed;
  for (const SaveKeyInfo& k : DataManager::SaveKeys()) listed.insert(k.key);
  for (const auto& [name, text] : keys) {
    EXPECT_EQ(name, text);
    EXPECT_TRUE(listed.count(name)) << name << " has no kind in SaveKeys()";
  }
  EXPECT_EQ(listed.size(), std::size(keys));
}

TEST_F(DataManagerTest, UserCodeUsesDigitsAndLettersEvenly) {
  const std::string alphabet = "0123456789abcdefghijklnmopqrstuvwxyz";
  // Digits and letters should each make up half of a code. Drawing evenly from all 36 characters
  // would give digits a share of only 10/36, about 0.28.
  int digits = 0, letters = 0;
  for (int i = 0; i < 500; ++i) {
    for (char c : DataManager::GenerateCode()) {
      ASSERT_NE(alphabet.find(c), std::string::npos);
      (std::isdigit(c) ? digits : letters)++;
    }
  }
  // 500 codes of 8 characters give 4000 draws, for which the share's standard deviation is about
  // 0.008. The margin of 0.05 is more than six times that, so chance alone hardly ever fails the
  // test.
  EXPECT_NEAR(static_cast<double>(digits) / (digits + letters), 0.5, 0.05);
}

TEST_F(DataManagerTest, MutationsClampAndStore) {
  DataManager& dm = CreateDataManager();
  // A change first pulls the value to a starting edge and then adds. A gain at -30 starts from 0
  // and ends at 1, and a loss at 180 starts from 140 and ends at 139. The result is then held
  // between -50 and 200: 199.5 + 5 gives 200, and -45 - 10 gives -50.
  const struct { const char* name; float before; float add; float after; } love[] = {
      {"gain from negative starts at 0", -30, 1, 1},
      {"loss from above 140 starts at 140", 180, -1, 139},
      {"gain caps at 200", 199.5f, 5, 200},
      {"loss floors at -50", -45, -10, -50},
      {"petting step", 50, 0.1f, 50.1f},
  };
  for (const auto& c : love) {
    // Writing the field directly leaves the store untouched, so the stored value checked below can
    // only come from AddLovePoint.
    dm.myLovePt = c.before;
    dm.AddLovePoint(c.add);
    EXPECT_FLOAT_EQ(dm.myLovePt, c.after) << c.name;
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat(DataManager::MY_LOVE_PT), c.after) << c.name;
  }

  dm.AddGameTicket(2);
  // 2 - 5 would be -3, but an item count stops at 0.
  dm.AddGameTicket(-5);
  EXPECT_EQ(dm.itemValue[2], 0);
  dm.AddFertilizer(3);
  // Fertilizer sits at index 3, and the whole array is stored again as one comma-separated text.
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_ITEM_VALUE), "0,0,0,3,0,0,0,0,0,0");

  // Coins have no floor, unlike the item counts above, so a balance below 0 is stored as it is.
  dm.AddCoin(-7);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_COIN), -7) << "spending is the caller's check";

  dm.sleepPoint = 98;
  // 98 + 5 would be 103 and is cut to 100; the loss of 500 below stops at 0.
  dm.AddSleepPoint(5);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::SLEEP_POINT), 100);
  dm.AddSleepPoint(-500);
  EXPECT_EQ(dm.sleepPoint, 0);

  // Categories 1, 2 and 3 go to snack, vegetable and sweets, here fed one, two and three times.
  // Categories 0 and 4 leave all three counters alone.
  for (int category : {1, 2, 2, 3, 3, 3, 0, 4}) dm.AddFoodCategoryPoint(category);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_SNACK_PT), 1);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_VEGETABLE_PT), 2);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_SWEETS_PT), 3);

  // Twelve steps are more than the range needs, so the scale must stop at exactly 1.5 on the way
  // up and at exactly 0.5 on the way down.
  for (int i = 0; i < 12; ++i) dm.AddNimletWeight(true);
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_NIMLET_SCALE), 1.5f);
  for (int i = 0; i < 12; ++i) dm.AddNimletWeight(false);
  EXPECT_EQ(dm.myNimletScale, 0.5f);
}

TEST_F(DataManagerTest, RoomGrowsInTenthsFromSmallestToLargest) {
  DataManager& dm = CreateDataManager();
  // Eight steps of 0.1 lead from the starting 0.7 to 1.5. The comparison is exact, so rounding
  // errors must not pile up from step to step.
  for (int i = 0; i < 8; ++i) dm.ChangeRoomScale(true);
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 1.5f);
  // At the largest size a further step changes nothing, in the return value or in the store.
  EXPECT_EQ(dm.ChangeRoomScale(true), 1.5f);
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 1.5f);
  EXPECT_EQ(dm.ChangeRoomScale(false), 1.4f);
}

TEST_F(DataManagerTest, PointsBeyondTheThresholdGoToExtra) {
  DataManager& dm = CreateDataManager();
  dm.myPoint = 299;
  // The store is set to match the field, so the check after AddPoint can tell a delayed write from
  // an immediate one.
  PrefsStore::SetInt(DataManager::MY_POINT, 299);
  dm.AddPoint();
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_POINT), 299) << "hearts of one frame are stored together";
  Frames(1);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_POINT), 300);
  // Going to the background stores a point given since the last frame.
  dm.myPoint = 299;
  dm.AddPoint();
  platform::AppEvents::Broadcast(platform::AppFocus::Background);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_POINT), 300);
  // The gauge already stands at its threshold of 300, so all 400 points go to extraPoint, which
  // stops at 300 as well.
  for (int i = 0; i < 400; ++i) dm.AddPoint();
  EXPECT_EQ(dm.myPoint, 300);
  EXPECT_EQ(dm.extraPoint, 300) << "clamped to the threshold";
}

TEST_F(DataManagerTest, ThresholdFollowsTheAge) {
  // The threshold is 300 plus 40 for each year of age and stops growing at 700: age 9 gives 300 +
  // 360 = 660, age 10 gives 700 and age 25 still gives 700.
  const struct { int age; float need; } cases[] = {{0, 300}, {1, 340}, {9, 660}, {10, 700}, {25, 700}};
  for (const auto& c : cases) EXPECT_EQ(DataManager::MaxPointForAge(c.age), c.need) << c.age;
}

// Starts each test with a gauge saved full. The points must be stored before CreateDataManager
// reads them, and the pointer dm stays valid through the load of Main because the record outlives
// scene changes.
class PointGaugeTest : public DataManagerTest {
 protected:
  void SetUp() override {
    DataManagerTest::SetUp();
    PrefsStore::SetInt(DataManager::MY_POINT, 300);  // saved full at age 0
    dm = &CreateDataManager();
    LoadScene("Main");
  }
  // The main room runs the gauge once a frame while its menu shows.
  void GaugeFrames(int n) {
    for (int i = 0; i < n; ++i) {
      // tempMyPoint is the value the gauge shows; it follows myPoint by one point per call, and
      // only through this call.
      dm->UpdatePointGauge();
      Frames(1);
    }
  }
  DataManager* dm = nullptr;
};

TEST_F(PointGaugeTest, AFullSavedGaugeRefillsItsLast100PointsThenTheLevelUpIsDue) {
  // With 300 points saved, the shown value starts 100 lower, at 200, so the player sees the last
  // stretch fill up.
  EXPECT_EQ(dm->tempMyPoint, 200);
  GaugeFrames(99);
  EXPECT_EQ(dm->tempMyPoint, 299);
  EXPECT_FALSE(dm->levelUpDue);
  // The hundredth call sets levelUpDue instead of showing 300. From then on the gauge rests at 299
  // until RaiseLevel has run.
  GaugeFrames(1);
  EXPECT_TRUE(dm->levelUpDue);

  // RaiseLevel clears the flag and both point values, adds one to level and age, hands out the
  // gift and stores the result. The new threshold is that of age 1: 300 + 40 = 340.
  const LevelUpResult r = RaiseLevel(*dm, {}, false, 1);
  EXPECT_FALSE(dm->levelUpDue);
  EXPECT_EQ(dm->myPoint, 0);
  EXPECT_EQ(dm->tempMyPoint, 0);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.age, 1);
  EXPECT_FALSE(r.evolves) << "age 1 keeps the kind";
  EXPECT_EQ(r.giftSlot, kSlotGameTicket);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_POINT), 0);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_LEVEL), 1);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE)[kSlotGameTicket], 1);
  EXPECT_FLOAT_EQ(dm->maxMyPoint, 340);
}

TEST_F(PointGaugeTest, TheGaugeNeverClimbsByItself) {
  Frames(50);
  EXPECT_EQ(dm->tempMyPoint, 200) << "only the main room's menu runs it";
}

TEST_F(PointGaugeTest, AFullGaugeWaitsForTheLevelUpAndKeepsThePoints) {
  // 50 calls more than the gauge needs: the extra ones neither move it past 299 nor take points
  // away.
  GaugeFrames(150);
  EXPECT_EQ(dm->tempMyPoint, 299);
  EXPECT_EQ(dm->myPoint, 300);
  EXPECT_TRUE(dm->levelUpDue);
}

TEST_F(PointGaugeTest, TheLevelUpAtAgeThreeRecordsTheNewKind) {
  // The age and the snack points are set in memory only, so RaiseLevel has to work from the
  // object's fields. Going from 2 to 3 brings a new kind, which is picked from the food points.
  dm->myNimletAge = 2;
  dm->mySnackPt = 10;
  const LevelUpResult r = RaiseLevel(*dm, {}, false, 0);
  EXPECT_TRUE(r.evolves);
  EXPECT_EQ(r.previousKind, 0);
  EXPECT_EQ(r.kind, 1) << "the snack eaters' child";
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_NIMLET_NO), 1);
  // The collection is indexed by kind, so entry 1 marks the kind just reached.
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_GET_NIMLET)[1], 1);
  EXPECT_EQ(dm->myNimletCodeName, "Chick");
}

TEST_F(PointGaugeTest, SceneHooksDieWithTheirOwner) {
  platform::GameObject& badge = platform::GameObject::Create("harvestBadge");
  int shown = 0;
  // The hook is tied to the badge object. Once a scene load destroys the badge, calling the hook
  // does nothing, so the record can go on calling it without holding a dead scene object.
  dm->harvestBadge.Set(badge, [&](int) { ++shown; });
  dm->harvestBadge(1);
  EXPECT_EQ(shown, 1);
  LoadScene("Main");  // the scene's objects go, the record stays
  dm->harvestBadge(1);
  EXPECT_EQ(shown, 1);
}

TEST_F(DataManagerTest, FlushesTheStoreWhenSentToTheBackground) {
  CreateDataManager();
  // This write puts something into the write-ahead log. Without it the log might already be empty,
  // and the size of 0 after the broadcast would prove nothing.
  PrefsStore::SetInt("probe", 1);
  const std::filesystem::path wal = dir_ / "prefs.sqlite-wal";
  ASSERT_TRUE(std::filesystem::exists(wal));
  ASSERT_GT(std::filesystem::file_size(wal), 0u);
  platform::AppEvents::Broadcast(platform::AppFocus::Background);
  // SQLite shortens the log file to zero bytes only when a checkpoint truncates it; other
  // checkpoints copy the pages but leave the file's size as it was.
  EXPECT_EQ(std::filesystem::file_size(wal), 0u) << "the write-ahead log was checkpointed into the file";
  platform::AppEvents::Broadcast(platform::AppFocus::Foreground);
}

TEST_F(DataManagerTest, LatestAgeComesFromTheRecordWhenAnOlderGenerationLivesHere) {
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 3);
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 3);
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 4);
  DataManager& dm = CreateDataManager();
  // The generation living here is also the latest, so the answer is its own age, 4.
  EXPECT_EQ(dm.IntLatestNimletAge(), 4);

  GenerationRecord latest;
  latest.generation = 3;
  latest.kind = 2;
  latest.nickname = "Momo";
  latest.age = 11;
  DataManager::WriteGenerationRecord(latest);
  // Only the store changes here, after the record was created, so IntLatestNimletAge must read the
  // current generation from the store. 1 is no longer the latest, 3, and the age comes from the
  // record written for generation 3.
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 1);
  EXPECT_EQ(dm.IntLatestNimletAge(), 11);
  // Records are indexed by generation, so writing number 3 makes the array four long, with entries
  // 0 to 2 as filler. The text holds commas itself, so the array's storage must keep a comma
  // within an element.
  EXPECT_EQ(PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION)->size(), 4u);
  EXPECT_EQ(PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION)->at(3), "3,2,Momo,,11,0.5,0,0,0,50,100");
}

}  // namespace
