// AdManager: the kept manager, the reward table and its timed payments, the present
// cool-down, banners and the button refresh.
#include "online/ad_manager.h"

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "online/ad_overlay.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"
#include "services/sound_manager.h"

namespace nimlet {

using platform::GameObject;

// Keeps one AdManager alive across scenes and pays out after an advertisement. Show requests pass
// to the AdNetwork component on the same object; the payment coroutines later wait briefly and
// call a hook that game code registered beforehand. Reward, button-refresh and bonus hooks share
// one Entry form, and EntryLive decides at the moment of the call whether a hook may still run. A
// payer must therefore be registered, and still be live, when the payment falls due.
const char* ToString(RewardType type) {
  switch (type) {
    case RewardType::RewardType_Present: return "RewardType_Present";
    case RewardType::RewardType_Flower: return "RewardType_Flower";
    case RewardType::RewardType_NimletHint: return "RewardType_NimletHint";
    case RewardType::RewardType_AchivementHint: return "RewardType_AchivementHint";
    case RewardType::RewardType_GameTicket: return "RewardType_GameTicket";
  }
  // Reached by a value outside the enumerators. With no default case, compilers can warn when a
  // new type is left out above.
  return "RewardType(?)";
}

namespace {

int Index(RewardType type) { return static_cast<int>(type); }
// Must pass before rewards_ is indexed: the enum can hold any int32_t, so a cast can produce -1 or
// 5.
bool Valid(RewardType type) { return Index(type) >= 0 && Index(type) < kRewardTypeCount; }

}  // namespace

// ---- lifecycle ----

void AdManager::Awake() {
  // A copy made by Instantiate carries the fields over; it is never the kept one.
  primary_ = false;
  // A copied id would name the original's listener, which this copy must not remove.
  loadedListener_ = -1;
  if (created) {
    GameObject::Destroy(gameObject());
    platform::Log("<color=yellow>AdManagerのAwake(前シーンからのデータ保持)</color>");
    return;
  }
  created = true;
  primary_ = true;
  // Detached first, so that the kept object does not hang under a parent that goes away with its
  // scene.
  if (transform().parent()) transform().SetParent(nullptr);
  GameObject::DontDestroyOnLoad(gameObject());
  platform::Log("<color=orange>AdManagerのAwake(初回、データを取得)</color>");
  // Only the kept copy gets this far, so there is one overlay and one listener; OnDestroy removes
  // both.
  overlay_ = CreateAdOverlay().handle();
  // The scenes that show a banner from their start. A frame later, so that a scene's
  // own start-up (which may hide banners) comes first.
  loadedListener_ = platform::SceneManager::AddLoadedListener([this](const std::string& scene) {
    if (scene == "Title" || scene == "Main") StartCoroutine(SceneBanner(scene));
  });
}

platform::Task AdManager::SceneBanner(std::string scene) {
  co_await platform::NextFrame();
  // The scene may have changed during the frame just waited; its banner is then no longer wanted.
  if (platform::SceneManager::ActiveSceneName() != scene) co_return;
  if (scene == "Title") ShowSmartBanner();
  // The main room shows it once the tutorial is past stage 3.
  if (scene == "Main" && platform::PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER) > 3) ShowBanner();
}

void AdManager::OnDestroy() {
  // A rejected copy must not clear created while the kept one lives, or the next copy would become
  // a second primary.
  if (!primary_) return;
  // The listener captures this, so it must not outlive the manager.
  if (loadedListener_ >= 0) platform::SceneManager::RemoveListener(loadedListener_);
  loadedListener_ = -1;
  if (GameObject* o = overlay_.Get()) GameObject::Destroy(*o);
  overlay_ = {};
  created = false;
  primary_ = false;
}

AdNetwork* AdManager::network() const { return gameObject().GetComponent<AdNetwork>(); }

// ---- banners and full-screen advertisements ----

namespace {
// Banners obey the debug option off Android; this build never runs on Android.
bool BannersSuppressed() { return AdManager::isNoBanner; }
}  // namespace

void AdManager::ShowBanner() {
  if (BannersSuppressed()) return;
  if (AdNetwork* net = network()) net->RequestBanner();
}

void AdManager::ShowSmartBanner() {
  if (BannersSuppressed()) return;
  if (AdNetwork* net = network()) net->RequestSmartBanner();
}

void AdManager::HideBanner() {
  if (BannersSuppressed()) return;
  if (AdNetwork* net = network()) {
    net->HideBanner();
    net->HideSmartBanner();
  }
}

void AdManager::ShowInters() {
  if (AdNetwork* net = network()) net->ShowInterstitial();
}

void AdManager::ShowVideo() {
  if (AdNetwork* net = network()) net->ShowRewardedAd();
}

void AdManager::ShowRewardVideo(RewardType type) {
  rewardType = type;
  ShowVideo();
}

// ---- cool-down and buttons ----

bool AdManager::IsPassedTimeToGetPresent() {
  DataManager* dm = DataManager::InstanceIfAny();
  // Falls back to the stored level, so the check also works in a scene without a DataManager.
  const int level = dm ? dm->myLevel : platform::PrefsStore::GetInt(DataManager::MY_LEVEL);
  if (level < 3) return false;
  if (!platform::PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_PRESENT)) return true;
  const int64_t last = PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_PRESENT);
  // The comparison is strict: 2,999,999,999 ticks is still too early, 3,000,000,000 passes. A
  // clock set back makes the difference negative, which also gives false.
  return platform::WallClock::UtcTicks() - last > kPresentCoolDownTicks;
}

void AdManager::UpdateAllVideoBtnState() {
  const std::string& scene = platform::SceneManager::ActiveSceneName();
  if (scene != "Main" && scene != "Farm") return;
  if (EntryLive(refresh_)) refresh_.hook();
}

void AdManager::SetVideoButtonRefresh(const GameObject& owner, std::function<void()> refresh) {
  refresh_.hook.Set(owner, std::move(refresh));
  // -1 switches off the scene test in EntryLive, leaving the owner's lifetime as the limit.
  refresh_.sceneId = -1;
}

void AdManager::SetIntersBonusHandler(const GameObject& owner, std::function<void()> bonus) {
  intersBonus_.hook.Set(owner, std::move(bonus));
  intersBonus_.sceneId = -1;
}

// ---- payments ----

platform::Task AdManager::GetRewardCoroutine() {
  co_await platform::Wait(kRewardDelay);
  PayReward();
}

void AdManager::PayReward() {
  // The type is read now, not when the advertisement was shown.
  const RewardType type = rewardType;
  if (!Valid(type)) {
    platform::LogError("リワード広告の報酬タイプが不正です: " + std::to_string(Index(type)));
    return;
  }
  Entry& entry = rewards_[Index(type)];
  // Tested only now because the payer may have gone, or the scene changed, during the delay before
  // payment.
  if (!EntryLive(entry)) {
    platform::LogError(std::string("リワード広告の報酬 ") + ToString(type) +
                       " has no paying operation in this scene; nothing paid");
    return;
  }
  platform::Log(std::string("リワード広告の報酬を付与: ") + ToString(type));
  entry.hook();
}

platform::Task AdManager::GetIntersRewardCoroutine() {
  co_await platform::Wait(kIntersBonusDelay);
  if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->PlaySE(SoundManager::SE_coin);
  if (!EntryLive(intersBonus_)) {
    platform::Log("インタースティシャル広告のボーナス: this scene gives nothing more");
    co_return;
  }
  intersBonus_.hook();
}

// ---- the reward table ----

bool AdManager::EntryLive(const Entry& e) const {
  if (!e.hook.live()) return false;
  // Owned entries carry -1 and pass on the hook alone. An unowned entry registered in scene 4 is
  // dead once scene 5 is active.
  return e.sceneId < 0 || e.sceneId == platform::SceneManager::ActiveSceneId();
}

void AdManager::SetRewardHandler(RewardType type, std::function<void()> pay) {
  if (!Valid(type)) {
    platform::LogError("SetRewardHandler: unknown reward type " + std::to_string(Index(type)));
    return;
  }
  Entry& e = rewards_[Index(type)];
  e.hook.SetUnowned(std::move(pay));
  // With no owner to end the entry, the active scene's id marks how long it counts.
  e.sceneId = platform::SceneManager::ActiveSceneId();
}

void AdManager::SetRewardHandler(RewardType type, const GameObject& owner, std::function<void()> pay) {
  if (!Valid(type)) {
    platform::LogError("SetRewardHandler: unknown reward type " + std::to_string(Index(type)));
    return;
  }
  Entry& e = rewards_[Index(type)];
  e.hook.Set(owner, std::move(pay));
  e.sceneId = -1;
}

void AdManager::ClearRewardHandler(RewardType type) {
  // A fresh Entry resets the hook and the scene id together. An unknown type is ignored without a
  // log line.
  if (Valid(type)) rewards_[Index(type)] = Entry{};
}

bool AdManager::HasRewardHandler(RewardType type) const { return Valid(type) && EntryLive(rewards_[Index(type)]); }

}  // namespace nimlet
