// The title: version comparison and label, the start button's next scene for new and
// returning players, and the login detour decided by the day stamp.
#include <gtest/gtest.h>

#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "shell/shell_fixture.h"
#include "shell/title_scenes.h"
#include "shell/title_script.h"
#include "shell/version_manager.h"

namespace {

using nimlet::DataManager;
using nimlet::VersionManager;

// Parts compare as numbers, not as text, so "1.2" is below "1.10" because 2 < 10. When the shared
// parts are equal, the string with more parts wins: "1.2.0" is above "1.2". A part that is no
// number counts as 0, as in "1.x" against "1.0", and an empty string equals "0".
TEST(VersionManagerRules, CompareVersionString) {
  struct Case {
    const char *a, *b;
    int expected;
  };
  for (const Case& c : {Case{"1.2", "1.10", -1}, Case{"1.2", "1.2.0", -1}, Case{"2.0", "1.9", 1},
                        Case{"1.2.0", "1.2", 1}, Case{"1.0.0", "1.0.0", 0}, Case{"1.x", "1.0", 0},
                        Case{"1.0.1", "1.0.0", 1}, Case{"", "0", 0}}) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(VersionManager::CompareVersionString(c.a, c.b), c.expected);
  }
}

TEST(VersionManagerRules, VersionTextIsADottedNumberOrZero) {
  EXPECT_EQ(VersionManager::ParseVersionText("1.0.0"), "1.0.0");
  EXPECT_EQ(VersionManager::ParseVersionText(" 2.5 \n"), "2.5");
  EXPECT_EQ(VersionManager::ParseVersionText("beta"), "0");
  EXPECT_EQ(VersionManager::ParseVersionText("1..2"), "0");
  EXPECT_EQ(VersionManager::ParseVersionText(""), "0");
}

class TitleTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    nimlet::RegisterTitleScenes();
  }
  // Loads the title and waits for the day-stamp reply (the embedded time service).
  void OpenTitle() {
    Load("Title", 10);
    // A nonzero LoginTime is the sign that the reply came. The loop gives up quietly after 300
    // rounds, so a missing stamp only shows in the checks of the calling test.
    for (int i = 0; i < 300 && DataManager::Instance()->LoginTime == 0; ++i) Frames();
    Frames(120);  // cover fade and logo drop
  }
  void StartAndWait() {
    // A failed ASSERT leaves this helper only; the calling test still goes on to its check of the
    // active scene.
    ASSERT_TRUE(Tap("Btn_Start"));
    Seconds(1.5);
  }
};

TEST_F(TitleTest, TitleStartsMusicLabelAndCoverFade) {
  OpenTitle();
  EXPECT_EQ(audio().CurrentMusic(), "BGM_title");
  auto* version = VersionManager::Instance();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->versionText->text, "ver.1.0.0");
  EXPECT_FALSE(Find("btnUpdate"));
  EXPECT_FALSE(Find("ColorCover")) << "the cover faded out and switched off";
  EXPECT_GT(DataManager::Instance()->LoginTime, 0) << "the day stamp arrived";
  EXPECT_TRUE(Find("logo"));
}

// No tutorial number is stored here, which makes the player new. The assertion that a bonus is due
// matters: without it, reaching Room would not prove that the tutorial is looked at before the
// bonus.
TEST_F(TitleTest, NewPlayerGoesToRoomEvenWithABonusDue) {
  OpenTitle();
  ASSERT_TRUE(DataManager::Instance()->isLoginBonus);
  StartAndWait();
  EXPECT_EQ(Active(), "Room");
}

TEST_F(TitleTest, AfterTheTutorialADueBonusDetoursThroughLogin) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
  OpenTitle();
  StartAndWait();
  EXPECT_EQ(Active(), "Login");
}

TEST_F(TitleTest, BonusAlreadyTakenForTodaysStampGoesStraightToMain) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
  OpenTitle();
  // The stamp is known only after the first opening, so it is stored now and the title loaded
  // again to decide against it.
  SetInt(DataManager::TIME_LOGIN_BONUS, DataManager::Instance()->LoginTime);
  Load("Title", 10);  // a second start the same day
  for (int i = 0; i < 300 && !DataManager::Instance()->LoginTime; ++i) Frames();
  Frames(120);
  EXPECT_FALSE(DataManager::Instance()->isLoginBonus);
  StartAndWait();
  EXPECT_EQ(Active(), "Main");
}

TEST_F(TitleTest, LanguagePanelOpensAndCloses) {
  OpenTitle();
  ASSERT_TRUE(Tap("Btn_Language"));
  Frames(30);
  ASSERT_TRUE(Find("languagePanel"));
  ASSERT_TRUE(Tap("Btn_LanguageClose"));
  Frames(30);
  EXPECT_FALSE(Find("languagePanel"));
}

}  // namespace
