// AdNetwork: initialisation, loading and showing through the platform's advertising
// service, and its events (logs, the reward flag, payments, reloads).
#include <cstdio>

#include "online/ad_manager.h"
#include "platform/core/log.h"

namespace nimlet {

using platform::AdEvent;
using platform::AdEventType;
using platform::AdFormat;

namespace {

// "{0} {1}" of the paid logs: the value in currency units and the currency.
std::string PaidText(const platform::AdValue& v) {
  char buf[64];
  // Converts millionths to units with six significant digits: 1,234,567 becomes "1.23457" and
  // 500,000 becomes "0.5".
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v.valueMicros) / 1e6);
  return std::string(buf) + " " + v.currencyCode;
}

std::string AmountText(double amount) {
  char buf[32];
  // %g drops trailing zeros, so 1.0 prints as "1" and 2.5 as "2.5".
  std::snprintf(buf, sizeof buf, "%g", amount);
  return buf;
}

platform::AdRequest GameRequest() { return platform::AdRequest{{"game"}}; }

}  // namespace

std::string AdNetwork::UnitFor(AdFormat format) const {
  // The fields are filled by position: banner, smart banner, interstitial, rewarded. Swapping two
  // would request one format with another's unit.
  const platform::AdUnits production{BUNNER_ID_ANDROID, SMART_BUNNER_ID_ANDROID, INTERS_ID_ANDROID,
                                     REWARD_VIDEO_ID_ANDROID};
  return platform::AdUnitFor(production, platform::Ads().TestUnits(), format, AdManager::isTestAdMode);
}

// Compares the AdManager beside it with the current instance, so that a duplicate awaiting
// destruction neither installs its own event handler nor starts loads.
void AdNetwork::Start() {
  // Only the kept manager's network talks to the service.
  if (AdManager* self = gameObject().GetComponent<AdManager>(); !self || AdManager::Instance() != self) return;
  Init();
}

void AdNetwork::OnDestroy() {
  // A network that never ran Init has no handler of its own, so it must leave the kept network's
  // handler in place.
  if (!initialized_) return;
  if (platform::AdService* ads = platform::AdsIfCreated()) ads->SetEventHandler(nullptr);
  initialized_ = false;
}

void AdNetwork::Init() {
  if (initialized_) return;
  initialized_ = true;
  // The service hands its events out from its per-frame update on the main thread;
  // there is no app pause to ask for on this platform.
  platform::AdService& ads = platform::Ads();
  // Service callbacks may arrive after this component is gone. They therefore hold a handle to the
  // object and test it before anything reached through this is used.
  platform::ObjectHandle self = gameObject().handle();
  auto alive = [self, this] {
    platform::GameObject* o = self.Get();
    // An object already queued for destruction counts as gone, even though its handle still
    // resolves.
    return o && !o->destroyPending();
  };
  // Installed before the loads below, because their Loaded and FailedToLoad events are what set
  // the availability flags.
  ads.SetEventHandler([this, alive](const AdEvent& e) {
    if (alive()) OnAdEvent(e);
  });
  ads.Initialize([alive](const std::vector<platform::AdapterStatus>& adapters) {
    if (!alive()) return;
    for (const auto& a : adapters) platform::Log(a.name + (a.initialized ? " is initialized." : " not ready."));
  });
  // Both full-screen formats are requested up front, without waiting for the initialisation
  // callback, so that one may be ready by the first show request.
  LoadInterstitialAd();
  LoadRewardedAd();
}

// ---- banners ----

void AdNetwork::RequestBanner() {
  platform::AdService& ads = platform::Ads();
  // The flag means that the view was created, not that it is visible. It stays true after
  // HideBanner, so the next request shows the existing view instead of creating a second one.
  if (bannerView) {
    ads.ShowBanner(AdFormat::Banner);
    return;
  }
  ads.CreateBanner(AdFormat::Banner, UnitFor(AdFormat::Banner), platform::AdPosition::TopRight);
  bannerView = true;
  ads.LoadBanner(AdFormat::Banner, {});
}

void AdNetwork::RequestSmartBanner() {
  platform::AdService& ads = platform::Ads();
  if (smartBannerView) {
    ads.ShowBanner(AdFormat::SmartBanner);
    return;
  }
  ads.CreateBanner(AdFormat::SmartBanner, UnitFor(AdFormat::SmartBanner), platform::AdPosition::Top);
  smartBannerView = true;
  ads.LoadBanner(AdFormat::SmartBanner, {});
}

void AdNetwork::HideBanner() {
  if (bannerView) platform::Ads().HideBanner(AdFormat::Banner);
}

void AdNetwork::HideSmartBanner() {
  if (smartBannerView) platform::Ads().HideBanner(AdFormat::SmartBanner);
}

// ---- interstitial ----

void AdNetwork::LoadInterstitialAd() {
  platform::Log("インタースティシャルをロードします");
  platform::AdService& ads = platform::Ads();
  // Releases an advertisement still held before asking for a new one. The flag then stays false
  // until the Loaded event arrives.
  if (interstitialAd) ads.Destroy(AdFormat::Interstitial);
  interstitialAd = false;
  ads.Load(AdFormat::Interstitial, UnitFor(AdFormat::Interstitial), GameRequest());
}

void AdNetwork::ShowInterstitial() {
  platform::AdService& ads = platform::Ads();
  // Two conditions must agree: our own record of a finished load and the service's current answer.
  // An advertisement is used once, so the flag is cleared before showing.
  if (interstitialAd && ads.CanShow(AdFormat::Interstitial)) {
    interstitialAd = false;
    ads.Show(AdFormat::Interstitial);
    platform::Log("インタースティシャル広告を表示する。");
    return;
  }
  // Nothing is shown by this call. It only starts a load, and the caller has to ask again once
  // that has finished.
  LoadInterstitialAd();
  platform::LogError("インタースティシャル広告はまだ準備中です。再度リクエスト");
}

// ---- rewarded ----

void AdNetwork::LoadRewardedAd() {
  platform::Log("リワード広告をロードします");
  platform::AdService& ads = platform::Ads();
  if (rewardedAd) ads.Destroy(AdFormat::Rewarded);
  rewardedAd = false;
  // Mirrors rewardedAd on the manager, where the game reads it; the two are changed together
  // throughout this class.
  if (AdManager* m = gameObject().GetComponent<AdManager>()) m->isLoadedReward = false;
  ads.Load(AdFormat::Rewarded, UnitFor(AdFormat::Rewarded), GameRequest());
}

void AdNetwork::ShowRewardedAd() {
  platform::AdService& ads = platform::Ads();
  AdManager* m = gameObject().GetComponent<AdManager>();
  if (rewardedAd && ads.CanShow(AdFormat::Rewarded)) {
    if (m) m->isLoadedReward = false;
    rewardedAd = false;
    // Drops an earned mark left from an earlier advertisement, so that closing this one early pays
    // nothing.
    isCompletedVideo = false;
    ads.Show(AdFormat::Rewarded);
    platform::Log("リワード広告を表示する。");
    return;
  }
  LoadRewardedAd();
  platform::LogError("イリワード広告はまだ準備中です。再度リクエスト");
}

// ---- events ----

void AdNetwork::OnAdEvent(const AdEvent& e) {
  switch (e.format) {
    case AdFormat::Interstitial: OnInterstitialEvent(e); break;
    case AdFormat::Rewarded: OnRewardedEvent(e); break;
    case AdFormat::Banner:
    case AdFormat::SmartBanner:
      // Failure to load is the only banner event acted on, and it is just logged; no retry is
      // started here.
      if (e.type == AdEventType::FailedToLoad)
        platform::LogError(std::string("バナー広告の読み込みに失敗しました (") + platform::ToString(e.format) +
                           ") with error : " + e.error);
      break;
  }
}

void AdNetwork::OnInterstitialEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded:
      interstitialAd = true;
      platform::Log("インタースティシャル広告の読み込みに成功 : " + e.responseInfo);
      break;
    case AdEventType::FailedToLoad:
      interstitialAd = false;
      platform::LogError("インタースティシャル広告の読み込みに失敗しました with error : " + e.error);
      break;
    case AdEventType::Paid: platform::Log("インタースティシャル広告で収益が発生しました " + PaidText(e.paid) + "."); break;
    case AdEventType::Impression: platform::Log("インタースティシャル広告でインプレッションを記録しました"); break;
    case AdEventType::Clicked: platform::Log("インタースティシャル広告がクリックされました"); break;
    case AdEventType::Opened: platform::Log("インタースティシャル広告が開きました"); break;
    case AdEventType::Closed:
      platform::Log("インタースティシャル広告を閉じました");
      // The next interstitial is requested at once. The bonus runs as a coroutine on the manager
      // and waits 0.2 s, so neither step holds up the other.
      LoadInterstitialAd();
      if (AdManager* m = gameObject().GetComponent<AdManager>()) m->StartCoroutine(m->GetIntersRewardCoroutine());
      break;
    case AdEventType::FailedToOpen:
      platform::LogError("インタースティシャル広告を開くことができませんでした with error : " + e.error);
      LoadInterstitialAd();
      break;
    // Interstitials pay no service reward; their bonus is tied to Closed instead.
    case AdEventType::RewardEarned: break;
  }
}

void AdNetwork::OnRewardedEvent(const AdEvent& e) {
  AdManager* m = gameObject().GetComponent<AdManager>();
  switch (e.type) {
    case AdEventType::Loaded:
      rewardedAd = true;
      if (m) m->isLoadedReward = true;
      platform::Log("リワード広告の読み込みに成功 : " + e.responseInfo);
      break;
    case AdEventType::FailedToLoad:
      rewardedAd = false;
      if (m) m->isLoadedReward = false;
      platform::LogError("リワード広告の読み込みに失敗しました with error : " + e.error);
      break;
    case AdEventType::RewardEarned:
      platform::Log("リワード広告Rewarded ad rewarded the user. Type: " + e.reward.type +
                    ", amount: " + AmountText(e.reward.amount) + ".");
      platform::Log("リワード動画の報酬を付与フラグを立てる");
      // Nothing is paid yet. The flag only records the result until Closed reads it, so the
      // payment happens after the player is back in the game.
      isCompletedVideo = true;
      break;
    case AdEventType::Paid: platform::Log("リワード広告で収益が発生しました " + PaidText(e.paid) + "."); break;
    case AdEventType::Impression: platform::Log("リワード広告でインプレッションを記録しました"); break;
    case AdEventType::Clicked: platform::Log("リワード広告がクリックされました"); break;
    case AdEventType::Opened: platform::Log("リワード広告が開きました"); break;
    case AdEventType::Closed:
      platform::Log("リワード広告を閉じました");
      // Earned then closed: the flag goes true, is cleared here, and PayReward runs 0.5 s later.
      // Closed without being earned: the flag is false and no coroutine starts. Clearing it first
      // keeps a repeated Closed event from paying twice.
      if (isCompletedVideo) {
        isCompletedVideo = false;
        if (m) m->StartCoroutine(m->GetRewardCoroutine());
        platform::Log("ここで報酬付与");
      } else {
        platform::Log("報酬は付与しない");
      }
      // ShowRewardedAd has already set isLoadedReward to false, so the buttons refresh while no
      // advertisement is available. This also runs before the delayed payment, whether or not one
      // is due.
      if (m) m->UpdateAllVideoBtnState();
      LoadRewardedAd();
      break;
    case AdEventType::FailedToOpen:
      platform::LogError("リワード広告を開くことができませんでした with error : " + e.error);
      // An advertisement that could not open is replaced by a new load, and no payment is started.
      LoadRewardedAd();
      break;
  }
}

}  // namespace nimlet
