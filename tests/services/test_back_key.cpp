// The back key per scene: the built-in rows, the handlers of later panels and their
// order, the held left arrow, and the back buttons of the room scenes.
#include "common/game_fixture.h"

#include "services/scene_common.h"
#include "services/system_manager.h"

namespace shelltest {
namespace {

using nimlet::BackOrder::ExchangeBox;
using nimlet::BackOrder::PocketBook;
using nimlet::BackOrder::SaleBox;
using nimlet::BackOrder::SettingsPanel;
using nimlet::DataManager;
using nimlet::SystemManager;

class BackKeyTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Title and Login are registered here as scenes with only the common objects, so what the key
    // does in them can't come from scripts of their own.
    platform::SceneManager::Register("Title", [] { nimlet::BuildSceneCommon("Title"); });
    platform::SceneManager::Register("Login", [] { nimlet::BuildSceneCommon("Login"); });
    // Stage 6 is past the point where the key starts to work. Tests of the locked key lower it
    // themselves.
    SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  }
  // A panel of the scene that the back key closes when it is open.
  static platform::GameObject& Panel(const std::string& scene, const std::string& name, int order,
                                     std::vector<std::string>* closed = nullptr) {
    platform::GameObject& panel = platform::GameObject::Create(name);
    // Returning false passes the key on to the next handler, and returning true uses it up, so a
    // hidden panel must return false or it would block those behind it. The handler keeps a
    // reference to the panel and a pointer to the list, so both must live as long as it can be
    // called.
    SystemManager::AddBackHandler(scene, panel, order, [&panel, name, closed] {
      if (!panel.activeSelf()) return false;
      panel.SetActive(false);
      if (closed) closed->push_back(name);
      return true;
    });
    return panel;
  }
  static bool DialogOpen() { return platform::MessageDialog::Instance().IsOpen(); }
};

TEST_F(BackKeyTest, LeavesTheRoomScenesForMain) {
  for (const char* scene : {"Room", "Farm", "Shop"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    PressKey("escape");
    Seconds(1);
    EXPECT_EQ(Active(), "Main");
    EXPECT_FALSE(DialogOpen());
  }
}

TEST_F(BackKeyTest, DoesNothingBeforeTutorialStageFourOrInLogin) {
  // Stage 3 is the last one at which the key is dead. Main is in the list too, so not even the
  // question about quitting may open.
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 3);
  for (const char* scene : {"Room", "Farm", "Shop", "Main", "Login"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    PressKey("escape");
    Seconds(1);
    EXPECT_EQ(Active(), scene);
    EXPECT_FALSE(DialogOpen());
  }
  // Login is tried again at stage 6 to show that it ignores the key by itself and not because of
  // the tutorial.
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  Load("Login");
  PressKey("escape");
  Seconds(1);
  EXPECT_EQ(Active(), "Login");
  EXPECT_FALSE(DialogOpen());
}

TEST_F(BackKeyTest, ShopClosesTheExchangeBoxThenTheSaleBoxThenLeaves) {
  Load("Shop");
  std::vector<std::string> closed;
  // The sale box is registered first but closes second: the order value decides, not the time of
  // registration. Each press closes one panel, and only a press that finds none open leaves the
  // shop.
  Panel("Shop", "saleBox", SaleBox, &closed);
  Panel("Shop", "exchangeBox", ExchangeBox, &closed);  // registered later, asked first
  PressKey("escape");
  Seconds(1);
  EXPECT_EQ(Active(), "Shop");
  EXPECT_EQ(closed, (std::vector<std::string>{"exchangeBox"}));
  PressKey("escape");
  Seconds(1);
  EXPECT_EQ(Active(), "Shop");
  EXPECT_EQ(closed, (std::vector<std::string>{"exchangeBox", "saleBox"}));
  PressKey("escape");
  Seconds(1);
  EXPECT_EQ(Active(), "Main");
}

TEST_F(BackKeyTest, MainClosesPanelsInOrderThenAsksToQuit) {
  Load("Main");
  std::vector<std::string> closed;
  Panel("Main", "pocketBook", PocketBook, &closed);
  Panel("Main", "settingPanel", SettingsPanel, &closed);
  // Each press is handled before PressKey returns, so two in a row close two panels. The third
  // finds nothing open and raises the dialog, with Main still active beneath it.
  PressKey("escape");
  PressKey("escape");
  EXPECT_EQ(closed, (std::vector<std::string>{"settingPanel", "pocketBook"}));
  EXPECT_FALSE(DialogOpen());
  PressKey("escape");
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(Active(), "Main");
}

TEST_F(BackKeyTest, HandlersGoWithTheirScene) {
  Load("Shop");
  std::vector<std::string> closed;
  Panel("Shop", "exchangeBox", ExchangeBox, &closed);
  Load("Main");
  Load("Shop");  // a fresh shop: the old box is gone, so the key leaves
  PressKey("escape");
  Seconds(1);
  // A handler left over from the first shop would have used up the key, or touched a panel that no
  // longer exists. The empty list and the move to Main rule that out.
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(Active(), "Main");
}

TEST_F(BackKeyTest, HeldLeftArrowActsOncePerPress) {
  Load("Main");
  std::vector<std::string> closed;
  Panel("Main", "pocketBook", PocketBook, &closed);
  Panel("Main", "settingPanel", SettingsPanel, &closed);
  // The key stays down for 30 frames with two panels open. If it repeated, the pocket book would
  // close as well and the quit dialog could follow. The release gets a frame of its own so that
  // the key isn't left held.
  platform::Input::InjectKey("left", true);
  Frames(30);
  platform::Input::InjectKey("left", false);
  Frames();
  EXPECT_EQ(closed, (std::vector<std::string>{"settingPanel"}));
  EXPECT_FALSE(DialogOpen());
}

TEST_F(BackKeyTest, BackButtonsAndMainButtons) {
  Load("Main");
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  DataManager::Instance()->nowNimletGeneration = 2;
  ASSERT_TRUE(Tap("Btn_Shop"));
  Seconds(1);
  EXPECT_EQ(Active(), "Shop");
  Frames(30);
  ASSERT_TRUE(Tap("Btn_Back"));
  Seconds(1);
  EXPECT_EQ(Active(), "Main");
}

}  // namespace
}  // namespace shelltest
