// Advertisements through AdManager on the local network: the reward table read at
// payment time, nothing paid when closed early or when no payer is registered, the
// 0.5 s delay, the present cool-down, the interstitial's hearts, banners and test units.
#include <memory>

#include <optional>

#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "online/ad_overlay.h"
#include "platform/services/ads.h"
#include "scenes/main/heart.h"
#include "scenes/main/main_script.h"
#include "services/scene_common.h"

namespace nimlet {
namespace {

using platform::AdFormat;
using platform::GameObject;
using platform::LocalAdNetwork;

// The network is local and its times are short, so a test walks through loading, showing and
// closing by letting game time pass.
class AdsTest : public nimlet_test::MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    platform::LocalAdSettings settings;
    // These times set the waits in the tests: 0.1 s to load, 0.5 s until an interstitial can be
    // closed, and 1 s until a rewarded card earns its reward.
    settings.loadSeconds = 0.1;
    settings.interstitialSeconds = 0.5;
    settings.rewardedSeconds = 1;
    auto net = std::make_unique<LocalAdNetwork>(settings);
    // The plain pointer is taken before ownership moves to the ad service. It stays valid until
    // TearDown replaces the service.
    network = net.get();
    platform::SetAdService(std::move(net));
    // Both flags are static and outlive a test, so they are set to a known state before the
    // manager is installed.
    AdManager::isTestAdMode = false;
    AdManager::isNoBanner = false;
    InstallAdManager();
    platform::SceneManager::Register("AdScene", [] { BuildSceneCommon("AdScene"); });
    platform::SceneManager::Register("OtherScene", [] { BuildSceneCommon("OtherScene"); });
  }
  void TearDown() override {
    // The scene goes first, while the network its objects may still use exists, and the service is
    // removed after it.
    MainSceneTest::TearDown();
    platform::SetAdService(nullptr);
    AdManager::isTestAdMode = false;
  }

  AdManager& Manager() {
    AdManager* m = AdManager::InstanceIfAny();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // Loads a plain scene and waits for the first rewarded advertisement to load.
  AdManager& Ready(const std::string& scene = "AdScene") {
    // Thirty frames cover the 0.1 s load, so a rewarded advertisement is waiting when the test
    // begins.
    Load(scene, 30);
    EXPECT_TRUE(Manager().isLoadedReward);
    return Manager();
  }
  // Counts payments per reward type, registered in the current scene.
  void CountPayments(AdManager& m) {
    // The index is the enum value: a present counts in paid[0] and a flower in paid[1].
    for (int i = 0; i < kRewardTypeCount; ++i)
      m.SetRewardHandler(static_cast<RewardType>(i), [this, i] { ++paid[i]; });
  }
  // PressClose returns false while a card may not be closed yet, and that fails the test.
  void Close() { ASSERT_TRUE(network->PressClose()); }

  LocalAdNetwork* network = nullptr;
  int paid[kRewardTypeCount] = {};
};

TEST_F(AdsTest, WatchedToTheEndPaysOnceHalfASecondAfterClosingTheTypeReadThen) {
  AdManager& m = Ready();
  CountPayments(m);
  m.ShowRewardVideo(RewardType::RewardType_Present);
  Frames(2);
  ASSERT_NE(network->ShowingCard(), nullptr);
  // Showing uses up the loaded advertisement, so the flag drops at once.
  EXPECT_FALSE(m.isLoadedReward);
  // 1.1 s passes the 1 s mark at which the reward is earned. The card stays open, as earning does
  // not close it.
  Seconds(1.1);
  ASSERT_TRUE(network->ShowingCard()->rewardEarned);
  // Another button asks for the next reward before this one is paid: its type counts.
  m.rewardType = RewardType::RewardType_Flower;
  Close();
  Frames(2);
  EXPECT_EQ(CountLogs("ここで報酬付与"), 1);
  // 0.4 s after the close is still too early, and another 0.15 s crosses the 0.5 s delay. The
  // flower is paid although the video was started for a present.
  Seconds(0.4);
  EXPECT_EQ(paid[1], 0) << "paid before 0.5 s";
  Seconds(0.15);
  EXPECT_EQ(paid[1], 1);
  EXPECT_EQ(paid[0], 0);
  // The long wait would reveal a second payment, and it gives the next advertisement time to load.
  Seconds(2);
  EXPECT_EQ(paid[1], 1) << "paid once";
  EXPECT_TRUE(m.isLoadedReward) << "a new one is loaded after the close";
}

TEST_F(AdsTest, ClosedBeforeTheRewardPaysNothing) {
  AdManager& m = Ready();
  CountPayments(m);
  m.ShowRewardVideo(RewardType::RewardType_Present);
  // Half a second is only half of what the reward needs, so closing now earns nothing.
  Seconds(0.5);
  Close();
  Seconds(2);
  for (int n : paid) EXPECT_EQ(n, 0);
  EXPECT_EQ(CountLogs("報酬は付与しない"), 1);
  // The next one, watched, pays again: the flag of the early close did not stick.
  ASSERT_TRUE(m.isLoadedReward);
  // ShowVideo takes no type and uses the one set before, so the payment lands in paid[0].
  m.ShowVideo();
  Seconds(1.1);
  Close();
  Seconds(0.6);
  EXPECT_EQ(paid[0], 1);
}

TEST_F(AdsTest, AnUnregisteredTypeOrAPayerOfAnEarlierScenePaysNothingAndSaysSo) {
  AdManager& m = Ready();
  CountPayments(m);
  m.ClearRewardHandler(RewardType::RewardType_GameTicket);
  m.rewardType = RewardType::RewardType_GameTicket;
  // PayReward is called directly here, without a video, to test the lookup of the payer alone. A
  // missing one is reported by the name of its type.
  m.PayReward();
  EXPECT_EQ(CountLogs("RewardType_GameTicket has no paying operation"), 1);

  // Payers registered without an owner belong to their scene.
  Load("OtherScene", 10);
  m.rewardType = RewardType::RewardType_Present;
  // The present's payer was registered in AdScene and went with it, so nothing is counted,
  // although the manager itself is still the same.
  m.PayReward();
  EXPECT_EQ(paid[0], 0);
  // One tied to an object lives with it.
  GameObject& payer = GameObject::Create("payer");
  m.SetRewardHandler(RewardType::RewardType_Present, payer, [this] { ++paid[0]; });
  m.PayReward();
  EXPECT_EQ(paid[0], 1);
  GameObject::Destroy(payer);
  // Destruction is completed with the frame, so one has to pass before the payer counts as gone.
  // The count then stays at 1.
  Frames();
  m.PayReward();
  EXPECT_EQ(paid[0], 1);
}

TEST_F(AdsTest, NothingLoadedShowsNothingAndLoadsAgain) {
  // Failing is switched on before the scene loads, so the manager's first load already fails.
  network->Settings().failLoads = "no fill";
  Load("AdScene", 30);
  AdManager& m = Manager();
  ASSERT_FALSE(m.isLoadedReward);
  CountPayments(m);
  m.ShowVideo();
  Seconds(0.2);
  EXPECT_EQ(network->ShowingCard(), nullptr);
  EXPECT_EQ(CountLogs("イリワード広告はまだ準備中です。再度リクエスト"), 1);
  // Two failures are expected: the load at the start of the scene and the one ShowVideo asks for
  // when it finds nothing ready.
  EXPECT_EQ(CountLogs("リワード広告の読み込みに失敗しました with error : no fill"), 2);
  network->Settings().failLoads.reset();
  m.ShowVideo();  // starts the load that now succeeds, and shows nothing itself
  Seconds(0.3);
  EXPECT_TRUE(m.isLoadedReward);
  EXPECT_EQ(network->ShowingCard(), nullptr);
  for (int n : paid) EXPECT_EQ(n, 0);
}

TEST_F(AdsTest, PresentCoolDownNeedsLevelThreeAndThreeHundredSeconds) {
  Load("AdScene", 5);
  DataManager* dm = DataManager::Instance();
  ASSERT_NE(dm, nullptr);
  const int64_t now = platform::WallClock::UtcTicks();
  // An empty agoTicks stands for no stamp at all, which is due from level 3. Otherwise 300 s must
  // have passed: one tick less is refused and exactly 300 s is accepted. Level 2 is refused even
  // after 600 s.
  struct Case {
    int level;
    std::optional<int64_t> agoTicks;
    bool due;
  } cases[] = {
      {2, std::nullopt, false},
      {3, std::nullopt, true},
      {2, 600 * platform::kTicksPerSecond, false},
      {3, 299 * platform::kTicksPerSecond, false},
      {3, 300 * platform::kTicksPerSecond - 1, false},
      {3, 300 * platform::kTicksPerSecond, true},
      {7, 301 * platform::kTicksPerSecond, true},
  };
  for (const Case& c : cases) {
    dm->myLevel = c.level;
    if (c.agoTicks) {
      platform::PrefsStore::SetString(DataManager::LAST_MOVIE_TIME_FOR_PRESENT, std::to_string(now - *c.agoTicks));
    } else {
      // The rows share one store, so the stamp of an earlier row has to be removed.
      platform::PrefsStore::DeleteKey(DataManager::LAST_MOVIE_TIME_FOR_PRESENT);
    }
    EXPECT_EQ(AdManager::IsPassedTimeToGetPresent(), c.due)
        << "level " << c.level << ", ticks ago " << (c.agoTicks ? *c.agoTicks : -1);
  }
}

TEST_F(AdsTest, TestModeUsesTheNetworksTestUnits) {
  // The flag is set before the scene loads, because the first advertisement is requested during
  // that load and brings its unit with it.
  AdManager::isTestAdMode = true;
  AdManager& m = Ready();
  m.ShowVideo();
  Frames(2);
  ASSERT_NE(network->ShowingCard(), nullptr);
  EXPECT_EQ(network->ShowingCard()->unitId, network->TestUnits().rewarded);
  EXPECT_TRUE(network->ShowingCard()->isTest);
  m.ShowBanner();
  // The banner is requested later than the rewarded video, and it must follow the same flag.
  EXPECT_EQ(network->Banner(AdFormat::Banner).unitId, network->TestUnits().banner);
}

TEST_F(AdsTest, BannersShowWhereTheyBelongAndHideTogether) {
  AdManager& m = Ready();
  m.ShowBanner();
  m.ShowSmartBanner();
  Seconds(0.3);
  EXPECT_EQ(network->Banner(AdFormat::Banner).position, platform::AdPosition::TopRight);
  EXPECT_EQ(network->Banner(AdFormat::SmartBanner).position, platform::AdPosition::Top);
  ASSERT_TRUE(network->Banner(AdFormat::Banner).visible);
  // The overlay builds its objects from the network's state during a frame, so one passes before
  // they are looked up.
  Frames(1);
  GameObject* strip = GameObject::Find("AdBanner");
  ASSERT_NE(strip, nullptr) << "the overlay draws the strip";
  ASSERT_NE(GameObject::Find("AdSmartBanner"), nullptr);
  // The standard strip sits in the top right corner of the canvas.
  platform::ui::UiSystem::UpdateLayout();
  const auto corners = strip->GetComponent<platform::ui::RectTransform>()->GetWorldCorners();
  // Corner 1 is the top right one and y counts downwards from the top, so it should lie at the
  // canvas width and at 0.
  EXPECT_NEAR(corners[1].x, platform::Screen::canvasSize().x, 1.0f);
  EXPECT_NEAR(corners[1].y, 0, 1.0f);

  // One call hides both kinds. The overlay then removes its strip, while the network keeps the
  // view for the next ShowBanner.
  m.HideBanner();
  Frames(2);
  EXPECT_FALSE(network->Banner(AdFormat::Banner).visible);
  EXPECT_FALSE(network->Banner(AdFormat::SmartBanner).visible);
  EXPECT_EQ(GameObject::Find("AdBanner"), nullptr);
  // Shown again, the same view comes back.
  m.ShowBanner();
  Frames(2);
  EXPECT_TRUE(network->Banner(AdFormat::Banner).visible);

  AdManager::isNoBanner = true;
  m.HideBanner();
  EXPECT_TRUE(network->Banner(AdFormat::Banner).visible) << "the debug option leaves banners alone";
  // TearDown does not reset this flag, so it is put back here.
  AdManager::isNoBanner = false;
}

TEST_F(AdsTest, TheCardsCloseButtonIsWhatTheScriptTaps) {
  AdManager& m = Ready();
  CountPayments(m);
  m.ShowVideo();
  Frames(2);
  ASSERT_NE(GameObject::Find("AdCard"), nullptr);
  Seconds(1.1);
  // The tap goes through the button on the drawn card instead of the network's own PressClose, and
  // it must lead to the same close and the same payment.
  ASSERT_TRUE(Tap("Btn_AdClose"));
  Frames(2);
  EXPECT_EQ(network->ShowingCard(), nullptr);
  EXPECT_EQ(GameObject::Find("AdCard"), nullptr);
  Seconds(0.6);
  EXPECT_EQ(paid[0], 1);
}

TEST_F(AdsTest, TheKeptManagerOutlivesScenesAndLaterCopiesGo) {
  Load("AdScene", 5);
  AdManager* first = AdManager::InstanceIfAny();
  Load("OtherScene", 5);
  // The same pointer after a scene change shows that the first manager was kept. The second
  // scene's copy logs that it found one and goes.
  EXPECT_EQ(AdManager::InstanceIfAny(), first);
  EXPECT_EQ(CountLogs("AdManagerのAwake(初回、データを取得)"), 1);
  EXPECT_EQ(CountLogs("AdManagerのAwake(前シーンからのデータ保持)"), 1);
}

// ---- in the main room ----

class MainRoomAdsTest : public AdsTest {
 protected:
  void LoadMain() {
    // The store must hold an awake nimlet before the room is built, since the scene reads it while
    // loading.
    StoreAwakeNimlet(platform::WallClock::UtcTicks(), 4, 80);
    MainSceneTest::LoadMain();
  }
  int Hearts() const {
    // Inactive children and those without a HeartScript are not counted, so the number covers
    // hearts that are out in the room.
    int n = 0;
    for (platform::Transform* c : ms->HeartBox->transform().children())
      n += c->gameObject().activeSelf() && c->gameObject().GetComponent<HeartScript>() != nullptr;
    return n;
  }
};

TEST_F(MainRoomAdsTest, TheMainRoomShowsTheStandardBannerPastTheTutorial) {
  LoadMain();
  EXPECT_TRUE(network->Banner(AdFormat::Banner).visible);
  EXPECT_EQ(network->Banner(AdFormat::Banner).position, platform::AdPosition::TopRight);
}

TEST_F(MainRoomAdsTest, TheInterstitialReleasesFiveHeartsAfterItCloses) {
  LoadMain();
  AdManager& m = Manager();
  // The room may already hold hearts, so the bonus is measured as a difference.
  const int before = Hearts();
  m.ShowInters();
  Frames(2);
  ASSERT_NE(network->ShowingCard(), nullptr);
  // The 0.5 s countdown has barely begun after two frames. The same press succeeds after 0.6 s.
  EXPECT_FALSE(network->PressClose()) << "an interstitial closes only after its countdown";
  Seconds(0.6);
  Close();
  Frames(2);
  Seconds(0.1);
  // A little over 0.1 s has passed since the close, which is short of 0.2 s. The next 0.15 s go
  // past it, and all five hearts arrive together.
  EXPECT_EQ(Hearts(), before) << "the bonus waits 0.2 s";
  Seconds(0.15);
  EXPECT_EQ(Hearts(), before + 5);
}

// The banner strip at the top right and the room's buttons under it share the top of
// the screen: neither may cover the other, nor run off the canvas, whatever shape the
// window has.
TEST_F(AdsTest, RoomBannerAndButtonsKeepApartAtEveryWindowShape) {
  // This test belongs to AdsTest, whose LoadMain does not store a nimlet, so it is done here.
  StoreAwakeNimlet(platform::WallClock::UtcTicks(), 4, 80);
  LoadMain();
  Seconds(0.5);  // the banner loads
  // The object is looked up anew on each call, so no pointer is held across a resize. A missing
  // object gives an empty result, which the assertions below report by name.
  auto corners = [](const char* name) {
    GameObject* o = GameObject::Find(name);
    auto* rect = o ? o->GetComponent<platform::ui::RectTransform>() : nullptr;
    return rect ? std::optional(rect->GetWorldCorners()) : std::nullopt;  // TL, TR, BR, BL
  };
  // The shapes run from a square, 800x800, to a wide 2436x1125, about 2.2 to 1, and include a
  // small window.
  for (glm::ivec2 window : {glm::ivec2(1334, 750), glm::ivec2(1024, 768), glm::ivec2(1280, 1024),
                            glm::ivec2(800, 800), glm::ivec2(2436, 1125), glm::ivec2(667, 375)}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    platform::Screen::SetSize(window.x, window.y);
    // A frame lets the scene react to the new size, and the layout is then brought up to date
    // before corners are read. Without this the rectangles could belong to the window before.
    Frames();
    platform::ui::UiSystem::UpdateLayout();
    const glm::vec2 canvas = platform::Screen::canvasSize();
    const auto banner = corners("AdBanner");
    ASSERT_TRUE(banner) << "no banner in the room";
    const auto status = corners("statusBox");
    ASSERT_TRUE(status);
    // The right edge of the status box may touch the left edge of the banner but not pass it.
    EXPECT_LE((*status)[1].x, (*banner)[0].x) << "the banner covers the status box";
    for (const char* button : {"Btn_Room", "Btn_Shop", "Btn_Farm"}) {
      const auto b = corners(button);
      ASSERT_TRUE(b) << button;
      // With y counting downwards, a button's top edge must lie at or below the banner's bottom
      // edge. The next two lines keep it inside the canvas on both sides.
      EXPECT_GE((*b)[0].y, (*banner)[3].y) << button << " is under the banner";
      EXPECT_GE((*b)[0].x, 0) << button;
      EXPECT_LE((*b)[1].x, canvas.x) << button;
    }
  }
  // The screen size is global, so the first size in the list is set again for the tests that
  // follow.
  platform::Screen::SetSize(1334, 750);
}

}  // namespace
}  // namespace nimlet
