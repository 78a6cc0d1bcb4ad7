// Naming a new nimlet: the names the god refuses and accepts, his proposals and their
// fallbacks, and the record of the new generation once a name is decided.
#include "core/data_manager.h"
#include "core/naming_rules.h"
#include "core/prefs_ex.h"
#include "game_state_fixture.h"

using namespace nimlet;
using platform::PrefsStore;

namespace {

// Checks how a new nimlet gets its name and what is saved once the name is decided. CheckName
// sorts a typed name into a result, ConfirmReply turns that result into a line and the next row,
// RandomName makes proposals, and DecidedReply gives the row that follows a decision. These get
// all their input as arguments, so their tests need no fixture. StartNewGeneration changes the
// DataManager and the stored prefs and sends events, so its tests run on the game-state fixture
// and compare all three.
TEST(NamingRules, TypedNamesAreCheckedInOrder) {
  struct Case {
    const char* name;
    NameCheck check;
    int nextRow;
  };
  for (const Case& c : {Case{"", NameCheck::Empty, 54},
                        {"abcdefghi", NameCheck::TooLong, 57},        // 9 units
                        {"abcdefgh", NameCheck::Accepted, 59},        // 8 units: the most
                        {"もちもちもちもち", NameCheck::Accepted, 59},  // 8 Japanese units
                        {"もちもちもちもちも", NameCheck::TooLong, 57},
                        {"ab|c", NameCheck::BadSymbol, 57},
                        {"a\"b", NameCheck::BadSymbol, 57},
                        {"a'b", NameCheck::BadSymbol, 57},
                        {"a,b", NameCheck::BadSymbol, 57},  // the record's separator
                        {"abcdefg|x", NameCheck::TooLong, 57}}) {
    // Length is checked before symbols: "abcdefg|x" has 9 units and also a bar, and the result is
    // TooLong.
    const NameCheck check = NamingRules::CheckName(c.name);
    EXPECT_EQ(check, c.check) << c.name;
    // The two kinds of refusal share row 57, while an empty name has its own row 54.
    EXPECT_EQ(NamingRules::ConfirmReply(check, c.name).nextRow, c.nextRow) << c.name;
  }
  EXPECT_EQ(NamingRules::Utf16Units("😀"), 2) << "beyond the basic plane: two units";
  EXPECT_EQ(NamingRules::ConfirmReply(NameCheck::Accepted, "Mochi").line.en, "So, “Mochi” it is?");
  EXPECT_EQ(NamingRules::ConfirmReply(NameCheck::Accepted, "もち").line.ja, "「もち」でいいんじゃな？");
}

TEST(NamingRules, ProposalsComeFromTheListOrTheFallbacks) {
  const std::vector<std::string> list{"Mochi,もち,麻糬", ",empty first field", "Kinako"};
  // Each language gets its own column: no romaji for Japanese or Chinese players.
  const struct { int draw; const char* lang; const char* name; } cases[] = {
      {0, "EN", "Mochi"}, {0, "JP", "もち"}, {0, "TW", "麻糬"}, {0, "CN", "麻糬"},
      {2, "JP", "Kinako"},  // a line with no reading keeps the written name
      {2, "EN", "Kinako"},
  };
  // The draw is an index into the list. TW and CN both read the third column, and a line with one
  // column serves every language tested here.
  for (const auto& c : cases) EXPECT_EQ(NamingRules::RandomName(list, c.draw, 0, c.lang), c.name) << c.lang;
  EXPECT_EQ(NamingRules::RandomName(list, 1, 3, "EN"), "Alex");
  EXPECT_EQ(NamingRules::RandomName(list, 1, 3, "TW"), "阿元");
  EXPECT_EQ(NamingRules::RandomName({}, 0, 4, "JP"), "イボンヌ");
  // The flag alone decides the next row here; the name is the same in both calls.
  EXPECT_EQ(NamingRules::DecidedReply("Mochi", true).nextRow, 83);
  EXPECT_EQ(NamingRules::DecidedReply("Mochi", false).nextRow, 61);
}

class NewGenerationTest : public gamestate_test::GameStateTest {
 protected:
  void SetUp() override {
    // The base set-up goes first so that the DataManager is created on the fixture's prepared
    // state.
    GameStateTest::SetUp();
    dm = &CreateDataManager();
  }
  // Refers to the object that CreateDataManager returned by reference; the test does not delete
  // it.
  DataManager* dm = nullptr;
};

TEST_F(NewGenerationTest, DecidingANameStartsANewbornOfTheNextGeneration) {
  // Stored after dm was created, so the 3 expected below shows that the count goes on from the
  // prefs at the time of the call.
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 2);
  dm->myPoint = 350;
  dm->myNimletNo = 12;
  dm->myNimletAge = 11;
  dm->myLovePt = 130;
  dm->mySnackPt = 40;
  PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, Now());
  // Puts the start of growth 3600 seconds back; the second event below carries that span as its
  // value.
  PrefsStore::SetString(DataManager::TIME_GROW_START, std::to_string(platform::WallClock::LocalTicks() - gamestate_test::Seconds(3600)));

  StartNewGeneration(*dm, "もち");

  EXPECT_EQ(PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION), 3);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::NOW_NIMLET_GENERATION), 3);
  EXPECT_EQ(dm->latestNimletGeneration, 3);
  EXPECT_EQ(PrefsStore::GetString(DataManager::MY_NIMLET_NICKNAME), "もち");
  EXPECT_EQ(PrefsStore::GetString(DataManager::MY_NIMLET_BIRTHDAY), "2026年3月14日");
  // The old nimlet was kind 12 at age 11, and nothing of it may carry over: love points go from
  // 130 to 50 and snack points from 40 to 0.
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_NIMLET_NO), 0);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_NIMLET_AGE), 0);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(DataManager::MY_NIMLET_SCALE), 0.5f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(DataManager::MY_LOVE_PT), 50);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_SNACK_PT), 0);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::SLEEP_POINT), 100);
  // This is an upper limit and not a reset: 350 becomes 290, while the next test keeps its 12.
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_POINT), 290) << "points above 290 are cut to it";
  EXPECT_EQ(PrefsStore::GetInt(DataManager::IS_SLEEP), 0);
  // The key was written above, so its absence shows that it is deleted and not set to some start
  // value.
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::LAST_MEAL_TIME));
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::LAST_PETTING_TIME));
  EXPECT_EQ(dm->myNimletCodeName, "Egg") << "kind 0's English name";
  EXPECT_EQ(events, (std::vector<gamestate_test::SentEvent>{{"Nimlet", "もち", "NimletName", 1},
                                                            {"Nimlet", "3th", "Generatoon", 3600}}));
}

TEST_F(NewGenerationTest, TheFirstGenerationSendsOnlyTheNameAndKeepsLowPoints) {
  dm->myPoint = 12;
  StartNewGeneration(*dm, "Mochi");
  EXPECT_EQ(PrefsStore::GetInt(DataManager::LATEST_NIMLET_GENERATION), 1);
  EXPECT_EQ(dm->myPoint, 12);
  // With no earlier generation there is no growth span to report, so the second event is left out.
  EXPECT_EQ(events, (std::vector<gamestate_test::SentEvent>{{"Nimlet", "Mochi", "NimletName", 1}}));
  // The growth start must be stored here too, since the next generation's event measures from it.
  EXPECT_TRUE(PrefsStore::HasKey(DataManager::TIME_GROW_START));
}

}  // namespace
