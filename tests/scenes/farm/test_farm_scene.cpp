// The farm played headless with a fixed clock: a save's plots shown ripe or growing, the
// harvest by pulling, the two boosts and their refusals, the main room's badge, a clock
// set back, the tutorial's field and the script operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ad_scene_fixture.h"
#include "common/main_scene_fixture.h"
#include "common/screen_cover.h"
#include "common/story_commands_check.h"
#include "core/data_manager.h"
#include "core/farm_rules.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/render.h"
#include "platform/services/ads.h"
#include "scenes/farm/farm_camera_manager.h"
#include "scenes/farm/farm_script.h"
#include "scenes/farm/farm_story_commands.h"
#include "scenes/farm/farm_touch_manager.h"
#include "scenes/farm/flower_script.h"
#include "story/text_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::Input;
using platform::WallClock;
// Plays the farm scene as a player would and checks each result twice: in the live objects and in
// the stored save. A test first writes the planting times it needs, because loading reads them,
// and then loads the farm, which fills the two pointers that the plot and pull helpers rely on.
// Input is injected as pointer and key events or sent as script commands, and frames are run so
// that the scene can react. The last tests drive the camera's motion directly and look for
// controls covered by the banner.
constexpr int64_t kSecond = platform::kTicksPerSecond;

class FarmSceneTest : public nimlet_test::AdSceneTest {
 protected:

  // Plot p planted `ago[p]` seconds before now; foods 0, 6, 12, 3, 9 (snack, vegetable,
  // sweet, snack, vegetable).
  static void StorePlots(const std::array<int64_t, 5>& ago) {
    // Planting times are stored in ticks, so the seconds are scaled. A negative age gives a time
    // ahead of the clock: -3600 stores now plus one hour, which the set-back clock test uses.
    const int64_t now = WallClock::UtcTicks();
    std::vector<int64_t> times;
    for (int64_t s : ago) times.push_back(now - s * kSecond);
    PrefsEx::SetLongArray(DataManager::ARRAY_PLANT_TIME, times);
    PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_ID, std::vector<int32_t>{0, 6, 12, 3, 9});
  }

  // Past the tutorial (or at `tutorial`), the farm loaded and its camera settled.
  void LoadFarm(int tutorial = 4, int frames = 90) {
    // The save has to be written before the load, since the farm takes its state from it as it
    // starts.
    StoreAwakeNimlet(WallClock::UtcTicks(), tutorial, 80);
    Load("Farm", frames);
    farm = FarmScript::InstanceIfAny();
    dm = DataManager::InstanceIfAny();
    // A failed ASSERT leaves only this helper, and the calling test goes on. A test that needs to
    // stop there has to ask HasFatalFailure.
    ASSERT_NE(farm, nullptr);
    ASSERT_NE(dm, nullptr);
  }

  FlowerScript& Plot(int p) { return *farm->Plot(p); }
  // The one label serves two purposes: a ripe plot shows its food's name in it, a growing plot the
  // time left.
  std::string TimeText(int p) { return Plot(p).timeText->text; }
  // Reads the stored save rather than the manager's copy, so a harvest that changed only memory
  // would fail the tests.
  std::vector<int64_t> StoredTimes() { return PrefsEx::GetLongArray(DataManager::ARRAY_PLANT_TIME); }

  // Grabs plot p's flower and pulls it `units` metres down in the view, then lets go.
  void Pull(int p, float units) {
    // Only a ripe plot has an active flower to grab. After a boost the scene needs up to five
    // seconds to show one, so wait before pulling.
    GameObject* flower = Plot(p).flowerObj.Get();
    ASSERT_NE(flower, nullptr);
    ASSERT_TRUE(flower->activeInHierarchy()) << "plot " << p << " is not ripe";
    platform::Camera* cam = platform::Camera::main();
    // The grab point lies 0.8 above the flower's origin, so that the press lands on the flower and
    // not at its foot.
    const glm::vec3 from = cam->WorldToScreenPoint(flower->transform().position() + glm::vec3(0, 0.8f, 0));
    // The distance is measured in the world at the flower's own depth and then turned back into
    // pixels. A pull of 1.2 therefore means the same at any zoom or screen size.
    const glm::vec3 goal = cam->ScreenToWorldPoint(from) - cam->transform().up() * units;
    const glm::vec3 to = cam->WorldToScreenPoint(goal);
    Input::InjectPointerDown(0, {from.x, from.y});
    Frames();
    // Ten moves with a frame after each make a drag the scene can follow. The divisor is a float
    // on purpose: with integers, i / 10 would stay 0 until the last step and the flower would
    // jump.
    for (int i = 1; i <= 10; ++i) {
      Input::InjectPointerMove(0, glm::mix(glm::vec2(from), glm::vec2(to), i / 10.0f));
      Frames();
    }
    Input::InjectPointerUp(0, {to.x, to.y});
    Frames(2);
  }

  static std::string FoodName(int food, const char* lang) {
    return MasterData::Get().foodData.param[food].Name(lang);
  }

  FarmScript* farm = nullptr;
};

TEST_F(FarmSceneTest, ASavesPlotsShowRipeWithTheFoodsNameOrHalfGrownWithTheTimeLeft) {
  struct Case {
    const char* lang;
    const char* halfway;
  };
  // Plot 4 takes an hour to grow, so a planting 1800 s old is half done with 30 minutes left.
  for (const Case& c : {Case{"JP", "30分0秒"}, Case{"EN", "30m 0s"}}) {
    SCOPED_TRACE(c.lang);
    platform::PrefsStore::SetString(DataManager::SETTING_LANGUAGE, c.lang);
    // Stored afresh for each language, because the ages count back from the present and the clock
    // has moved on since the first pass.
    StorePlots({61, 0, 0, 0, 1800});
    // Within the first second: the clock runs on from the load.
    LoadFarm(4, 2);
    EXPECT_TRUE(Plot(0).isFinish);
    EXPECT_TRUE(Plot(0).flowerObj->activeSelf());
    EXPECT_FALSE(Plot(0).budObj->activeSelf());
    EXPECT_EQ(TimeText(0), FoodName(0, c.lang));
    EXPECT_FALSE(Plot(4).isFinish);
    EXPECT_EQ(TimeText(4), c.halfway);
    // The bud's scale and the bar's fill both follow the grown share: 1800 of 3600 seconds gives
    // 0.5.
    EXPECT_NEAR(Plot(4).budObj->transform().localScale().x, 0.5f, 0.01f);
    EXPECT_NEAR(Plot(4).bar->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(Plot(4).bar->sprite, farm->normal);
    // A growing plot keeps the normal bar, while a ripe one takes the bar of its food's category.
    // Food 0 is a snack.
    EXPECT_EQ(Plot(0).bar->sprite, farm->snack_finish);
  }
}

TEST_F(FarmSceneTest, APullOfAUnitHarvestsAndReplantsNowAndAShortOneSpringsBack) {
  StorePlots({61, 0, 3600, 0, 1800});
  LoadFarm();
  // A copy, so that the harvest below can't change the numbers it is compared with.
  const std::vector<int32_t> stock = dm->foodValue;

  Pull(2, 0.5f);
  EXPECT_EQ(dm->foodValue, stock) << "half a unit harvests nothing";
  EXPECT_TRUE(Plot(2).isFinish);
  Seconds(2);
  EXPECT_LT(glm::length(Plot(2).flowerObj->transform().localPosition()), 0.01f) << "it springs back home";

  // Taken before the pull, so the new planting time can be pinned between this moment and the one
  // after it.
  const int64_t before = WallClock::UtcTicks();
  Pull(0, 1.2f);
  EXPECT_EQ(dm->foodValue[0], stock[0] + 1);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_VALUE)[0], stock[0] + 1);
  const int64_t planted = StoredTimes()[0];
  EXPECT_GE(planted, before);
  EXPECT_LE(planted, WallClock::UtcTicks());
  EXPECT_EQ(dm->plantTime[0], planted);
  const int food = PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_ID)[0];
  // Replanting plot 0 may bring any one of these three foods, so the test accepts each and then
  // checks that scene and save agree on which.
  EXPECT_TRUE(food == 0 || food == 5 || food == 10) << food;
  EXPECT_EQ(farm->foodID[0], food);
  EXPECT_FALSE(Plot(0).isFinish);
  EXPECT_FALSE(Plot(0).flowerObj->activeSelf());
  EXPECT_EQ(TimeText(0).substr(0, 2), "60") << TimeText(0);
  EXPECT_EQ(CountLogs("個のフードを持ってます"), 1);
  EXPECT_TRUE(farm::IsRipe(StoredTimes()[2], 2, WallClock::UtcTicks())) << "the other plots are untouched";
}

TEST_F(FarmSceneTest, TheAdvertisementRipensEveryPlotAndIsRefusedForNineHundredSeconds) {
  StorePlots({0, 0, 0, 0, 0});
  LoadFarm();
  ASSERT_TRUE(AdManager::Instance()->isLoadedReward);
  ASSERT_TRUE(farm->videoBtn->interactable) << "never watched: usable";

  ASSERT_TRUE(Command("ui", {"ShowVideoFlower"}));
  ASSERT_NE(network->ShowingCard(), nullptr);
  Seconds(2.2);
  ASSERT_TRUE(network->PressClose());
  Seconds(0.7);
  const int64_t now = WallClock::UtcTicks();
  // The save turns ripe as soon as the card is closed, while the plots on screen follow on a later
  // refresh. That is why the stored times are checked first and the flowers only after another 5.1
  // s.
  for (int p = 0; p < farm::kPlots; ++p) EXPECT_TRUE(farm::IsRipe(StoredTimes()[p], p, now)) << p;
  EXPECT_EQ(dm->CountReadyPlots(), 5);
  // This time is kept in whole seconds, unlike the planting times, which are in ticks.
  EXPECT_EQ(PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_FLOWER), now / kSecond);
  Seconds(5.1);
  for (int p = 0; p < farm::kPlots; ++p) EXPECT_TRUE(Plot(p).isFinish) << "shown ripe within 5 s: " << p;

  Seconds(1.1);
  EXPECT_FALSE(farm->videoBtn->interactable);
  EXPECT_TRUE(farm->videoTimeCover->activeSelf());
  // About 7 s of the 900 have gone since the card closed (0.7 + 5.1 + 1.1), leaving some 893 s, or
  // 14:53. Only the minutes are compared, so the exact second doesn't matter.
  EXPECT_EQ(farm->videoTimerText->text.substr(0, 3), "14:") << farm->videoTimerText->text;
  // The command itself still succeeds. The refusal shows only in that no card appears.
  ASSERT_TRUE(Command("ui", {"ShowVideoFlower"}));
  EXPECT_EQ(network->ShowingCard(), nullptr) << "a second use within 900 s";

  WallClock::Advance(900);
  Seconds(1.1);
  EXPECT_TRUE(farm->videoBtn->interactable);
  EXPECT_FALSE(farm->videoTimeCover->activeSelf());
}

TEST_F(FarmSceneTest, TheGrowthRegulatorRipensEveryPlotForOneAndIsRefusedWithNone) {
  StorePlots({0, 0, 0, 0, 0});
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 4);
  // Index 3 holds the growth regulator, and the save starts with exactly one.
  PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, std::vector<int32_t>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
  LoadFarm();
  ASSERT_TRUE(Command("ui", {"OpenFertilizerPanel", "1"}));
  Frames(20);
  EXPECT_TRUE(farm->FertilizerPanel->activeSelf());
  EXPECT_FALSE(farm->fertilizerBtn->activeSelf());
  EXPECT_EQ(farm->fertilizerValueText_PopUp->text, "所持数 1");
  ASSERT_TRUE(Tap("useBtn"));
  EXPECT_EQ(dm->itemValue[3], 0);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE)[3], 0);
  EXPECT_EQ(dm->CountReadyPlots(), 5);
  EXPECT_FALSE(farm->FertilizerPanel->activeSelf());
  EXPECT_TRUE(farm->fertilizerBtn->activeSelf());

  // None left: the use button is not interactive, and the use itself only says no.
  Seconds(5.1);
  // One plot is harvested so that it is growing again. With every plot ripe there would be little
  // left for a wrongly accepted use to change in the stored times.
  Pull(0, 1.2f);
  const std::vector<int64_t> times = StoredTimes();
  ASSERT_TRUE(Command("ui", {"OpenFertilizerPanel", "1"}));
  Frames(20);
  EXPECT_EQ(farm->fertilizerValueText_PopUp->text, "所持数 0");
  EXPECT_FALSE(farm->useBtn->GetComponent<platform::ui::Button>()->interactable);
  // Other effects may still be playing, so the refusal is judged by one more than this count.
  const int effects = audio().PlayingEffectCount();
  // The button is disabled, so a tap would never reach the operation. Calling it by command tests
  // the operation's own refusal.
  ASSERT_TRUE(Command("ui", {"UseFertilizerTicket"}));
  EXPECT_EQ(audio().PlayingEffectCount(), effects + 1) << "the refusal sound";
  EXPECT_EQ(StoredTimes(), times);
  EXPECT_EQ(dm->itemValue[3], 0);
  EXPECT_TRUE(farm->FertilizerPanel->activeSelf()) << "a refusal leaves the dialog open";

  PressKey("escape");
  EXPECT_FALSE(farm->FertilizerPanel->activeSelf()) << "the back key closes the dialog first";
  EXPECT_EQ(Active(), "Farm");
}

TEST_F(FarmSceneTest, TheMainRoomsBadgeCountsTheRipePlotsOfTheSameSave) {
  StorePlots({61, 0, 3600, 0, 1800});
  LoadFarm();
  Pull(2, 1.2f);  // plot 2 starts again: plot 0 is the one ripe plot left
  StoreAwakeNimlet(WallClock::UtcTicks(), 4, 80);
  LoadMain();
  // LoadMain may have failed an ASSERT of its own, which would not have stopped this test.
  if (HasFatalFailure()) return;
  Seconds(1.2);
  GameObject* badge = Find("harvestBadge");
  ASSERT_NE(badge, nullptr) << "the badge is shown";
  GameObject* text = Find("harvestBadgeText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<platform::ui::Text>()->text, "1");
}

TEST_F(FarmSceneTest, APlantingTimeAheadOfTheClockCountsAsPlantedNow) {
  // The clock was set back an hour after plot 1 was planted.
  StorePlots({0, -3600, 0, 0, 0});
  LoadFarm(4, 2);
  const int64_t now = WallClock::UtcTicks();
  // The stored time has been pulled back from an hour ahead to the moment of loading. The
  // one-second window covers the frames run since then.
  EXPECT_LE(StoredTimes()[1], now);
  EXPECT_GT(StoredTimes()[1], now - kSecond);
  // Plot 1's full growing time. Had the future time been kept, the wait would have been 65
  // minutes: the hour plus these five.
  EXPECT_EQ(TimeText(1), "5分0秒");
  EXPECT_EQ(CountLogs("clock was set back"), 1);
}

TEST_F(FarmSceneTest, TheTutorialHidesTheControlsAndItsFifthHarvestTellsTheStory) {
  LoadFarm(2);
  EXPECT_FALSE(farm->farmPanel->activeSelf());
  EXPECT_FALSE(farm->fertilizerBtn->activeSelf());
  GameObject* god = farm->god.Get();
  ASSERT_NE(god, nullptr);
  EXPECT_NEAR(god->transform().position().x, 0, 1e-3);
  EXPECT_NEAR(god->transform().position().z, 0, 1e-3);
  TextManager* tm = TextManager::InstanceIfAny();
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->startNo, FarmScript::kWelcomeStory);
  // A first visit: every plot ripe, a food stored for each.
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_ID).size(), 5u);
  // The lesson that normally shows the hand isn't run here, so it is switched on by hand.
  // Otherwise finding it hidden after the fifth harvest would prove nothing.
  farm->hand_point->SetActive(true);
  // Four harvests must leave both the story and the hand as they were; only the last plot ends the
  // lesson.
  for (int p = 0; p < 4; ++p) Pull(p, 1.2f);
  EXPECT_EQ(tm->startNo, FarmScript::kWelcomeStory);
  EXPECT_TRUE(farm->hand_point->activeSelf());
  Pull(4, 1.2f);
  EXPECT_EQ(tm->startNo, Farm_TouchManager::kTutorialDoneStory);
  EXPECT_FALSE(farm->hand_point->activeSelf());
}

TEST_F(FarmSceneTest, TheHarvestLessonPointsAtFlowerAfterFlowerUntilTheHandIsHidden) {
  LoadFarm(2);
  TextManager* tm = TextManager::InstanceIfAny();
  ASSERT_NE(tm, nullptr);
  auto* demo = tm->gameObject().GetComponent<FarmStoryCommands>();
  ASSERT_NE(demo, nullptr);
  ASSERT_TRUE(tm->RunCommand("TutorialHarvest"));
  EXPECT_TRUE(farm->hand_point->activeSelf());
  // The number is already 1 once the command has run, because it names the flower that comes next
  // while flower 0 is being shown.
  std::vector<int> order{demo->demoNo()};
  for (int round = 0; round < 6; ++round) {
    // The extra 0.05 s puts each sample just after a round's end. Over six rounds the lead grows
    // to 0.3 s, far less than a round, so no round is skipped or read twice.
    Seconds(2.05);  // one round: 0.5 s growing, 1.5 s pulling
    order.push_back(demo->demoNo());
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 0, 1, 2})) << "flowers 0, 1, 2, 3, 4, 0, ... in turn";
  farm->hand_point->SetActive(false);
  // Long enough for two more rounds, had the loop gone on.
  Seconds(4.1);
  EXPECT_EQ(demo->demoNo(), order.back()) << "a hidden hand ends the loop";
  nimlet_test::ExpectStoryCommandsOf("Farm");
  EXPECT_TRUE(tm->RunCommand("TransitMainTutorialFinish"));
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER), 3);
}

TEST_F(FarmSceneTest, ScriptsReachTheFarmsOperationsAndWrongArgumentsAreNamed) {
  LoadFarm();
  EXPECT_TRUE(Command("ui", {"OpenFertilizerPanel", "1"}));
  EXPECT_TRUE(farm->FertilizerPanel->activeSelf());
  EXPECT_TRUE(Command("ui", {"OpenFertilizerPanel", "0"}));
  EXPECT_FALSE(farm->FertilizerPanel->activeSelf());
  // A command answers false when its argument can't be read as a switch, is missing, or is one too
  // many, and also when this scene has no such operation.
  EXPECT_FALSE(Command("ui", {"OpenFertilizerPanel", "maybe"}));
  EXPECT_FALSE(Command("ui", {"OpenFertilizerPanel"}));
  EXPECT_FALSE(Command("ui", {"UseFertilizerTicket", "2"}));
  EXPECT_FALSE(Command("ui", {"OpenFoodPanel"})) << "the main room's operations are not here";
}

// ---- the camera ----

TEST_F(FarmSceneTest, TheCameraKeepsItsLimitsAndItsMotionDiesAway) {
  LoadFarm();
  FarmCameraManager* cam = FarmCameraManager::InstanceIfAny();
  ASSERT_NE(cam, nullptr);
  platform::Transform* rig = cam->transform().parent();
  ASSERT_NE(rig, nullptr);
  // Turns the forward axis by the rig and reads the angle from its height. Looking down counts as
  // positive: at a pitch of 70 the y part is about -0.94, and the minus sign gives back +70.
  auto pitch = [&] {
    const glm::vec3 f = rig->rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::asin(-f.y));
  };
  // However fast the drags and pinches, pitch and depth stay within their limits.
  for (float speed : {500.0f, -500.0f}) {
    for (int i = 0; i < 30; ++i) {
      // The speeds are set again before each frame because the camera damps them, and the limits
      // have to hold under a steady push.
      cam->orbitSpeedX = speed;
      cam->zoomSpeed = speed * 100;
      Frames();
      EXPECT_GE(pitch(), cam->minRotX - 0.01f);
      EXPECT_LE(pitch(), cam->maxRotX + 0.01f);
      EXPECT_GE(cam->dist, -15.0f);
      EXPECT_LE(cam->dist, -3.0f);
      EXPECT_GE(cam->transform().position().y, FarmCameraManager::kMinCameraHeight - 0.01f) << "under the grass";
    }
    // Looking up as far as the ground allows: the pitch stops short of -20 there.
    EXPECT_NEAR(pitch(), speed > 0 ? 70 : FarmCameraManager::LowestPitch(-15, 0, -20), 0.01f);
    // Full zoom in ends at -3 and full zoom out at -15, the distance being the camera's local z.
    EXPECT_NEAR(cam->transform().localPosition().z, speed > 0 ? -3 : -15, 0.01f);
  }
  // At distance 15 and pitch -20 the camera hangs 15 x sin 20, about 5.1, below its rig. A rig at
  // height 10 has room for that, but one on the ground doesn't, so there the lowest pitch is
  // raised.
  EXPECT_FLOAT_EQ(FarmCameraManager::LowestPitch(-15, 10, -20), -20) << "a rig high up keeps the whole range";
  // A drag that stops leaves the camera turning, pitch fading at 12 and yaw at 3 a second.
  cam->orbitSpeedX = 0;
  // The speeds are named after the axis turned about: X is pitch, Y is yaw. Here 2 fades to 2 x (1
  // - 0.15) = 1.7.
  cam->orbitSpeedY = 2;
  cam->zoomSpeed = 0;
  cam->Damp(0.05f);
  EXPECT_NEAR(cam->orbitSpeedY, 2 * (1 - 3 * 0.05f), 1e-5);
  cam->orbitSpeedX = 1;
  cam->Damp(0.05f);
  EXPECT_NEAR(cam->orbitSpeedX, 1 * (1 - 12 * 0.05f), 1e-5);
  cam->orbitSpeedX = cam->orbitSpeedY = 1;
  // For pitch 12 x 0.2 = 2.4 is more than the whole speed, so the factor is held at 0 instead of
  // becoming -1.4. Yaw keeps 1 - 0.6 = 0.4.
  cam->Damp(0.2f);
  EXPECT_EQ(cam->orbitSpeedX, 0) << "a frame longer than the fade stops it, never reverses it";
  EXPECT_NEAR(cam->orbitSpeedY, 0.4f, 1e-5);

  // A pan far past the field stops at its edge, on the ground.
  glm::vec2 at{600, 400};
  Input::InjectSecondary(true, at);
  Frames();
  for (int i = 0; i < 120; ++i) {
    // Each pair of frames moves 20 right and 10 up on balance, so 120 frames add up to 1200 by 600
    // while single steps swing widely both ways.
    at.x += i % 2 ? 400 : -380;  // a scrubbing drag that mostly goes right
    at.y += i % 2 ? 300 : -290;
    Input::InjectSecondary(true, at);
    Frames();
    const glm::vec3 p = rig->position();
    ASSERT_LE(std::abs(p.x), 7.0f);
    ASSERT_LE(std::abs(p.z), 7.0f);
    ASSERT_EQ(p.y, 0);
  }
  Input::InjectSecondary(false, at);
  Frames();
  // Height isn't clamped to a range but set to 0, while x and z are each held within 7 of the
  // middle.
  EXPECT_EQ(FarmCameraManager::ClampRig({30, 4, -30}), glm::vec3(7, 0, -7));
  // An angle of 350 is read as -10 before the limits apply. Clamped as it stands, it would jump to
  // 70.
  EXPECT_FLOAT_EQ(FarmCameraManager::NextPitch(350, 0, -20, 70), -10);
  EXPECT_FLOAT_EQ(FarmCameraManager::NextDist(-14, -1000, 1, -3, -15), -15);
}

// The smart banner at the top hides none of the farm's buttons, nor the growth
// regulator's pop-up and its buttons.
TEST_F(FarmSceneTest, TheSmartBannerHidesNoControlOfTheFarmOrItsPopUp) {
  // Both flags are static and are set before the load, so that the farm comes up with them in
  // force.
  AdManager::isTestAdMode = false;
  AdManager::isNoBanner = false;
  LoadFarm();
  Seconds(1);
  nimlet_test::ExpectControlsClear("the farm", {"AdSmartBanner"}, {"NovelBox"},
                                   {"Btn_Back", "Btn_Room", "Btn_Shop", "videoBtn", "fertilizerBtn"});
  // The pop-up brings controls of its own, so the check is made again once it is open.
  farm->OpenFertilizerPanel(true);
  Seconds(1);
  nimlet_test::ExpectControlsClear("the growth regulator", {"AdSmartBanner"}, {"NovelBox"},
                                   {"PopUp", "useBtn", "Btn_CloseFertilizer"});
}

}  // namespace
}  // namespace nimlet
