// Analytics: the event name and parameter the service receives, and the achievement
// event written once to analytics.jsonl however often the achievement is granted.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/game_fixture.h"
#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "online/analytics_manager.h"
#include "platform/services/analytics.h"
#include "services/scene_common.h"

namespace nimlet {
namespace {

// Sends events in at one end and reads them at the other: through the game-state hook or the
// manager, and out into a vector or a file of lines. The fixture installs the analytics side and
// registers a scene; each test then puts its service in place before loading that scene, so
// nothing is sent before there is a receiver. The recording service shows how a name is joined,
// the local one what reaches the disk.
struct Recorded {
  std::string name, parameter;
  int64_t value;
};

class RecordingAnalytics : public platform::AnalyticsService {
 public:
  // The service itself is handed over as a unique_ptr, so the results go into a vector that stays
  // with the test and can be read after sending.
  explicit RecordingAnalytics(std::vector<Recorded>* out) : out_(out) {}
  void SendEvent(const std::string& name, const std::string& parameter, int64_t value) override {
    out_->push_back({name, parameter, value});
  }

 private:
  std::vector<Recorded>* out_;
};

class AnalyticsTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallAnalytics();
    platform::SceneManager::Register("AnalyticsScene", [] { BuildSceneCommon("AnalyticsScene"); });
  }
  void TearDown() override {
    // The base teardown runs first, with service and sender still set; clearing them afterwards
    // keeps them from carrying over into the next test.
    ShellTest::TearDown();
    platform::SetAnalyticsService(nullptr);
    SetAnalyticsSender(nullptr);
  }
};

TEST_F(AnalyticsTest, EventIsCategoryUnderscoreActionWithTheLabelAsItsOneParameter) {
  std::vector<Recorded> got;
  platform::SetAnalyticsService(std::make_unique<RecordingAnalytics>(&got));
  Load("AnalyticsScene", 2);
  ASSERT_NE(AnalyticsManager::InstanceIfAny(), nullptr);
  // Through the game state's hook, as the other modules send.
  SendAnalyticsEvent("Nimlet", "No.12/Puff", "GetNimlet", 3);
  SendAnalyticsEvent("Nimlet", "5th", "Generatoon", 0);
  // The arguments run category, label, action, value, so the second one becomes the parameter and
  // the first and third make the name.
  AnalyticsManager::Instance()->SendEvent("PurchaseUser_Android", "ABC123", "1200Coin", 1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].name, "Nimlet_GetNimlet");
  EXPECT_EQ(got[0].parameter, "No.12/Puff");
  EXPECT_EQ(got[0].value, 3);
  EXPECT_EQ(got[1].name, "Nimlet_Generatoon") << "sent as it stands";
  EXPECT_EQ(got[2].name, "PurchaseUser_Android_1200Coin");
}

TEST_F(AnalyticsTest, AnAchievementIsReportedOnlyTheFirstTimeItIsGranted) {
  platform::SetAnalyticsService(std::make_unique<platform::LocalAnalytics>());
  Load("AnalyticsScene", 2);
  DataManager* dm = DataManager::Instance();
  ASSERT_NE(dm, nullptr);
  dm->GetAchievement(5);
  dm->GetAchievement(5);
  std::ifstream in(dir_ / "analytics.jsonl");
  ASSERT_TRUE(in) << "no analytics.jsonl in the data folder";
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Two grants, one line: the second call for number 5 must add nothing to the file.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"name\":\"Master_Achievement\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"parameter\":\"No.5\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"value\":1"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace nimlet
