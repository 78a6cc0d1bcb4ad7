// Scene changes: refusals, the cover and its wait, the login detour, the long-lived
// managers, frame rates and the quit confirmation.
#include "common/game_fixture.h"

#include "core/csv_manager.h"
#include "core/prefs_ex.h"
#include "services/scene_common.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace shelltest {
namespace {

using nimlet::DataManager;
using nimlet::SystemManager;

// Runs scene changes through SystemManager::ChangeScean and then lets time pass, since an accepted
// change only arrives after the cover has closed. Title and Login are registered with just the
// common start, so both can be loaded and reached like the other scenes.
class SceneFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The title and login belong to another module; their common start is enough here.
    platform::SceneManager::Register("Title", [] { nimlet::BuildSceneCommon("Title"); });
    platform::SceneManager::Register("Login", [] { nimlet::BuildSceneCommon("Login"); });
  }
  // System and Data dereference the instance without a check, so a test has to load a scene before
  // it uses either.
  static SystemManager& System() { return *SystemManager::Instance(); }
  static DataManager& Data() { return *DataManager::Instance(); }
};

// Starting at Shop shows that no particular first scene is needed to create the managers. The
// unchanged pointer proves that the same DataManager survived the change, and the counts prove
// that Main's start did not add a second one beside it.
TEST_F(SceneFlowTest, StartingAtAnySceneMakesTheLongLivedManagersOnce) {
  Load("Shop");
  DataManager* data = DataManager::Instance();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(nimlet::CSVManager::Instance(), nullptr);
  System().ChangeScean("Main");
  Seconds(1.5);
  EXPECT_EQ(Active(), "Main");
  EXPECT_EQ(DataManager::Instance(), data);
  EXPECT_EQ(platform::FindObjectsOfType<DataManager>().size(), 1u);
  EXPECT_EQ(platform::FindObjectsOfType<nimlet::CSVManager>().size(), 1u);
  EXPECT_EQ(platform::FindObjectsOfType<SystemManager>().size(), 1u);
}

// One attempted change. The stage goes into the saved settings before the load, while generation
// and age go into the live DataManager after it.
struct RefusalCase {
  const char* from;
  const char* to;
  int stage, generation, age;
  bool allowed;
};

// Two rules meet in the table. Tutorial stage 1 bars the farm, and a first-generation nimlet of
// age 0 keeps the player from leaving Main for Shop or Farm for Room. Generation 2 or age 1 lifts
// the second rule, and so does starting from Shop or going from Main to Farm.
TEST_F(SceneFlowTest, TutorialAndFirstBabyRefusals) {
  const RefusalCase cases[] = {
      {"Main", "Farm", 1, 2, 3, false},  // tutorial stage 1: no farm yet
      {"Main", "Farm", 2, 2, 3, true},
      {"Main", "Shop", 5, 1, 0, false},  // the first nimlet is still a baby
      {"Main", "Shop", 5, 1, 1, true},
      {"Farm", "Room", 5, 1, 0, false},
      {"Main", "Room", 5, 2, 0, true},   // a later generation's baby may go
      {"Shop", "Room", 5, 1, 0, true},   // only from the room and the farm
      {"Main", "Farm", 5, 1, 0, true},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " stage " + std::to_string(c.stage) + " gen " +
                 std::to_string(c.generation) + " age " + std::to_string(c.age));
    SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, c.stage);
    Load(c.from);
    // Set after the load, so that nothing the scene's start puts into these fields can replace the
    // values of the case.
    Data().nowNimletGeneration = c.generation;
    Data().myNimletAge = c.age;
    // Sounds from an earlier case or from the scene's start may still count as playing, so a
    // refusal is recognised by the difference of one and not by a total.
    const int effectsBefore = audio().PlayingEffectCount();
    System().ChangeScean(c.to);
    EXPECT_EQ(System().isChangingScene(), c.allowed);
    if (!c.allowed) EXPECT_EQ(audio().PlayingEffectCount(), effectsBefore + 1);  // the duck
    Seconds(1);
    EXPECT_EQ(Active(), c.allowed ? c.to : c.from);
  }
}

// The order under test is cover up, cover opaque, then load. Loading earlier would let the player
// see the old scene vanish behind a half-closed cover.
TEST_F(SceneFlowTest, CoverClosesInTheTargetColourAndTheLoadWaitsForIt) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  Load("Main");
  // The cover is switched off once a scene has started, so the search has to include inactive
  // objects.
  platform::GameObject* cover = platform::GameObject::FindIncludingInactive("TransitionCanvas");
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(cover->activeSelf()) << "the cover clears when a scene starts";

  // Generation 2 rules out the first-baby refusal from Main to Shop, whatever age was loaded.
  Data().nowNimletGeneration = 2;
  System().ChangeScean("Shop");
  auto* pictures = System().Transition->gameObject().GetComponent<nimlet::TransitionControll>();
  EXPECT_EQ(System().Transition->sprite, pictures->blue);
  EXPECT_TRUE(cover->activeSelf());
  // At 0.55 seconds the cover is opaque and Main is still active; 0.1 later Shop is there. The
  // load therefore falls between 0.55 and 0.65 seconds after the request, and changing the cover's
  // timing means changing these two waits.
  Seconds(0.55);
  EXPECT_EQ(Active(), "Main");
  EXPECT_NEAR(cover->GetComponent<platform::ui::CanvasGroup>()->alpha, 1.0f, 1e-3f) << "opaque before the load";
  Seconds(0.1);
  EXPECT_EQ(Active(), "Shop");

  for (auto [scene, colour] : {std::pair{"Title", "white"}, {"Login", "white"}, {"Main", "white"},
                               {"Room", "red"}, {"Shop", "blue"}, {"Farm", "green"}, {"Startup", ""}})
    EXPECT_EQ(SystemManager::CoverColorOf(scene), colour) << scene;
}

TEST_F(SceneFlowTest, LeavingWhilePausedStillArrives) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  Load("Room");
  // With a time scale of 0, scaled time stands still. The change can only arrive if the cover and
  // the wait behind it run on unscaled time.
  platform::Time::SetTimeScale(0);
  System().ChangeScean("Main");
  Seconds(1);
  EXPECT_EQ(Active(), "Main");
}

// Every case asks for Main. The detour to Login needs the bonus to be due, a tutorial stage of at
// least 5 in these cases, and a start outside Login. Without that last condition the login scene
// would send the player back to itself.
TEST_F(SceneFlowTest, LoginDetourWhenTheBonusIsDue) {
  struct Case {
    int stage;
    bool bonus;
    const char* from;
    const char* arrives;
  };
  const Case cases[] = {
      {5, true, "Shop", "Login"},
      {4, true, "Shop", "Main"},
      {5, false, "Shop", "Main"},
      {5, true, "Login", "Main"},  // the login scene itself goes on to the room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " stage " + std::to_string(c.stage));
    SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, c.stage);
    Load(c.from);
    // The flag is set on the live DataManager between the load and the request, because
    // ChangeScean decides on the detour from its current value.
    Data().isLoginBonus = c.bonus;
    System().ChangeScean("Main");
    Seconds(1);
    EXPECT_EQ(Active(), c.arrives);
  }
}

TEST_F(SceneFlowTest, ChangeRereadsTheFoodStockAndIgnoresASecondRequest) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  Load("Shop");
  // A single 7 at index 3 makes the array differ from an all-zero stock, so a match shows that
  // these values were really read.
  std::vector<int32_t> food(DataManager::kFoodCount, 0);
  food[3] = 7;
  nimlet::PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_VALUE, food);
  System().ChangeScean("Main");
  // No frame passes between the request and this check, so the stock has to be reread inside
  // ChangeScean itself and not later by the new scene.
  EXPECT_EQ(Data().foodValue, food);
  System().ChangeScean("Farm");  // a second tap while the cover closes
  Seconds(1.5);
  EXPECT_EQ(Active(), "Main");
}

TEST_F(SceneFlowTest, UnknownSceneIsLoggedAndNothingHappens) {
  Load("Shop");
  System().ChangeScean("Nowhere");
  // An unknown name must not leave the manager marked as changing, because a request made during a
  // change is ignored and the game would be stuck in Shop.
  EXPECT_FALSE(System().isChangingScene());
  EXPECT_EQ(CountLogs("Nowhere"), 1);
  Seconds(1);
  EXPECT_EQ(Active(), "Shop");
}

TEST_F(SceneFlowTest, FrameRateTargetsPerSceneAndBatterySaving) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);  // the play room of every day, not the prologue
  for (auto [scene, fps] : {std::pair{"Main", 60}, {"Room", 60}, {"Shop", 30}, {"Farm", 30}, {"Title", 60},
                            {"Login", 30}}) {
    Load(scene, 2);
    EXPECT_EQ(platform::Time::targetFrameRate(), fps) << scene;
  }
  SetInt(DataManager::SETTING_BATTERY_SAVING_MODE, 1);
  // Main, Room and Title fall from 60 to 30. Shop is already at 30 and shows that saving does not
  // lower the rate any further.
  for (const char* scene : {"Main", "Room", "Title", "Shop"}) {
    Load(scene, 2);
    EXPECT_EQ(platform::Time::targetFrameRate(), 30) << scene;
  }
}

TEST_F(SceneFlowTest, VibrationLengths) {
  using nimlet::VibrateTypes;
  // Values 0 to 5 have lengths, with 0 being a real type of 1 millisecond. Numbers outside that
  // range, here 6 and -1, give 0.
  const std::pair<int, int> table[] = {{0, 1}, {1, 6}, {2, 12}, {3, 20}, {4, 40}, {5, 60}, {6, 0}, {-1, 0}};
  for (auto [value, ms] : table)
    EXPECT_EQ(SystemManager::VibrationMilliseconds(static_cast<VibrateTypes>(value)), ms) << value;
}

// A second dialog stacked by the second press would show up after the answer: one "yes" must leave
// nothing open and no alert flagged.
TEST_F(SceneFlowTest, EscapeTwiceOnTheTitleOpensOneDialogAndExitQuits) {
  Load("Title");
  // Music has to be playing first, or the later check that quitting stops it would pass without
  // proving anything.
  nimlet::SoundManager::Instance()->PlayBGM(nimlet::SoundManager::BGM_title);
  ASSERT_TRUE(audio().IsMusicPlaying());
  PressKey("escape");
  PressKey("escape");
  auto& dialog = platform::MessageDialog::Instance();
  ASSERT_TRUE(dialog.IsOpen());
  EXPECT_EQ(dialog.OpenDialog()->title, "確認");
  EXPECT_EQ(dialog.OpenDialog()->message, "アプリケーションを終了しますか？");
  EXPECT_EQ(dialog.OpenDialog()->yesText, "終了");
  EXPECT_TRUE(System().isExistAlert());

  // Written while the dialog is open, so it can only be found after reopening the store if the
  // late write reached the file.
  platform::PrefsStore::SetInt("QUIT_PROBE", 1);
  ASSERT_TRUE(Command("answer", {"yes"}));
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_FALSE(System().isExistAlert());
  EXPECT_FALSE(audio().IsMusicPlaying());
  EXPECT_TRUE(platform::Engine::quitRequested());
  // What was written before the quit is in the file: a fresh open reads it back.
  platform::PrefsStore::Close();
  platform::PrefsStore::Open(dir_ / "prefs.sqlite");
  EXPECT_EQ(platform::PrefsStore::GetInt("QUIT_PROBE"), 1);
}

TEST_F(SceneFlowTest, CancelClosesTheDialogAndEnglishTexts) {
  // "FR" shows that a language other than Japanese gets the English texts. It is stored before the
  // load so that the scene starts with it.
  platform::PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "FR");
  Load("Title");
  PressKey("escape");
  auto& dialog = platform::MessageDialog::Instance();
  ASSERT_TRUE(dialog.IsOpen());
  EXPECT_EQ(dialog.OpenDialog()->title, "Confirm");
  EXPECT_EQ(dialog.OpenDialog()->message, "Quit the app?");
  EXPECT_EQ(dialog.OpenDialog()->yesText, "Quit");
  EXPECT_EQ(dialog.OpenDialog()->noText, "Cancel");
  ASSERT_TRUE(Command("answer", {"no"}));
  EXPECT_FALSE(System().isExistAlert());
  EXPECT_FALSE(platform::Engine::quitRequested());
  // Works only because the cancel cleared the alert flag. If the flag stayed set, the back key
  // would be dead for the rest of the scene.
  PressKey("escape");
  EXPECT_TRUE(dialog.IsOpen()) << "after a cancel the back key asks again";
}

}  // namespace
}  // namespace shelltest
