// The level-up and the evolution played through in the whole "Main" scene, headless,
// with a preset save: one more point at age 2 makes the nimlet 3, the panel hands out
// the gift, and closing it runs the evolution into the kind the diet decides.
#include <algorithm>
#include <string>
#include <vector>

#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "platform/render/render.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/growth.h"
#include "scenes/main/level_up_panel.h"
#include "scenes/main/main_script.h"
#include "story/text_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::PrefsStore;

class GrowthScene : public nimlet_test::MainSceneTest {
 protected:
  // The first generation's nimlet "Momo", fed and rested, `points` toward the next level.
  void Preset(int age, int level, int points, int snack, int vegetable, int sweets, int generation = 1) {
    StoreAwakeNimlet(platform::WallClock::UtcTicks(), 4, 80);
    SetInt(DataManager::LATEST_NIMLET_GENERATION, generation);
    SetInt(DataManager::NOW_NIMLET_GENERATION, generation);
    PrefsStore::SetString(DataManager::MY_NIMLET_NICKNAME, "Momo");
    PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
    SetInt(DataManager::MY_NIMLET_AGE, age);
    SetInt(DataManager::MY_LEVEL, level);
    SetInt(DataManager::MY_POINT, points);
    SetInt(DataManager::MY_SNACK_PT, snack);
    SetInt(DataManager::MY_VEGETABLE_PT, vegetable);
    SetInt(DataManager::MY_SWEETS_PT, sweets);
  }

  void LoadMain() {
    MainSceneTest::LoadMain();
    if (HasFatalFailure()) return;
    // The interface builder makes the panel; a scene built without it gets one here.
    if (!Growth::InstanceIfAny()) BuildLevelUpPanel(&Find("Canvas")->transform());
    Frames(2);
    growth = Growth::InstanceIfAny();
    ASSERT_NE(growth, nullptr);
  }

  LevelUpPanel* Panel() {
    GameObject* p = growth->levelupPanel.Get();
    return p ? p->GetComponent<LevelUpPanel>() : nullptr;
  }
  bool PanelOpen() {
    GameObject* p = growth->levelupPanel.Get();
    return p && p->activeInHierarchy();
  }
  platform::Texture* BodyTexture() {
    platform::Transform* body = ms->myNimlet->transform().Find("BODY");
    auto* r = body ? body->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
    return r ? r->material().mainTexture.get() : nullptr;
  }
  bool MenuShown() {
    GameObject* m = GameObject::FindIncludingInactive("MainMenuPanel");
    return m && m->activeInHierarchy();
  }

  Growth* growth = nullptr;
};

TEST_F(GrowthScene, OnePointAtAgeTwoLevelsUpAndTheDietDecidesTheEvolution) {
  // 7 snacks to 3 vegetables: the child of the snack eaters (kind 1). Eight kinds
  // collected besides the newborn, so kind 1 is the tenth.
  Preset(2, 19, 379, 7, 3, 4);
  std::vector<int32_t> got(70, 0);
  for (int k : {0, 5, 6, 7, 8, 9, 10, 11, 12}) got[k] = 1;
  PrefsEx::SetIntArray(DataManager::ARRAY_GET_NIMLET, got);
  LoadMain();
  ASSERT_EQ(dm->maxMyPoint, 380);
  const platform::Texture* babyLook = BodyTexture();
  const int drinksBefore = dm->itemValue[kSlotSuperEnergyDrink];

  dm->AddPoint();
  Frames(3);
  ASSERT_TRUE(PanelOpen()) << "the gauge reached 380 but no level-up panel";
  EXPECT_EQ(dm->myNimletAge, 3);
  EXPECT_EQ(dm->myLevel, 20);
  EXPECT_EQ(dm->myPoint, 0);
  EXPECT_EQ(dm->myNimletNo, 1);
  EXPECT_EQ(dm->maxMyPoint, 420);
  EXPECT_TRUE(ms->isEvolutionTime);
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_NIMLET_NO), 1);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::MY_LEVEL), 20);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_GET_NIMLET)[1], 1);
  // Level 20: the super drink, named on the yellow ribbon, one more in the stock.
  EXPECT_EQ(Panel()->giftText->text, "God Nimlet gave you “Super Energy Drink”!");
  EXPECT_EQ(Panel()->ageText->text, "Momo is now 3 years old!");
  EXPECT_EQ(dm->itemValue[kSlotSuperEnergyDrink], drinksBefore + 1);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_ITEM_VALUE)[kSlotSuperEnergyDrink], drinksBefore + 1);

  Seconds(1);  // the panel's pop
  ASSERT_TRUE(Tap("Btn_CloseLevelUp"));
  EXPECT_FALSE(PanelOpen());
  Seconds(1);
  EXPECT_TRUE(growth->isEvolving());
  EXPECT_TRUE(ms->myNimlet->GetComponent<FollowObj>()->isEvolve);
  EXPECT_EQ(CameraManager::Instance()->camTarget, ms->myNimlet);
  EXPECT_EQ(BodyTexture(), babyLook) << "the costume changed before the sparkle";

  Seconds(8.9);  // to just after the costume change (5 + 3.6 + 0.3 s)
  platform::Texture* look = BodyTexture();
  ASSERT_NE(look, nullptr);
  EXPECT_NE(look, babyLook);
  EXPECT_NE(look->name.find(dm->myNimletCodeName), std::string::npos) << look->name;
  EXPECT_FALSE(ms->myNimlet->GetComponent<FollowObj>()->isEvolve);

  Seconds(1.5);  // the god's congratulations
  EXPECT_FALSE(ms->isEvolutionTime);
  EXPECT_TRUE(MenuShown());
  Seconds(3);
  EXPECT_FALSE(growth->isEvolving());
  // The tenth kind collected: its certificate.
  EXPECT_NE(dm->getAchievement[17], 0);
}

TEST_F(GrowthScene, ALevelUpWithoutEvolutionPaysTheExtraPointsWhenThePanelCloses) {
  Preset(4, 5, 459, 2, 2, 2);
  SetInt(DataManager::MY_NIMLET_NO, 2);
  LoadMain();
  dm->AddPoint();
  Frames(3);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(dm->myNimletAge, 5);
  EXPECT_FALSE(ms->isEvolutionTime);
  dm->extraPoint = 2;  // hearts that arrived while the gauge was full
  Seconds(1);
  ASSERT_TRUE(Tap("Btn_CloseLevelUp"));
  EXPECT_EQ(dm->myPoint, 2);
  EXPECT_EQ(dm->extraPoint, 0);
  EXPECT_TRUE(MenuShown());
  Seconds(3);
  EXPECT_FALSE(growth->isEvolving());
  EXPECT_EQ(dm->myNimletNo, 2);
}

// Age 10 without an evolution: the first generation hears of the next one from the god,
// a later one is asked for a review.
class GrowthAtTen : public GrowthScene, public ::testing::WithParamInterface<int> {};

TEST_P(GrowthAtTen, ClosingThePanelLeadsToTheGodOrTheReview) {
  const int generation = GetParam();
  Preset(9, 12, 659, 3, 3, 3, generation);
  SetInt(DataManager::MY_NIMLET_NO, 30);
  LoadMain();
  int reviews = 0;
  growth->openRequestReviewPanel = [&reviews] { ++reviews; };
  dm->AddPoint();
  Frames(3);
  ASSERT_TRUE(PanelOpen());
  ASSERT_EQ(dm->myNimletAge, 10);
  ASSERT_FALSE(ms->isEvolutionTime);
  Seconds(1);
  ASSERT_TRUE(Tap("Btn_CloseLevelUp"));
  Frames(2);
  TextManager* tm = TextManager::Instance();
  if (generation == 1) {
    EXPECT_EQ(reviews, 0);
    EXPECT_NE(ms->god.Get(), nullptr);
    EXPECT_EQ(tm->startNo, 120);
  } else {
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(ms->god.Get(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Generations, GrowthAtTen, ::testing::Values(1, 2));

}  // namespace
}  // namespace nimlet
