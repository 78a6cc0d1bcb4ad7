// How the main room reads on screen: the nimlet's projected height at the overview for
// the smallest and largest growth scales, and the close-up camera staying outside it.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "common/main_scene_fixture.h"
#include "common/screen_cover.h"
#include "core/data_manager.h"
#include "platform/anim/animator.h"
#include "online/ad_manager.h"
#include "platform/services/ads.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_manager.h"
#include "core/prefs_ex.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/pocket_book/pocket_book.h"
#include "services/system_manager.h"
#include "story/text_manager.h"
#include "platform/ui/ui.h"

namespace nimlet {
namespace {

using platform::GameObject;

class RoomLooks : public nimlet_test::MainSceneTest {
 protected:
  // The local advertising network, so the room shows its banner as in the game.
  void SetUp() override {
    MainSceneTest::SetUp();
    platform::LocalAdSettings settings;
    settings.loadSeconds = 0.1;
    platform::SetAdService(std::make_unique<platform::LocalAdNetwork>(settings));
    AdManager::isTestAdMode = false;
    AdManager::isNoBanner = false;
    InstallAdManager();
  }
  void TearDown() override {
    MainSceneTest::TearDown();
    platform::SetAdService(nullptr);
  }

  void LoadWithScale(float scale) {
    StoreAwakeNimlet(kAfternoon, 99, 80);
    platform::WallClock::Set(kAfternoon, kOffsetMinutes);
    platform::PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, scale);
    LoadMain(240);  // the intro glide has settled at the overview
  }

  // The world box of the nimlet's body mesh.
  platform::Bounds BodyBounds() {
    GameObject* body = ms->myNimlet->transform().Find("BODY") ? &ms->myNimlet->transform().Find("BODY")->gameObject()
                                                               : nullptr;
    EXPECT_NE(body, nullptr);
    auto* r = body ? body->GetComponent<platform::MeshRenderer>() : nullptr;
    EXPECT_NE(r, nullptr);
    return r ? r->worldBounds() : platform::Bounds{};
  }

  // Height in pixels of the body's box projected by the main camera, as a share of the
  // screen's height.
  float ScreenHeightShare() {
    const platform::Bounds b = BodyBounds();
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 c = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      const float y = platform::Camera::main()->WorldToScreenPoint(c).y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    return (hi - lo) / static_cast<float>(platform::Screen::height());
  }
};

// The growth scale is read once per run of the record, so each scale gets a fixture.
class RoomLooksAtScale : public RoomLooks, public testing::WithParamInterface<float> {};

TEST_P(RoomLooksAtScale, TheNimletFillsAtLeastATenthOfTheScreenAtTheOverview) {
  LoadWithScale(GetParam());
  ASSERT_FLOAT_EQ(dm->myNimletScale, GetParam());
  ASSERT_FALSE(CameraManager::InstanceIfAny()->camTarget.Get());
  const float share = ScreenHeightShare();
  EXPECT_GE(share, 0.10f);
  // Even the largest nimlet leaves the room around it in view.
  EXPECT_LE(share, 0.5f);
}

// The close-up shows the whole nimlet, face and all, at every size: the camera stays
// outside it and backs off far enough (looking down over the box's wall) that a grown
// nimlet is not pressed against the lens.
TEST_P(RoomLooksAtScale, TheCloseUpFramesTheWholeNimletFromOutsideIt) {
  LoadWithScale(GetParam());
  CameraManager* cm = CameraManager::InstanceIfAny();
  cm->ChangeCamTarget(*ms->myNimlet.Get());
  Seconds(3);
  platform::Bounds b = BodyBounds();
  b.extents += glm::vec3(platform::Camera::main()->nearClipPlane);
  EXPECT_FALSE(b.Contains(platform::Camera::main()->transform().position()));
  const float share = ScreenHeightShare();
  EXPECT_GE(share, 0.25f) << "hardly a close-up";
  EXPECT_LE(share, 0.8f) << "the nimlet runs off the screen";  // its box, depth and all
}

INSTANTIATE_TEST_SUITE_P(GrowthScales, RoomLooksAtScale, testing::Values(0.5f, 1.0f, 1.5f),
                         [](const testing::TestParamInfo<float>& info) {
                           return "Scale" + std::to_string(static_cast<int>(info.param * 10));
                         });

// The interface's layers never hide a control the player needs at that moment: the
// dialogue box, the banner advertisement and each pop-up, measured against the
// buttons of the moment, must not overlap them at all.
TEST_F(RoomLooks, NoDialogueBannerOrPopUpCoversAControlThePlayerNeeds) {
  using nimlet_test::ExpectControlsClear;
  LoadWithScale(0.5f);
  Seconds(0.5);  // the banner loads
  UIManager& u = *UIManager::Instance();
  TextManager& talk = *TextManager::Instance();
  const std::initializer_list<const char*> room = {"statusBox", "Btn_Room", "Btn_Shop", "Btn_Farm", "Btn_Menu"};

  talk.DirectDeisplayText("", "Good morning");
  Frames(5);
  ExpectControlsClear("a greeting", {"NovelBox", "AdBanner"}, {}, room);

  // The fan opened while the god talks: every button of it, and the light beside it.
  u.OpenMenu();
  Seconds(1.5);
  ExpectControlsClear("the open menu under talk", {"NovelBox", "AdBanner"}, {},
                      {"statusBox", "Btn_Room", "Btn_Shop", "Btn_Farm", "Btn_Menu", "Btn_Menu_Setting", "Btn_Menu_Food",
                       "Btn_Menu_Item", "Btn_Menu_Pocketbook", "Btn_Menu_Sleep", "Btn_Menu_Rearrange"});
  u.OpenLight();
  Seconds(1);
  ExpectControlsClear("the light button under talk", {"NovelBox", "AdBanner"}, {}, {"Btn_Light", "Btn_Menu_Sleep"});
  u.OpenLight();
  u.ShowFullStomachBonus();
  Frames(5);
  ExpectControlsClear("the full-meal bonus under talk", {"NovelBox"}, {"AdBanner"}, {"BtnFullStomachBonus"});
  u.OpenMenu();
  Seconds(1.5);
  ExpectControlsClear("the full-meal bonus, menu closed", {"NovelBox"}, {"AdBanner"}, {"BtnFullStomachBonus"});

  // Pop-ups, each while the talk goes on: their own buttons stay free of the banner and
  // the dialogue box.
  struct PopUp {
    const char* moment;
    std::function<void()> open, close;
    std::initializer_list<const char*> controls;
  };
  const PopUp popUps[] = {
      {"level-up", [&] { u.levelupPanel->SetActive(true); }, [&] { u.levelupPanel->SetActive(false); },
       {"levelupCard", "Btn_CloseLevelUp"}},
      {"present", [&] { u.OpenPresentPanel(true); }, [&] { u.OpenPresentPanel(false); },
       {"Image_CoinBtn", "Image_BubbleBtn", "Btn_WatchVideo", "Btn_ClosePresent"}},
      {"review request", [&] { u.OpenRequestReviewPanel(true); }, [&] { u.OpenRequestReviewPanel(false); },
       {"Btn_ReviewLater", "Btn_ReviewOK"}},
      {"new nimlet", [&] { u.OpenConfirmNewNimletPanel(true); }, [&] { u.OpenConfirmNewNimletPanel(false); },
       {"Btn_NewNimletNo", "Btn_NewNimletYes"}},
      {"settings", [&] { u.OpenSetting(true); }, [&] { u.OpenSetting(false); },
       {"Btn_CloseSetting", "Btn_About", "Btn_Language_EN", "Btn_Language_JP", "Btn_Language_TW", "Btn_Language_CN",
        "Btn_BatterySaving", "Btn_CopyMyCode"}},
      {"pocket book", [] { PocketBook::InstanceIfAny()->OpenPocketBook(); },
       [] { PocketBook::InstanceIfAny()->OpenPocketBook(); }, {"Btn_ClosePocketBook"}},
      {"certificate", [&] { SystemManager::PopUpPanel(*u.acheivementPanel.Get(), true); },
       [&] { u.acheivementPanel->SetActive(false); }, {"Btn_CloseCertificate"}},
  };
  for (const PopUp& p : popUps) {
    talk.DirectDeisplayText("", "Well done!");
    AdManager::Instance()->ShowBanner();
    Seconds(0.3);
    p.open();
    Seconds(1);
    ExpectControlsClear(p.moment, {}, {"NovelBox", "AdBanner"}, p.controls);
    p.close();
    Seconds(1);
  }
}

// A food dropped behind the nimlet, across the box, is reached within a few seconds,
// crawling or walking.
class FoodReach : public RoomLooks {
 protected:
  // Seconds a hungry nimlet of this age and scale, turned away from a food in a corner
  // of the box, takes from the middle of the floor to come within reach of it.
  float SecondsToReachFoodBehind(int age, float scale) {
    StoreAwakeNimlet(kAfternoon, 99, 80);
    platform::WallClock::Set(kAfternoon, kOffsetMinutes);
    PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, kAfternoon - int64_t{6} * 3600 * platform::kTicksPerSecond);
    SetInt(DataManager::MY_NIMLET_AGE, age);
    platform::PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, scale);
    LoadMain(240);
    EXPECT_EQ(dm->myNimletAge, age);
    EXPECT_TRUE(ms->CheckCanEat());
    GameObject& nimlet = *ms->myNimlet.Get();
    // From the middle of the floor to a food in a corner, just clear of the walls.
    nimlet.transform().SetPosition({0, nimlet.transform().position().y, 0});
    Frames();
    const glm::vec3 start = nimlet.transform().position();
    const glm::vec2 area = ms->FloorArea();
    GameObject& food = GameObject::Create("FarFood");
    food.SetTag("Food");  // nothing to eat, so it stays
    const glm::vec3 far{area.x - 0.3f, 0.2f, area.y - 0.3f};
    food.transform().SetPosition(far);
    // The nimlet looks straight away from it.
    const glm::vec3 away = glm::normalize(glm::vec3(start.x - far.x, 0, start.z - far.z));
    nimlet.transform().SetRotation(glm::quatLookAtLH(away, glm::vec3(0, 1, 0)));
    EXPECT_LT(glm::dot(nimlet.transform().forward(), glm::normalize(far - start)), -0.95f);
    NimletManager::Instance()->CheckFoodBoxChild();
    FollowObj& follow = *nimlet.GetComponent<FollowObj>();
    Frames(2);
    EXPECT_EQ(follow.TargetObj, food.handle());
    const float reach = FollowObj::ReachDistance(nimlet.transform().localScale().x) + 0.5f;
    int frames = 0;
    while (frames < 60 * 20 &&
           FollowObj::HorizontalDistance(nimlet.transform().position(), food.transform().position()) > reach) {
      Frames();
      ++frames;
    }
    return frames / 60.0f;
  }
};

struct FoodReachCase {
  int age;
  float scale;
};
class FoodReachByAge : public FoodReach, public testing::WithParamInterface<FoodReachCase> {};

// Crawlers and walkers alike turn on the spot towards the food rather than circling to
// it (a crawling baby used to take about ten seconds).
TEST_P(FoodReachByAge, AFoodBehindItAcrossTheBoxIsReachedInAFewSeconds) {
  EXPECT_LE(SecondsToReachFoodBehind(GetParam().age, GetParam().scale), 5.0f);
}
INSTANTIATE_TEST_SUITE_P(Ages, FoodReachByAge,
                         testing::Values(FoodReachCase{0, 0.5f}, FoodReachCase{1, 0.5f}, FoodReachCase{4, 1.0f},
                                         FoodReachCase{8, 1.5f}),
                         [](const testing::TestParamInfo<FoodReachCase>& info) {
                           return "Age" + std::to_string(info.param.age);
                         });

}  // namespace
}  // namespace nimlet
