// Advertisements: AdManager, what the game talks to (reward type, loaded state, payment
// after a rewarded advertisement, cool-downs, banners), and AdNetwork beside it on the
// same kept object, which drives the platform's advertising service.
//
// Contract:
// - Main thread only. AdManager lives on an object kept across scene loads; a later copy
//   (each scene builds one) destroys itself in Awake. InstallAdManager() registers the
//   maker with the shell's scene start, so whichever scene comes first makes it.
// - Rewards: ONE dispatch table, by RewardType, read at payment time (0.5 s after the
//   rewarded advertisement closed, only when the service reported the reward earned
//   before it closed). A payer registers its entry with SetRewardHandler; an entry with
//   an owner object lives while the owner does, one without lives until the scene it
//   was registered in unloads. A type with no live entry at payment logs an error and
//   pays nothing.
// - The advertisement card and the banner strips of the local network are drawn by
//   AdOverlay (ad_overlay.h) on a canvas kept with the manager.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/scene_hook.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/services/ads.h"

namespace nimlet {

// What the next rewarded advertisement pays (stored values: 0 .. 4).
enum class RewardType : int32_t {
  RewardType_Present = 0,        // the main room's present: UIManager.AddPresentReward
  RewardType_Flower = 1,         // every farm plot ripe: FarmScript.PromoteHarvestTimeByVideo
  RewardType_NimletHint = 2,     // encyclopedia hint: UIManager.AddNimletHintReward
  RewardType_AchivementHint = 3, // achievement hint: UIManager.AddAchievementHintReward
  RewardType_GameTicket = 4,     // one game ticket: RoomScript.AddGameTicketReward
};
inline constexpr int kRewardTypeCount = 5;
const char* ToString(RewardType type);

class AdNetwork;

class AdManager : public platform::SingletonComponent<AdManager> {
 public:
  // A live instance exists.
  static inline bool created = false;
  // Debug options: every request uses the service's test units; banners stay hidden
  // (ignored on Android, where banners always act).
  static inline bool isTestAdMode = false;
  static inline bool isNoBanner = false;

  // A rewarded advertisement is loaded and not yet shown.
  bool isLoadedReward = false;
  // What the next rewarded advertisement pays; set just before ShowVideo.
  RewardType rewardType = RewardType::RewardType_Present;

  void Awake() override;
  void OnDestroy() override;

  // Banners: the standard one (top right, main room) and the smart one (top; title and
  // farm). HideBanner hides both. Views are created once and shown again later.
  void ShowBanner();
  void ShowSmartBanner();
  void HideBanner();
  // The interstitial; when it closes, SE_coin and the scene's interstitial bonus (the
  // main room: 5 white hearts from the nimlet).
  void ShowInters();
  // A rewarded advertisement paying rewardType.
  void ShowVideo();
  // rewardType = type, then ShowVideo.
  void ShowRewardVideo(RewardType type);

  // The present cool-down: level 3 or more, and no "LAST_MOVIE_TIME_FOR_PRESENT" or one
  // 300 s or more ago (UTC ticks as decimal text).
  static bool IsPassedTimeToGetPresent();
  // Refreshes the advertisement buttons of the current scene ("Main": the achievement
  // hints, "Farm": the farm's button) through the hook that scene set.
  void UpdateAllVideoBtnState();

  // Timed payments, started by AdNetwork.
  platform::Task GetRewardCoroutine();
  platform::Task GetIntersRewardCoroutine();
  // The payment itself: calls the entry of rewardType (logs and pays nothing without one).
  void PayReward();

  // ---- the reward table ----
  void SetRewardHandler(RewardType type, std::function<void()> pay);
  void SetRewardHandler(RewardType type, const platform::GameObject& owner, std::function<void()> pay);
  void ClearRewardHandler(RewardType type);
  bool HasRewardHandler(RewardType type) const;

  // The current scene's advertisement-button refresh (UIManager.CheckAchievementVideoState
  // in "Main", FarmScript.CheckFlowerVideoState in "Farm"); scene-scoped like the rewards.
  void SetVideoButtonRefresh(const platform::GameObject& owner, std::function<void()> refresh);
  // What the current scene gives when an interstitial closes; scene-scoped like the
  // rewards. Without one the interstitial pays only its sound.
  void SetIntersBonusHandler(const platform::GameObject& owner, std::function<void()> bonus);

  AdNetwork* network() const;

  // Seconds between the close and the payment, and before the interstitial bonus.
  static constexpr double kRewardDelay = 0.5;
  static constexpr double kIntersBonusDelay = 0.2;
  // Present cool-down in UTC ticks: paid again once more than this has passed.
  static constexpr int64_t kPresentCoolDownTicks = 2'999'999'999;

 private:
  struct Entry {
    SceneHook<void()> hook;
    int sceneId = -1;  // unowned entries: the scene they were registered in
  };
  bool EntryLive(const Entry& e) const;
  platform::Task SceneBanner(std::string scene);

  bool primary_ = false;
  int loadedListener_ = -1;
  platform::ObjectHandle overlay_;
  std::array<Entry, kRewardTypeCount> rewards_{};
  Entry refresh_;
  Entry intersBonus_;
};

// Wraps the advertising service: initialisation, loading and showing, its events.
class AdNetwork : public platform::Component {
 public:
  // Unit identifiers per kind and platform; the game uses the Android ones.
  std::string BUNNER_ID_IOS = "nimlet-ios-banner";
  std::string BUNNER_ID_ANDROID = "nimlet-android-banner";
  std::string SMART_BUNNER_ID_IOS = "nimlet-ios-smart-banner";
  std::string SMART_BUNNER_ID_ANDROID = "nimlet-android-smart-banner";
  std::string INTERS_ID_IOS = "nimlet-ios-interstitial";
  std::string INTERS_ID_ANDROID = "nimlet-android-interstitial";
  std::string REWARD_VIDEO_ID_IOS = "nimlet-ios-rewarded";
  std::string REWARD_VIDEO_ID_ANDROID = "nimlet-android-rewarded";

  // The service reported the reward of the advertisement being shown as earned.
  bool isCompletedVideo = false;
  // What the service holds for us (absent until created or loaded).
  bool bannerView = false;
  bool smartBannerView = false;
  bool interstitialAd = false;
  bool rewardedAd = false;

  void Start() override;
  void OnDestroy() override;

  void Init();
  void RequestBanner();
  void RequestSmartBanner();
  void HideBanner();
  void HideSmartBanner();
  void LoadInterstitialAd();
  void ShowInterstitial();
  void LoadRewardedAd();
  void ShowRewardedAd();

  // Every service event comes here (main thread).
  void OnAdEvent(const platform::AdEvent& e);

  // The unit used for a kind: the Android one, or the service's test unit in test mode.
  std::string UnitFor(platform::AdFormat format) const;

 private:
  void OnInterstitialEvent(const platform::AdEvent& e);
  void OnRewardedEvent(const platform::AdEvent& e);
  bool initialized_ = false;
};

// Registers AdManager (with AdNetwork and the overlay) as a long-lived manager of every
// scene start, and the script command "ads video [TYPE] | inters | banner |
// smart-banner | hide". Idempotent.
void InstallAdManager();

}  // namespace nimlet
