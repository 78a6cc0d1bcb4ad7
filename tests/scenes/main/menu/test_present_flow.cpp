// The present of the main room end to end: at level 3 with no cool-down, the light
// switched off sets the present afloat; a tap on it opens the present panel; the
// advertisement watched to its end pays 100 coins (or 5 bubbles) 0.5 s after it closes,
// and one closed early pays nothing.
#include <memory>

#include "common/ad_scene_fixture.h"
#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "platform/render/render.h"
#include "platform/services/ads.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::Input;

class PresentFlow : public nimlet_test::AdSceneTest {
 protected:

  // Past the tutorial, level 3, rested, no present taken yet; 15:00 local.
  void LoadMain() {
    StoreAwakeNimlet(platform::WallClock::UtcTicks(), 4, 50);
    SetInt(DataManager::MY_LEVEL, 3);
    SetInt(DataManager::MY_NIMLET_AGE, 3);
    MainSceneTest::LoadMain();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(AdManager::Instance()->isLoadedReward);
  }

  // Switches the light off, then taps the floating present once it is in the open.
  void OpenPresentByTap() {
    ASSERT_FALSE(ms->presentObj->activeSelf());
    ms->SwitchLight();
    GameObject* present = ms->presentObj.Get();
    ASSERT_TRUE(present->activeSelf()) << "the present did not float";
    for (int i = 0; i < 60 * 15; ++i) {
      Frames();
      // Its path runs along the top edge of the view: aim at its lower half, between the
      // status box and the banner.
      const glm::vec3 s = platform::Camera::main()->WorldToScreenPoint(present->transform().position() - kLow);
      if (s.z > 0 && s.y > 8 && s.y < platform::Screen::height() - 100 && s.x > 460 && s.x < 680) {
        Input::InjectPointerDown(0, {s.x, s.y});
        Frames();
        const glm::vec3 t = platform::Camera::main()->WorldToScreenPoint(present->transform().position() - kLow);
        Input::InjectPointerUp(0, {t.x, t.y});
        Frames(2);
        if (ui->PresentPanel && ui->PresentPanel->activeSelf()) return;
      }
    }
    FAIL() << "the tap on the present never opened the panel";
  }

  static constexpr glm::vec3 kLow{0, 0.35f, 0};
  UIManager* ui = nullptr;
};

TEST_F(PresentFlow, WatchedToTheEndPaysAHundredCoinsHalfASecondAfterTheClose) {
  LoadMain();
  ui = UIManager::InstanceIfAny();
  if (!ui) GTEST_SKIP() << "the main room's interface is not in this build";
  OpenPresentByTap();
  const int coins = dm->myCoin;
  ASSERT_TRUE(Tap("Btn_WatchVideo"));
  ASSERT_NE(network->ShowingCard(), nullptr);
  Seconds(2.2);
  ASSERT_TRUE(network->ShowingCard()->rewardEarned);
  ASSERT_TRUE(Tap("Btn_AdClose"));
  Seconds(0.3);
  EXPECT_EQ(dm->myCoin, coins) << "paid before 0.5 s";
  Seconds(0.3);
  EXPECT_EQ(dm->myCoin, coins + 100);
  EXPECT_TRUE(platform::PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_PRESENT));
  EXPECT_FALSE(AdManager::IsPassedTimeToGetPresent()) << "the cool-down starts with the payment";
}

TEST_F(PresentFlow, ClosedEarlyPaysNothingAndTheBubblesChoicePaysFive) {
  LoadMain();
  ui = UIManager::InstanceIfAny();
  if (!ui) GTEST_SKIP() << "the main room's interface is not in this build";
  OpenPresentByTap();
  const int coins = dm->myCoin;
  ui->SelectPresent(1);
  const int bubbles = dm->itemValue.size() > 6 ? dm->itemValue[6] : 0;
  ASSERT_TRUE(Tap("Btn_WatchVideo"));
  Seconds(0.5);
  ASSERT_TRUE(Tap("Btn_AdClose"));
  Seconds(1);
  EXPECT_EQ(dm->myCoin, coins);
  EXPECT_EQ(dm->itemValue.size() > 6 ? dm->itemValue[6] : 0, bubbles);
  EXPECT_FALSE(platform::PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_PRESENT));

  // Asked again and watched, the bubbles come.
  Seconds(0.5);  // the next advertisement loads
  ui->WatchVideoPresent();
  Seconds(2.2);
  ASSERT_TRUE(Tap("Btn_AdClose"));
  Seconds(0.6);
  EXPECT_EQ(dm->itemValue[6], bubbles + 5);
  EXPECT_EQ(dm->myCoin, coins);
}

}  // namespace
}  // namespace nimlet
