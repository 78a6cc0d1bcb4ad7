// The achievement ledger: grants, analytics events, the presentation of the first pending
// certificate and its texts.
#include <fstream>

#include "core/prefs_ex.h"
#include "game_state_fixture.h"

using namespace nimlet;
using gamestate_test::SentEvent;
using platform::PrefsStore;

namespace {

// One call of the certificate panel's callback, with the texts copied so they can be checked after
// later frames.
struct Shown {
  int no;
  std::string title, body;
};

class AchievementTest : public gamestate_test::GameStateTest {
 protected:
  // The base SetUp comes first because the data manager is created over its store, clock and
  // tables. The engine owns dm, and the base TearDown lets it go.
  void SetUp() override {
    GameStateTest::SetUp();
    dm = &CreateDataManager();
  }
  // The certificate panel of a main scene, as the pocket book installs it.
  void InstallPanel() {
    platform::GameObject& panel = platform::GameObject::Create("acheivementPanel");
    // The callback only records what it is given, so the size of shown is the number of
    // certificates presented.
    dm->certificatePanel.Set(panel, [this](int no, const std::string& t, const std::string& b) {
      shown.push_back({no, t, b});
    });
  }
  DataManager* dm = nullptr;
  std::vector<Shown> shown;
};

TEST_F(AchievementTest, AGrantIsRecordedAndReportedOnce) {
  dm->GetAchievement(5);
  // The repeated grant leaves the entry at 1 and sends no second event; its only trace is the log
  // line counted below.
  dm->GetAchievement(5);
  EXPECT_EQ(dm->getAchievement[5], 1);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT)[5], 1);
  EXPECT_EQ(events, (std::vector<SentEvent>{{"Master", "No.5", "Achievement", 1}}));
  EXPECT_EQ(CountLogs("表彰状No.5は獲得済みです"), 1);
}

TEST_F(AchievementTest, TheLastKindMilestoneAlsoReportsTheUserCode) {
  dm->GetAchievement(22);
  // The code is read back from the store after the grant, so the test doesn't depend on its value.
  const std::string code = PrefsStore::GetString(DataManager::MY_CODE);
  EXPECT_EQ(events, (std::vector<SentEvent>{{"Master", "No.22", "Achievement", 1}, {"Master", code, "FullComplete", 1}}));
}

TEST_F(AchievementTest, NumbersOutsideTheTableAreRefused) {
  // The table has 38 entries, so 38 is the first index past its end; 0 lies inside the vector but
  // is refused as a number as well.
  for (int no : {0, -1, 38, 1000}) dm->GetAchievement(no);
  EXPECT_EQ(dm->getAchievement, std::vector<int32_t>(38, 0));
  EXPECT_TRUE(events.empty());
}

TEST_F(AchievementTest, GrantsElsewhereWaitForTheMainScene) {
  LoadScene("Farm");
  dm->GetAchievement(4);
  dm->GetAchievement(2);
  // Two seconds is longer than the certificate's wait of about 1.2 s, so the entries staying at 1
  // shows that the grants are kept pending outside "Main".
  Frames(120);
  EXPECT_EQ(dm->getAchievement[2], 1);
  EXPECT_EQ(dm->getAchievement[4], 1);

  LoadScene("Main");
  InstallPanel();
  dm->ShowAchivement();  // the main scene's start
  // The two steps bracket the wait: 71 frames are 1.18 s and 73 frames are 1.22 s, so the panel
  // must be called between them.
  Frames(71);            // 1.18 s
  EXPECT_TRUE(shown.empty());
  Frames(2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].no, 2) << "the lowest pending number first";
  // An entry goes from 0 (not granted) to 1 (granted, certificate pending) to 2 (certificate
  // shown), and the store follows.
  EXPECT_EQ(dm->getAchievement[2], 2);
  EXPECT_EQ(dm->getAchievement[4], 1) << "one certificate per run";
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT)[2], 2);
  // Over three more seconds bring nothing new: number 4 stays pending, since a finished run
  // doesn't start the next one by itself.
  Frames(200);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AchievementTest, AGrantWhileACertificateIsShownStartsAnotherRun) {
  LoadScene("Main");
  InstallPanel();
  dm->GetAchievement(3);
  Frames(80);
  ASSERT_EQ(shown.size(), 1u);
  // Number 3 is already at 2 here, so the new run finds only number 1 pending.
  dm->GetAchievement(1);
  Frames(80);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].no, 1);
  EXPECT_EQ(dm->getAchievement[1], 2);
  EXPECT_EQ(dm->getAchievement[3], 2);
}

TEST_F(AchievementTest, WithoutAPanelTheCertificateStaysPending) {
  LoadScene("Main");
  dm->GetAchievement(3);
  // The 80 frames (1.33 s) outlast the wait, yet the entry must not move to 2 when there was no
  // panel to show it on.
  Frames(80);
  EXPECT_EQ(dm->getAchievement[3], 1);
  // Leaving the main scene during the wait keeps it pending as well.
  InstallPanel();
  dm->ShowAchivement();
  // Half a second falls inside the wait; the 60 frames after the scene change carry the total to
  // 1.5 s, past the moment the panel would have been called.
  Frames(30);
  LoadScene("Farm");
  Frames(60);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(dm->getAchievement[3], 1);
}

TEST_F(AchievementTest, CertificateTextsInEachLanguage) {
  const struct { const char* lang; const char* title; const char* body; } cases[] = {
      {"JP", "【No.3 称号3】", "あなたは\n説明3\nそれをたたえここに表彰しますのじゃ"},
      {"EN", "【No.3 Title3】", "Caption3\nWe hereby honor this\nexcellent accomplishment!"},
      {"TW", "【No.3 稱號3】", "說明3\n我們在此向您的\n非凡成就致敬。"},
      {"CN", "【No.3 称号3】", "说明3\n我们在此向您的\n非凡成就致敬。"},
      // An unknown setting: table texts in Japanese, the code's frame in English.
      {"FR", "【No.3 称号3】", "説明3\nWe hereby honor this\nexcellent accomplishment!"},
  };
  // The language setting is read at each call, so writing it to the store is enough to switch the
  // texts.
  for (const auto& c : cases) {
    PrefsStore::SetString(DataManager::SETTING_LANGUAGE, c.lang);
    EXPECT_EQ(DataManager::CertificateTitle(3), c.title) << c.lang;
    EXPECT_EQ(DataManager::CertificateBody(3), c.body) << c.lang;
  }
}

TEST_F(AchievementTest, EventsGoToThePlatformServiceUntilTheGameInstallsItsOwn) {
  SetAnalyticsSender({});
  // Number 7 has no text in the test tables, and its event is sent all the same. The event name
  // joins category and action, and the label becomes the parameter.
  dm->GetAchievement(7);
  std::ifstream file(dir_ / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_NE(line.find("\"name\":\"Master_Achievement\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"parameter\":\"No.7\""), std::string::npos) << line;
}

}  // namespace
