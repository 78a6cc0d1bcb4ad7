// Debug options on a headless game: lookup by method name, `debug METHOD` in scripts,
// the hour that wraps, coins and points as the game counts them, DebugManager.
#include <set>

#include "common/game_fixture.h"
#include "core/data_manager.h"
#include "debug/debug_manager.h"
#include "debug/debug_options.h"
#include "platform/devtools/devtools.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/weather_manager.h"

namespace shelltest {
namespace {

using nimlet::DataManager;
using nimlet::DebugManager;
using nimlet::DebugOptions;

// The options are registered in SetUp without any scene, so a test loads one when it needs game
// state behind the option.
class DebugOptionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 99);
    DebugOptions::OnStartup();
  }
  void TearDown() override {
    // Logging is a global switch that one test turns off. It is turned on again before the base
    // class tears down, so later tests can still count log lines.
    platform::SetLogEnabled(true);
    ShellTest::TearDown();
  }
  // Calls the script handler directly and returns its error, or an empty string on success. A
  // missing command gives a text of its own, so it cannot pass for success.
  static std::string DebugCommandError(const std::vector<std::string>& args) {
    const platform::ScriptCommandHandler* handler = platform::FindScriptCommand("debug");
    if (!handler) return "no debug command";
    return (*handler)(args).error.value_or("");
  }
};

TEST_F(DebugOptionsTest, EveryOptionIsFoundByItsMethodUnderItsCategory) {
  std::set<std::string> methods;
  for (const nimlet::DebugOptionInfo& o : DebugOptions::Table()) {
    // insert reports false for a name already in the set, which would make a lookup by method
    // ambiguous.
    EXPECT_TRUE(methods.insert(o.method).second) << "two options named " << o.method;
    // The address is compared, so Find must return the table's own entry and not an equal one.
    EXPECT_EQ(DebugOptions::Find(o.method), &o);
    const platform::DevOption* shown = platform::DevTools::Find(o.method);
    ASSERT_NE(shown, nullptr) << o.method << " is not in the panel";
    EXPECT_EQ(shown->category, o.category);
    EXPECT_EQ(shown->label, o.label);
  }
  // Adding or removing an option means changing this number too.
  EXPECT_EQ(methods.size(), 31u);
  struct Case {
    const char *method, *category, *label;
  };
  // These rows pin method, category and label together, because the loop above would also accept
  // labels that were swapped in the table itself.
  for (const Case& c : {Case{"AddPoint500", "パラメータ", "500ポイント追加"},
                        Case{"GetAllNimlet", "パラメータ", "全にむれっと発見"},
                        Case{"GetFertilizer", "アイテム追加", "ぐんぐん剤+1"},
                        Case{"ShowInters", "広告", "インタースティシャル表示"},
                        Case{"AdvanceTimeHour", "データ", "1時間早める"},
                        Case{"Failure", "バイブレーション", "Failure"},
                        Case{"CheckStatusIDFA", "ATT", "確認"}}) {
    const nimlet::DebugOptionInfo* o = DebugOptions::Find(c.method);
    ASSERT_NE(o, nullptr) << c.method;
    EXPECT_STREQ(o->category, c.category);
    EXPECT_STREQ(o->label, c.label);
  }
}

TEST_F(DebugOptionsTest, UnknownOrMissingMethodIsAClearScriptError) {
  // The beginning of a real name, AddCoin1000, is not enough to find it.
  EXPECT_EQ(DebugOptions::Find("AddCoin"), nullptr);
  EXPECT_EQ(DebugOptions::Find("addcoin1000"), nullptr);  // names are exact
  // The message has to repeat the unknown name, so that a script's author can see which word was
  // wrong.
  EXPECT_NE(DebugCommandError({"NoSuchOption"}).find("NoSuchOption"), std::string::npos);
  EXPECT_FALSE(DebugCommandError({}).empty());
  // The command takes exactly one method: none is an error, and so are two, even when both are
  // valid.
  EXPECT_FALSE(DebugCommandError({"AddCoin1000", "AddCoin1000"}).empty());
  // Without a game state in the scene a known option still runs (and only logs).
  EXPECT_EQ(DebugCommandError({"AddCoin1000"}), "");
}

TEST_F(DebugOptionsTest, AdvanceTimeHourWrapsFrom23To0) {
  for (auto [hour, next] : {std::pair{0, 1}, {12, 13}, {22, 23}, {23, 0}}) EXPECT_EQ(DebugOptions::NextHour(hour), next);
  // The clock is set before the scene loads, because WeatherManager takes its hour from it. At
  // 23:30 one step forward crosses midnight.
  platform::WallClock::Set(platform::WallClock::FromCivil(2026, 3, 14, 23, 30, 0), 0);
  Load("Main", 3);
  nimlet::WeatherManager* weather = nimlet::WeatherManager::Instance();
  ASSERT_NE(weather, nullptr);
  ASSERT_EQ(weather->TimeHour, 23);
  EXPECT_EQ(DebugCommandError({"AdvanceTimeHour"}), "");
  EXPECT_EQ(weather->TimeHour, 0);
  EXPECT_EQ(weather->now, 30);  // ChangeWeather ran on the new hour
  EXPECT_EQ(DebugCommandError({"AdvanceTimeHour"}), "");
  // The second step starts from the wrapped hour, so the option moves the manager's own hour and
  // does not read the clock again.
  EXPECT_EQ(weather->TimeHour, 1);
}

TEST_F(DebugOptionsTest, AddCoin1000AddsAndStores) {
  SetInt(DataManager::MY_COIN, 250);
  Load("Main", 3);
  DataManager* data = DataManager::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(DebugCommandError({"AddCoin1000"}), "");
  EXPECT_EQ(DebugCommandError({"AddCoin1000"}), "");
  // 250 and twice 1000 make 2250, in the live state and in the store.
  EXPECT_EQ(data->myCoin, 2250);
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::MY_COIN), 2250);
}

TEST_F(DebugOptionsTest, AddPoint500FillsTheGaugeWhichLevelsUpOnceWhileTheMenuShows) {
  SetInt(DataManager::MY_NIMLET_AGE, 3);
  SetInt(DataManager::MY_LEVEL, 3);
  Load("Main", 3);
  DataManager* data = DataManager::Instance();
  nimlet::UIManager* ui = nimlet::UIManager::InstanceIfAny();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(ui, nullptr);
  platform::GameObject* menu = ui->mainPanel.Get();
  ASSERT_NE(menu, nullptr);
  // The menu is hidden before the points are added, so the level-up cannot start while the counted
  // and the shown values are compared.
  menu->SetActive(false);

  EXPECT_EQ(DebugCommandError({"AddPoint500"}), "");
  EXPECT_EQ(data->myPoint, 500);
  // All 500 points are counted at once, while the shown gauge is put at 450 and has the rest still
  // to climb.
  EXPECT_EQ(data->tempMyPoint, 450);
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::MY_POINT), 500);
  Frames(10);
  EXPECT_EQ(data->myLevel, 3) << "the gauge waits for the menu";
  menu->SetActive(true);
  // Once the menu is back, the gauge finishes and the level goes from 3 to 4 a single time. Sixty
  // frames leave room for a second level-up to show if one happened.
  Frames(60);
  EXPECT_EQ(data->myLevel, 4);
  EXPECT_EQ(data->myPoint, 0);
  EXPECT_EQ(data->tempMyPoint, 0);
}

TEST_F(DebugOptionsTest, ItemAndParameterOptionsStoreAtOnce) {
  Load("Main", 3);
  DataManager* data = DataManager::Instance();
  ASSERT_NE(data, nullptr);
  // GetBubble runs twice, so index 6 must reach 2 and show that the option adds to the stock
  // instead of setting it to 1.
  for (const char* m : {"GetDrinkEX", "GetDrink", "GetGameTicket", "GetFertilizer", "GetBubble", "GetBubble", "AddFood",
                        "GetAllNimlet"})
    EXPECT_EQ(DebugCommandError({m}), "") << m;
  // Stocks are read from the store without leaving the scene, so an option that waited for a later
  // save would fail here.
  const std::vector<int32_t> items = nimlet::PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE);
  ASSERT_GE(items.size(), 7u);
  EXPECT_EQ((std::vector<int32_t>{items[0], items[1], items[2], items[3], items[6]}),
            (std::vector<int32_t>{1, 1, 1, 1, 2}));
  for (int32_t kind : nimlet::PrefsEx::GetIntArray(DataManager::ARRAY_GET_NIMLET)) EXPECT_EQ(kind, 1);
  const std::vector<int32_t> food = nimlet::PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_VALUE);
  ASSERT_EQ(food.size(), static_cast<size_t>(DataManager::kFoodCount));
  // The live stock is the measure here: whatever amounts AddFood gave, the store must hold the
  // same.
  for (int i = 0; i < DataManager::kFoodCount; ++i) EXPECT_EQ(food[i], data->foodValue[i]);
}

TEST_F(DebugOptionsTest, OneDebugManagerAcrossScenesKeepsItsFlags) {
  nimlet::InstallDebugManager(true, true, false);
  Load("Shop", 3);
  Load("Main", 3);
  int managers = 0;
  // A copy marked for destruction can still be found until it is removed, so it is left out of the
  // count. The bool adds 1 for a manager that stays.
  for (DebugManager* m : platform::FindObjectsOfType<DebugManager>(true)) managers += !m->gameObject().destroyPending();
  EXPECT_EQ(managers, 1);
  DebugManager* kept = DebugManager::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->isDebugMode);
  EXPECT_TRUE(kept->isTestAdMode);
  EXPECT_FALSE(kept->isNoBanner);
  // Shop brings the first manager and Main a second one, which finds the kept one and gives way.
  // One message of either kind shows that order.
  EXPECT_EQ(CountLogs("DebugManagerのAwake(初回、データを取得)"), 1);
  EXPECT_EQ(CountLogs("DebugManagerのAwake(前シーンからのデータ保持)"), 1);
  EXPECT_TRUE(platform::IsLogEnabled());
}

TEST_F(DebugOptionsTest, DebugModeOffSilencesTheLogAndLeavesThePanelEmpty) {
  // SetUp has already filled the panel, so it is emptied first. What is checked is that a scene
  // with debug mode off adds nothing.
  platform::DevTools::SetOptions({});
  nimlet::InstallDebugManager(false, false, false);
  Load("Main", 3);
  EXPECT_FALSE(platform::IsLogEnabled());
  EXPECT_TRUE(platform::DevTools::Options().empty());
  nimlet::InstallDebugManager(true, false, false);  // the next tests' scenes
}

}  // namespace
}  // namespace shelltest
