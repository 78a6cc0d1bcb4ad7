// The local advertising network: loading, the rewarded card paying only when watched to
// its end, interstitial countdown, failures, test units and banners.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/paths.h"

#include "platform/services/ads.h"
#include "platform/services/browser.h"
#include "services_test_support.h"

using namespace platform;

namespace {

// A different name for each format, so that picking the wrong one shows in a comparison.
const AdUnits kProduction{"prod/banner", "prod/smart", "prod/inters", "prod/reward"};

// Time moves only through Update, so the tests step seconds of advertisement without waiting for
// them. Events are collected in events_ by a handler that holds this fixture, and tests compare
// that list. Settings are changed in settings_ before Network() builds the network, or through
// net->Settings() afterwards.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run lengths in the tests are picked around these times: 0.4 s is too short for a load
    // and 0.6 s is enough, 2.9 s falls just short of the interstitial's countdown, and 10.1 s
    // passes the rewarded card's end.
    settings_.loadSeconds = 0.5;
    settings_.interstitialSeconds = 3;
    settings_.rewardedSeconds = 10;
    // The browser is one instance shared by the whole process, so pages recorded by one test would
    // otherwise be seen by the next.
    Browser::Instance().ClearRecorded();
  }
  void TearDown() override { Browser::Instance().ClearRecorded(); }

  // A network with the shipped advertisement list, recording every event.
  std::unique_ptr<LocalAdNetwork> Network() {
    auto net = std::make_unique<LocalAdNetwork>(settings_);
    net->SetEventHandler([this](const AdEvent& e) { events_.push_back(e); });
    return net;
  }

  // Runs frames of dt seconds for the given time.
  static void Run(LocalAdNetwork& net, double seconds, double dt = 1.0 / 60) {
    // The small margin absorbs rounding in the summed steps; without it a sum that lands just
    // under the limit would run one frame too many.
    for (double t = 0; t < seconds - 1e-9; t += dt) net.Update(dt);
  }

  // Counts since events_ was last cleared, which after LoadAndShow means since just before Show.
  int Count(AdEventType type) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AdEvent& e) { return e.type == type; }));
  }
  std::vector<AdEventType> Types() const {
    std::vector<AdEventType> t;
    for (const auto& e : events_) t.push_back(e.type);
    return t;
  }

  // Loads for 0.6 s, past the 0.5 s load time, then drops the Loaded event so that the test sees
  // only what Show causes. Update(0) delivers those events without using up any of the card's
  // time. It returns void because the ASSERT macros need that.
  void LoadAndShow(LocalAdNetwork& net, AdFormat format, const std::string& unit) {
    net.Load(format, unit, AdRequest{{"game"}});
    Run(net, 0.6);
    ASSERT_TRUE(net.CanShow(format));
    events_.clear();
    ASSERT_TRUE(net.Show(format));
    net.Update(0);
  }

  LocalAdSettings settings_;
  std::vector<AdEvent> events_;
};

TEST_F(AdsTest, InitialiseReportsEachAdapter) {
  auto net = Network();
  std::vector<AdapterStatus> report;
  net->Initialize([&](const std::vector<AdapterStatus>& adapters) { report = adapters; });
  // The callback writes into the local report, so a call from inside Initialize would already have
  // filled it.
  EXPECT_TRUE(report.empty()) << "the report arrives in Update, not inside Initialize";
  net->Update(0);
  ASSERT_FALSE(report.empty());
  for (const auto& a : report) {
    EXPECT_FALSE(a.name.empty());
    EXPECT_TRUE(a.initialized) << a.name << ": " << a.description;
  }
}

// 0.4 s and then 0.2 s put the two checks on either side of the 0.5 s load time; the further
// second shows that Loaded is not repeated.
TEST_F(AdsTest, LoadTakesItsTimeAndReportsOnce) {
  auto net = Network();
  net->Load(AdFormat::Rewarded, "prod/reward", AdRequest{{"game"}});
  Run(*net, 0.4);
  EXPECT_FALSE(net->CanShow(AdFormat::Rewarded));
  EXPECT_TRUE(events_.empty());
  Run(*net, 0.2);
  ASSERT_EQ(Types(), std::vector<AdEventType>{AdEventType::Loaded});
  EXPECT_EQ(events_[0].unitId, "prod/reward");
  EXPECT_NE(events_[0].responseInfo.find("keywords=game"), std::string::npos) << events_[0].responseInfo;
  EXPECT_TRUE(net->CanShow(AdFormat::Rewarded));
  Run(*net, 1);
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(AdsTest, RewardedClosedBeforeItsEndPaysNothing) {
  auto net = Network();
  LoadAndShow(*net, AdFormat::Rewarded, "prod/reward");
  // Paid comes with the opening of the card and is not the player's reward, which is the separate
  // RewardEarned event.
  EXPECT_EQ(Types(), (std::vector<AdEventType>{AdEventType::Opened, AdEventType::Impression, AdEventType::Paid}));
  EXPECT_FALSE(net->CanShow(AdFormat::Rewarded)) << "showing consumes it";

  Run(*net, 9.5);
  const AdCardView* card = net->ShowingCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->format, AdFormat::Rewarded);
  EXPECT_NE(card->creative, nullptr);
  EXPECT_FALSE(card->creative->Title("EN").empty());
  EXPECT_TRUE(card->canClose);
  EXPECT_FALSE(card->rewardEarned);
  // 10 - 9.5 leaves 0.5 s; the tolerance of 0.05 allows for about three frames of 1/60 s.
  EXPECT_NEAR(card->secondsLeft, 0.5, 0.05);

  EXPECT_TRUE(net->PressClose());
  EXPECT_EQ(net->ShowingCard(), nullptr);
  // Long enough for the full 10 s to pass again, so a countdown still running after the close
  // would pay its reward here.
  Run(*net, 20);
  EXPECT_EQ(Count(AdEventType::RewardEarned), 0);
  EXPECT_EQ(Count(AdEventType::Closed), 1);
}

TEST_F(AdsTest, RewardedWatchedToItsEndRewardsOnceBeforeClosing) {
  auto net = Network();
  LoadAndShow(*net, AdFormat::Rewarded, "prod/reward");
  Run(*net, 10.1);
  ASSERT_NE(net->ShowingCard(), nullptr);
  EXPECT_TRUE(net->ShowingCard()->rewardEarned);
  Run(*net, 5);  // lingering on the end card changes nothing
  EXPECT_TRUE(net->PressClose());
  Run(*net, 1);
  EXPECT_EQ(Count(AdEventType::RewardEarned), 1);
  // Closed comes last, so a handler that acts on it already knows whether the reward was earned.
  EXPECT_EQ(Types().back(), AdEventType::Closed);
  auto reward = std::find_if(events_.begin(), events_.end(), [](const AdEvent& e) { return e.type == AdEventType::RewardEarned; });
  EXPECT_EQ(reward->reward.type, settings_.reward.type);
  EXPECT_GT(reward->reward.amount, 0);
}

TEST_F(AdsTest, InterstitialClosesOnlyAfterItsCountdown) {
  auto net = Network();
  LoadAndShow(*net, AdFormat::Interstitial, "prod/inters");
  Run(*net, 2.9);
  EXPECT_FALSE(net->ShowingCard()->canClose);
  // A refused press leaves the card up and queues no Closed event: the later press at 3.1 s
  // succeeds and the count ends at 1.
  EXPECT_FALSE(net->PressClose());
  Run(*net, 0.2);
  EXPECT_TRUE(net->PressClose());
  net->Update(0);
  EXPECT_EQ(Count(AdEventType::RewardEarned), 0);
  EXPECT_EQ(Count(AdEventType::Closed), 1);
}

// PressClose only queues Closed; the next Update delivers it, the handler's Load starts there, and
// 0.6 s later the new card is ready. A network that called handlers from inside PressClose would
// fail the count taken before it.
TEST_F(AdsTest, EventsArriveInUpdateSoHandlersMayReload) {
  auto net = Network();
  // The game reloads from inside its Closed handler.
  net->SetEventHandler([&](const AdEvent& e) {
    events_.push_back(e);
    if (e.type == AdEventType::Closed) net->Load(AdFormat::Rewarded, "prod/reward", {});
  });
  LoadAndShow(*net, AdFormat::Rewarded, "prod/reward");
  size_t before = events_.size();
  net->PressClose();
  EXPECT_EQ(events_.size(), before) << "nothing is delivered from inside PressClose";
  net->Update(0);
  EXPECT_EQ(Types().back(), AdEventType::Closed);
  Run(*net, 0.6);
  EXPECT_EQ(Types().back(), AdEventType::Loaded);
  EXPECT_TRUE(net->CanShow(AdFormat::Rewarded));
}

TEST_F(AdsTest, FailingLoadLeavesNothingToShow) {
  // Set before Network(), which hands the settings to the constructor.
  settings_.failLoads = "no fill for this request";
  auto net = Network();
  net->Load(AdFormat::Rewarded, "prod/reward", {});
  Run(*net, 1);
  ASSERT_EQ(Types(), std::vector<AdEventType>{AdEventType::FailedToLoad});
  EXPECT_EQ(events_[0].error, "no fill for this request");
  EXPECT_FALSE(net->CanShow(AdFormat::Rewarded));
  EXPECT_FALSE(net->Show(AdFormat::Rewarded));
  Run(*net, 1);
  EXPECT_EQ(events_.size(), 1u) << "a refused Show raises no event";
}

TEST_F(AdsTest, BrokenListFailsInitAndLoadsWithAReason) {
  services_test::TempDir dir;
  // The JSON stops in the middle of an entry. The one broken file must show in two places: in the
  // adapter's status and as the error of a load.
  settings_.catalogue = dir.Write("ads.json", "{\"ads\": [ {\"id\": \"x\", ");
  auto net = Network();
  std::vector<AdapterStatus> report;
  net->Initialize([&](const std::vector<AdapterStatus>& a) { report = a; });
  net->Load(AdFormat::Interstitial, "prod/inters", {});
  Run(*net, 1);
  ASSERT_FALSE(report.empty());
  EXPECT_FALSE(report[0].initialized);
  ASSERT_EQ(Types(), std::vector<AdEventType>{AdEventType::FailedToLoad});
  EXPECT_NE(events_[0].error.find("not valid JSON"), std::string::npos) << events_[0].error;
}

TEST_F(AdsTest, ShowFailureAndEmptyUnitAreReported) {
  auto net = Network();
  net->Load(AdFormat::Interstitial, "", {});
  // An empty unit is refused at the next Update, with no time passing, instead of after the 0.5 s
  // load.
  net->Update(0);
  ASSERT_EQ(Types(), std::vector<AdEventType>{AdEventType::FailedToLoad});

  // Only showing is made to fail: the load inside LoadAndShow still succeeds, and Show itself
  // returns true, so the failure reaches the game as a FailedToOpen event and not as a return
  // value.
  net->Settings().failShows = "activity destroyed";
  LoadAndShow(*net, AdFormat::Interstitial, "prod/inters");
  ASSERT_EQ(Types(), std::vector<AdEventType>{AdEventType::FailedToOpen});
  EXPECT_EQ(events_[0].error, "activity destroyed");
  EXPECT_EQ(net->ShowingCard(), nullptr);
}

TEST_F(AdsTest, TestModeUsesTheNetworksTestUnits) {
  auto net = Network();
  const AdUnits& test = net->TestUnits();
  for (AdFormat f : {AdFormat::Banner, AdFormat::SmartBanner, AdFormat::Interstitial, AdFormat::Rewarded}) {
    // If a format had the same unit in both modes, test mode would ask for the production one.
    EXPECT_NE(AdUnitFor(kProduction, test, f, true), AdUnitFor(kProduction, test, f, false)) << ToString(f);
  }
  EXPECT_EQ(AdUnitFor(kProduction, test, AdFormat::Rewarded, false), "prod/reward");
  LoadAndShow(*net, AdFormat::Rewarded, AdUnitFor(kProduction, test, AdFormat::Rewarded, true));
  // The network is never told about test mode here; it gets only the unit's name, and marks the
  // card as a test from that.
  EXPECT_TRUE(net->ShowingCard()->isTest);
  EXPECT_EQ(events_[0].unitId, test.rewarded);
}

TEST_F(AdsTest, TappingTheCardReportsAClickAndOpensItsPage) {
  auto net = Network();
  LoadAndShow(*net, AdFormat::Interstitial, "prod/inters");
  // Copied before the press, so the comparison does not depend on the card still being there.
  std::string url = net->ShowingCard()->creative->url;
  EXPECT_TRUE(net->PressCard());
  net->Update(0);
  EXPECT_EQ(Count(AdEventType::Clicked), 1);
  ASSERT_FALSE(url.empty()) << "every shipped advertisement links somewhere";
  // Comparing the whole list also checks that the page was opened once and nothing else was.
  EXPECT_EQ(Browser::Instance().Recorded(), std::vector<std::string>{url});
}

TEST_F(AdsTest, AutoCloseEndsTheCardAtItsEnd) {
  settings_.autoCloseAtEnd = true;
  auto net = Network();
  LoadAndShow(*net, AdFormat::Rewarded, "prod/reward");
  Run(*net, 10.1);
  // Nobody presses close: the card goes by itself once 10 s have passed, and the reward is still
  // paid once.
  EXPECT_EQ(net->ShowingCard(), nullptr);
  EXPECT_EQ(Count(AdEventType::RewardEarned), 1);
  EXPECT_EQ(Count(AdEventType::Closed), 1);
}

TEST_F(AdsTest, BannersAreStripsThatShowAndHide) {
  auto net = Network();
  net->CreateBanner(AdFormat::Banner, "prod/banner", AdPosition::TopRight);
  net->LoadBanner(AdFormat::Banner, {});
  net->CreateBanner(AdFormat::SmartBanner, "prod/smart", AdPosition::Top);
  net->LoadBanner(AdFormat::SmartBanner, {});
  EXPECT_TRUE(net->VisibleBanners(1334, 750).empty()) << "not loaded yet";
  Run(*net, 0.6);
  EXPECT_EQ(Count(AdEventType::Loaded), 2);

  auto banners = net->VisibleBanners(1334, 750);
  ASSERT_EQ(banners.size(), 2u);
  const BannerView& standard = banners[0];
  EXPECT_EQ(standard.format, AdFormat::Banner);
  // TopRight means the right edge touches the screen's, x + width = 1334, with y at 0; the smart
  // banner below instead spans the full width from x = 0.
  EXPECT_EQ(standard.x + standard.width, 1334);
  EXPECT_EQ(standard.y, 0);
  EXPECT_GT(standard.height, 0);
  const BannerView& smart = banners[1];
  EXPECT_EQ(smart.x, 0);
  EXPECT_EQ(smart.width, 1334);

  // Hiding keeps the banner created and loaded, so ShowBanner brings it back at once without
  // another load.
  net->HideBanner(AdFormat::Banner);
  EXPECT_FALSE(net->Banner(AdFormat::Banner).visible);
  EXPECT_TRUE(net->Banner(AdFormat::Banner).created);
  ASSERT_EQ(net->VisibleBanners(1334, 750).size(), 1u);
  net->ShowBanner(AdFormat::Banner);
  EXPECT_EQ(net->VisibleBanners(1334, 750).size(), 2u);

  net->LoadBanner(AdFormat::Banner, {});  // a loaded view stays on screen while reloading
  // No Update has run since LoadBanner, so this looks at the banner while its reload is still
  // pending.
  EXPECT_EQ(net->VisibleBanners(1334, 750).size(), 2u);
  EXPECT_EQ(net->Banner(AdFormat::Banner).position, AdPosition::TopRight);
}

TEST(AdCatalogue, ShippedListLoadsWithPicturesAndFourLanguages) {
  std::string error;
  auto ads = LoadAdCatalogue(AssetPath("content/ads/ads.json"), &error);
  // Without this check an empty list would skip the loop and pass.
  ASSERT_FALSE(ads.empty()) << error;
  for (const auto& ad : ads) {
    // Adds the advertisement's id to failures inside the loop, which otherwise would not say which
    // entry is wrong.
    SCOPED_TRACE(ad.id);
    EXPECT_TRUE(std::filesystem::is_regular_file(ad.picture));
    for (const char* lang : {"JP", "EN", "TW", "CN"}) EXPECT_TRUE(ad.titles.count(lang)) << lang;
  }
}

}  // namespace
