// The main room's tutorial talk: the commands the story table names reach the room,
// the wand points and comes back, the progress only grows, and the menu returns when
// the talk ends.
#include "common/main_scene_fixture.h"
#include "common/story_commands_check.h"
#include "core/tutorial.h"
#include "scenes/main/main_story_commands.h"
#include "scenes/main/menu/ui_manager.h"
#include "story/text_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::PrefsStore;

// Positions hang on the screen's ratio, while both times for the shop are fixed numbers here.
TEST(MainStoryCommands, TheWandsTargetsFollowTheScreensShape) {
  const float design = 1.7786666f;
  const auto menu = MainStoryCommands::WandTarget("WandToBtnMenu", design);
  EXPECT_NEAR(menu.position.x, 0.38f, 1e-5);
  EXPECT_FLOAT_EQ(menu.position.y, -0.16f);
  EXPECT_FLOAT_EQ(menu.moveTime, 1);
  // At three quarters of the design ratio x is 0.38 * 0.75 - 0.34 = -0.055; scaling the offset too
  // would give 0.03.
  const auto food = MainStoryCommands::WandTarget("WandToBtnFood", design * 0.75f);
  EXPECT_NEAR(food.position.x, 0.38f * 0.75f - 0.34f, 1e-5) << "x scales, the offset does not";
  const auto shop = MainStoryCommands::WandTarget("WandToShop", design);
  EXPECT_FLOAT_EQ(shop.moveTime, 0.6f);
  EXPECT_FLOAT_EQ(shop.turnTime, 1.2f);
}

class MainStory : public nimlet_test::MainSceneTest {
 protected:
  // The stage goes into the store before the room loads, and the managers are looked up
  // afterwards, once the scene has had the chance to create them.
  void LoadAtStage(int stage) {
    StoreAwakeNimlet(kAfternoon, stage, 100);
    LoadMain();
    tm = TextManager::InstanceIfAny();
    ui = UIManager::InstanceIfAny();
    ASSERT_NE(tm, nullptr);
    ASSERT_NE(ui, nullptr);
  }
  // An inactive parent hides the menu as well, and a panel that no longer exists counts as hidden.
  bool MenuShown() {
    GameObject* m = ui->mainPanel.Get();
    return m && m->activeInHierarchy();
  }
  TextManager* tm = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(MainStory, EveryCommandOfTheMainRoomsRowsReachesTheRoom) {
  LoadAtStage(4);
  nimlet_test::ExpectStoryCommandsOf("Main");
}

TEST_F(MainStory, TheFeedingLessonTakesTheWandShowsTheMenuAndGivesTheWandBack) {
  LoadAtStage(1);
  Seconds(0.5);
  ASSERT_NE(ms->god.Get(), nullptr) << "the god waits in the room at stage 1";
  EXPECT_FALSE(MenuShown()) << "the god's talk first";
  ASSERT_TRUE(tm->RunCommand("TutorialFeeding"));
  EXPECT_TRUE(MenuShown());
  // The plain pointer is kept because WandToGod2 empties god_wand, and the parent check after it
  // still needs the object.
  GameObject* wand = ms->god_wand.Get();
  ASSERT_NE(wand, nullptr);
  EXPECT_EQ(wand->transform().parent(), &platform::Camera::main()->transform()) << "pointing in the camera's space";
  // The wait outlasts the one second the wand takes to the menu button, so y is read at rest.
  Seconds(1.2);
  EXPECT_NEAR(wand->transform().localPosition().y, -0.16f, 1e-3);

  ASSERT_TRUE(tm->RunCommand("WandToGod2"));
  EXPECT_EQ(ms->god_wand.Get(), nullptr);
  EXPECT_NE(wand->transform().parent(), &platform::Camera::main()->transform()) << "back in the god's hand";
  ASSERT_TRUE(tm->RunCommand("WandToBtnMenu"));  // no wand out: nothing moves
  EXPECT_EQ(ms->god_wand.Get(), nullptr);
}

TEST_F(MainStory, FinishTutorialNeverLowersTheProgressAndTheGodLeaves) {
  LoadAtStage(3);
  Seconds(0.5);
  ASSERT_TRUE(tm->RunCommand("FinishTutorial"));
  EXPECT_EQ(TutorialProgress(), 4);
  Seconds(1.2);
  EXPECT_EQ(ms->god.Get(), nullptr);
  EXPECT_TRUE(MenuShown());
  // Writing 5 by hand puts the progress past the 4 that FinishTutorial stores; a plain write of 4
  // would then show as a drop.
  PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
  ASSERT_TRUE(tm->RunCommand("FinishTutorial"));
  EXPECT_EQ(TutorialProgress(), 5);
}

TEST_F(MainStory, TheMenuComesBackWhenTheTalkEndsOnAnyRow) {
  LoadAtStage(4);
  // Hiding the menu by hand means its return has to come from the talk's end, as the line shown
  // next is passed as text and names no command.
  ui->mainPanel.Get()->SetActive(false);
  tm->DirectDeisplayText(TextManager::kGod, "…");
  Seconds(1);
  EXPECT_FALSE(MenuShown()) << "hidden while the god talks";
  tm->NextText();
  Seconds(0.2);
  tm->NextText();
  Seconds(0.2);
  EXPECT_TRUE(MenuShown());
}

}  // namespace
}  // namespace nimlet
