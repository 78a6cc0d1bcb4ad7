// Generations on the record: the codec at its damaged edges, writing the current
// nimlet's record, and calling an earlier generation back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/generation_exchange.h"
#include "core/generation_record.h"
#include "core/prefs_ex.h"
#include "game_state_fixture.h"

namespace nimlet {
namespace {

using platform::PrefsStore;

// Each row pairs a damaged text with the values that must still come out and the number of
// problems reported. A field that is no number falls back to its own default and adds one problem,
// so the third row, with a bad kind, age, scale and love, reports four yet still reads its rest of
// 40. Missing fields are different: three fields instead of eleven count as one problem together.
// Surplus fields are ignored but reported, also as one.
TEST(GenerationRecordCodec, DamagedRecordsReadWhatTheyCan) {
  struct Case {
    const char* what;
    const char* text;
    int kind, age;
    float scale, love;
    int sleep;
    size_t problems;
  };
  for (Case c : {Case{"sound", "2,3,Mo,2026/1/2,7,0.8,1,2,3,88.5,40", 3, 7, 0.8f, 88.5f, 40, 0},
                 {"too many fields", "2,3,Mo,2026/1/2,7,0.8,1,2,3,88.5,40,9,9", 3, 7, 0.8f, 88.5f, 40, 1},
                 {"not numbers", "2,x,Mo,2026/1/2,old,big,1,2,3,lots,40", 0, 0, 0.5f, 50, 40, 4},
                 {"short", "2,3,Mo", 3, 0, 0.5f, 50, 100, 1},
                 {"empty", "", 0, 0, 0.5f, 50, 100, 2},
                 {"kind outside the table", "2,99,Mo,,1,1,0,0,0,1,1", 0, 1, 1, 1, 1, 1}}) {
    SCOPED_TRACE(c.what);
    // The generation is passed in beside the text, so it comes back as 2 even when the text is
    // empty. The 70 bounds the kind: 99 is outside it and is read as kind 0 with one problem.
    const ParsedGenerationRecord p = ParseGenerationRecord(c.text, 2, 70);
    EXPECT_EQ(p.record.generation, 2);
    EXPECT_EQ(p.record.kind, c.kind);
    EXPECT_EQ(p.record.age, c.age);
    EXPECT_EQ(p.record.scale, c.scale);
    EXPECT_EQ(p.record.love, c.love);
    EXPECT_EQ(p.record.sleepPoint, c.sleep);
    EXPECT_EQ(p.problems.size(), c.problems) << ::testing::PrintToString(p.problems);
  }
}

// A comma separates the fields of a record and a bar separates the records in the saved array.
// Either one left inside a nickname or birthday would shift what follows it, so formatting drops
// both characters from the text.
TEST(GenerationRecordCodec, ANicknameNeverShiftsTheFieldsAndFloatsReadBack) {
  GenerationRecord r;
  r.generation = 4;
  r.kind = 12;
  r.nickname = "Mo,ch|i";
  r.birthday = "2026,3|1";
  r.scale = 0.7f;
  r.love = -12.35f;
  const std::string text = FormatGenerationRecord(r);
  // Eleven fields need exactly ten commas; an eleventh would mean that a comma from the nickname
  // or birthday got through.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 10);
  EXPECT_EQ(text.find('|'), std::string::npos);
  const ParsedGenerationRecord back = ParseGenerationRecord(text, 4, 70);
  EXPECT_TRUE(back.problems.empty());
  EXPECT_EQ(back.record.nickname, "Mochi");
  EXPECT_EQ(back.record.birthday, "202631");
  // The float comparisons are exact on purpose: the written text must carry enough digits to give
  // back the same float, or a nimlet's scale and love would drift each time it is stored and
  // called back.
  EXPECT_EQ(back.record.scale, 0.7f);
  EXPECT_EQ(back.record.love, -12.35f);
}

class ExchangeTest : public gamestate_test::GameStateTest {
 protected:
  // Three generations: 1 and 2 on the record, 3 the current nimlet.
  DataManager& ThreeGenerations() {
    // The preferences are filled before the record is created, because creating it is what loads
    // them into the fields that the exchange reads and writes.
    PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 3);
    PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 3);
    // The leading bar makes an empty element 0, so generation n sits at index n.
    PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION,
                          "|1,2,Mochi,2026/01/02,4,0.8,40,20,10,120.5,80|2,3,Pico,2026/05/10,8,0.6,5,30,15,60,70|");
    PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 1);
    PrefsStore::SetString(DataManager::MY_NIMLET_NICKNAME, "Kuro");
    PrefsStore::SetString(DataManager::MY_NIMLET_BIRTHDAY, "2026/10/01");
    PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 2);
    PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, 0.7f);
    PrefsStore::SetInt(DataManager::MY_SNACK_PT, 3);
    PrefsStore::SetInt(DataManager::MY_VEGETABLE_PT, 9);
    PrefsStore::SetInt(DataManager::MY_SWEETS_PT, 6);
    PrefsStore::SetFloat(DataManager::MY_LOVE_PT, 77);
    PrefsStore::SetInt(DataManager::SLEEP_POINT, 90);
    PrefsStore::SetInt(DataManager::MY_POINT, 460);
    DataManager& dm = CreateDataManager();
    // Asleep with 90 rest (set after the start, which rests a nimlet for the time the game
    // was closed).
    dm.isSleeping = true;
    dm.sleepPoint = 90;
    // The saved flag is set along with the field, so that the checks after an exchange can show
    // both being cleared.
    PrefsEx::SetBool(DataManager::IS_SLEEP, true);
    return dm;
  }
};

TEST_F(ExchangeTest, CallingGenerationOneBackStoresThreeAndLoadsOne) {
  DataManager& dm = ThreeGenerations();
  // Moving the clock makes the present differ from the starting time, so the meal and petting
  // stamps checked below must come from the exchange. No frames run in between, which is why the
  // rest stored for generation 3 is still 90.
  platform::WallClock::Advance(600);
  ASSERT_TRUE(GenerationExchange::Exchange(dm, 1));

  const std::vector<std::string> records = *PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION);
  // A fatal check, since reading element 3 of a shorter array would be out of bounds.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3], "3,1,Kuro,2026/10/01,2,0.7,3,9,6,77,90") << "the current one is stored first";
  EXPECT_EQ(records[1], "1,2,Mochi,2026/01/02,4,0.8,40,20,10,120.5,80") << "its own record stays";

  EXPECT_EQ(dm.nowNimletGeneration, 1);
  EXPECT_EQ(dm.myNimletNo, 2);
  EXPECT_EQ(dm.myNimletNickName, "Mochi");
  EXPECT_EQ(dm.myNimletAge, 4);
  EXPECT_EQ(dm.myNimletScale, 0.8f);
  EXPECT_EQ(dm.myLovePt, 120.5f);
  EXPECT_EQ(dm.sleepPoint, 80);
  // A record holds the kind's number but no name, so the name and code name have to be looked up
  // again from kind 2 after loading.
  EXPECT_EQ(dm.myNimletName, "はね") << "the kind's name in the current language";
  EXPECT_EQ(dm.myNimletCodeName, "Wing");
  struct Stored {
    const char* key;
    int value;
  };
  // The same values must also reach the preferences; with the fields alone changed, the next start
  // would bring the previous nimlet back.
  for (Stored s : {Stored{DataManager::NOW_NIMLET_GENERATION, 1}, {DataManager::MY_NIMLET_NO, 2},
                   {DataManager::MY_NIMLET_AGE, 4}, {DataManager::MY_SNACK_PT, 40}, {DataManager::MY_VEGETABLE_PT, 20},
                   {DataManager::MY_SWEETS_PT, 10}, {DataManager::SLEEP_POINT, 80}})
    EXPECT_EQ(PrefsStore::GetInt(s.key), s.value) << s.key;
  EXPECT_EQ(PrefsStore::GetString(DataManager::MY_NIMLET_NICKNAME), "Mochi");
  EXPECT_EQ(PrefsStore::GetFloat(DataManager::MY_LOVE_PT), 120.5f);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION), 3) << "no new generation";

  // The rest starts afresh: age 4 caps the points at 460, so 460 becomes 450.
  EXPECT_EQ(dm.myPoint, 450);
  // The second copy of the points has to be lowered together with the first, or the two would
  // disagree by 10 after the cap.
  EXPECT_EQ(dm.tempMyPoint, 450);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_POINT), 450);
  EXPECT_EQ(PrefsEx::GetLong(DataManager::LAST_MEAL_TIME), Now());
  EXPECT_EQ(PrefsEx::GetLong(DataManager::LAST_PETTING_TIME), Now());
  EXPECT_FALSE(dm.isSleeping);
  EXPECT_FALSE(PrefsEx::GetBool(DataManager::IS_SLEEP));

  // And back again: generation 3 returns as it was stored.
  ASSERT_TRUE(GenerationExchange::Exchange(dm, 3));
  EXPECT_EQ(dm.myNimletNickName, "Kuro");
  EXPECT_EQ(dm.myNimletAge, 2);
  EXPECT_EQ(*PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION),
            (std::vector<std::string>{"", "1,2,Mochi,2026/01/02,4,0.8,40,20,10,120.5,80",
                                      "2,3,Pico,2026/05/10,8,0.6,5,30,15,60,70", "3,1,Kuro,2026/10/01,2,0.7,3,9,6,77,90"}));
}

TEST_F(ExchangeTest, NothingChangesWithoutARecordToCallBack) {
  DataManager& dm = ThreeGenerations();
  // Three ways to have no record: element 0 is the empty one, 4 lies past the latest generation,
  // and -1 must be refused before it is used as an index.
  for (int generation : {0, 4, -1}) EXPECT_FALSE(GenerationExchange::Exchange(dm, generation)) << generation;
  // An element that was never written.
  PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION, "|1,2,Mochi,2026/01/02,4,0.8,40,20,10,120.5,80||");
  // Index 2 exists here but is empty, so a check of the array's bounds alone would not be enough
  // to refuse the call.
  EXPECT_FALSE(GenerationExchange::Exchange(dm, 2));
  EXPECT_EQ(dm.nowNimletGeneration, 3);
  EXPECT_EQ(dm.myNimletNickName, "Kuro");
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_NIMLET_GENERATION), "|1,2,Mochi,2026/01/02,4,0.8,40,20,10,120.5,80||")
      << "the current record is not written for a call that cannot happen";
}

TEST_F(ExchangeTest, ADamagedRecordIsCalledBackAsFarAsItReads) {
  // Damage lowers what is recovered but does not block the call. Fields are read by position, so
  // the unreadable age becomes 0 while the snack points two places later still arrive as 40.
  DataManager& dm = ThreeGenerations();
  // Field 0 names another generation, the age is no number, a field too many.
  PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION,
                        "|7,2,Mochi,2026/01/02,old,0.8,40,20,10,120.5,80,extra|2,3,Pico,2026/05/10,8,0.6,5,30,15,60,70|");
  ASSERT_TRUE(GenerationExchange::Exchange(dm, 1));
  EXPECT_EQ(dm.nowNimletGeneration, 1) << "the element's number, not its damaged field";
  EXPECT_EQ(PrefsStore::GetInt(DataManager::NOW_NIMLET_GENERATION), 1);
  EXPECT_EQ(dm.myNimletNickName, "Mochi");
  EXPECT_EQ(dm.myNimletAge, 0);
  EXPECT_EQ(dm.mySnackPt, 40);
}

TEST_F(ExchangeTest, TheFirstRecordMakesATwoElementArray) {
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 1);
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 1);
  PrefsStore::SetString(DataManager::MY_NIMLET_NICKNAME, "Hana");
  DataManager& dm = CreateDataManager();
  // Creating the record must not write the array by itself; otherwise the next call would be
  // extending an existing array instead of starting one.
  ASSERT_FALSE(PrefsStore::HasKey(DataManager::ARRAY_NIMLET_GENERATION));
  GenerationExchange::StoreCurrent(dm);
  const std::vector<std::string> records = *PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION);
  ASSERT_EQ(records.size(), 2u);
  // Element 0 is filled with an empty string so that generation 1 lands at index 1, as the lookup
  // by generation number expects.
  EXPECT_EQ(records[0], "");
  EXPECT_EQ(ParseGenerationRecord(records[1], 1, 70).record.nickname, "Hana");
}

// Points that reach the limit for the age drop to ten below it, while points one short of it are
// kept: at age 4, 459 stays and 460 becomes 450; at age 9, 659 stays and 660 becomes 650.
TEST(GenerationExchangeRules, LevelPointsCapByAge) {
  EXPECT_EQ(GenerationExchange::CapLevelPoints(460, 4), 450);
  EXPECT_EQ(GenerationExchange::CapLevelPoints(459, 4), 459);
  EXPECT_EQ(GenerationExchange::CapLevelPoints(659, 9), 659);
  EXPECT_EQ(GenerationExchange::CapLevelPoints(660, 9), 650);
  EXPECT_EQ(GenerationExchange::CapLevelPoints(700, 12), 690);
  EXPECT_EQ(GenerationExchange::CapLevelPoints(0, 0), 0);
}

}  // namespace
}  // namespace nimlet
