// Scene flow and the system services every scene shares.
#include "services/system_manager.h"

#include <algorithm>
#include <map>

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/prefs_store.h"
#include "platform/services/vibration.h"
#include "services/asset_bundle_manager.h"
#include "services/localization_language.h"
#include "services/sound_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::PrefsStore;
using platform::SceneManager;

namespace {

// Carries one scene from its opening to its replacement. Awake finds the cover and clears it;
// ChangeScean checks a request, lets the scene clean up, closes the cover and starts the delayed
// load, after which the next scene's manager opens the cover again. The flag changing_ joins the
// parts: once set, it blocks both further changes and the back key. Back and leave handlers sit in
// static lists that outlast each manager, so every use first filters them by whether their owner
// is alive. The interface fades and the panel pop work only on what they are given.
constexpr double kLoadWait = 0.6;      // seconds from the start of a change to the load
constexpr float kCoverFade = 0.5f;     // seconds of the cover's fade
constexpr float kCoverDelay = 0.1f;    // seconds before a new scene's cover starts to clear
constexpr int kBackTutorialStage = 4;  // the back key does nothing below this stage

// The owner is never called; its handle only tells whether the handler still counts.
struct OwnedBackHandler {
  platform::ObjectHandle owner;
  int order = 0;
  uint64_t sequence = 0;  // keeps registration order among equal orders
  BackHandler handler;
};
struct OwnedLeaveHandler {
  platform::ObjectHandle owner;
  std::function<void()> handler;
};

// Keyed by scene name and built at first use. Entries of a scene that has gone stay until the next
// registration or back press for that name removes them.
std::map<std::string, std::vector<OwnedBackHandler>>& BackHandlers() {
  static std::map<std::string, std::vector<OwnedBackHandler>> handlers;
  return handlers;
}
std::map<std::string, std::vector<OwnedLeaveHandler>>& LeaveHandlers() {
  static std::map<std::string, std::vector<OwnedLeaveHandler>> handlers;
  return handlers;
}

// An object already marked for destruction can still be reached through its handle, but counts as
// dead here so that its handlers no longer run.
bool Alive(const platform::ObjectHandle& owner) {
  GameObject* o = owner.Get();
  return o && !o->destroyPending();
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

void PlayRefusal() {
  if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->PlaySE(SoundManager::SE_duck[0]);
}

}  // namespace

// Reads the store on every call, so a stage saved during the scene counts at the next back press
// or scene change.
int TutorialStage() { return PrefsStore::GetInt(DataManager::COMPLETE_TUTORIAL_NUMBER); }

// Asks only for an advertising service that already exists, so hiding never creates one.
void HideBanner() {
  // Until the advertising module owns the banners, hide both kinds the game shows.
  if (platform::AdService* ads = platform::AdsIfCreated()) {
    ads->HideBanner(platform::AdFormat::Banner);
    ads->HideBanner(platform::AdFormat::SmartBanner);
  }
}

// ---- lifecycle -------------------------------------------------------------------------

void SystemManager::Awake() {
  // The search must include inactive objects because HiddenTransitionPnael switches the cover off.
  // A Transition assigned beforehand is kept.
  if (GameObject* cover = GameObject::FindIncludingInactive("Transition"); cover && !Transition) {
    Transition = platform::Ref<platform::ui::Image>(cover->GetComponent<platform::ui::Image>());
  }
  // Climbs from the image itself through its parents to the nearest CanvasGroup. If the root is
  // passed without finding one, _CanvasGroup stays empty and SetAlpha works on the image's own
  // opacity.
  if (platform::ui::Image* image = Transition.Get()) {
    GameObject* group = &image->gameObject();
    while (group && !group->GetComponent<platform::ui::CanvasGroup>())
      group = group->transform().parent() ? &group->transform().parent()->gameObject() : nullptr;
    if (group) _CanvasGroup = platform::Ref<platform::ui::CanvasGroup>(group->GetComponent<platform::ui::CanvasGroup>());
  }
  const std::string& scene = SceneManager::ActiveSceneName();
  if (scene == "Title") {
    SetAlpha(0);
    HiddenTransitionPnael();
  } else {
    // Uses the active scene's own name, so the cover opens in the colour the previous manager
    // closed it with.
    FadeTransiton(true, scene);
  }
}

void SystemManager::Start() {
  ApplyFrameRate(PrefsStore::GetInt(DataManager::SETTING_BATTERY_SAVING_MODE) != 0);
}

void SystemManager::ApplyFrameRate(bool batterySaving) {
  platform::Time::SetTargetFrameRate(TargetFrameRateFor(SceneManager::ActiveSceneName(), batterySaving));
  // Physics steps at a fixed rate whatever the frame rate: at 60 steps a second a
  // furnished room would keep two thirds of its cost at 30 frames. Battery saving steps
  // it at 30 too.
  platform::Time::SetFixedDeltaTime(batterySaving ? 1.0f / 30 : 1.0f / 60);
}

void SystemManager::Update() {
  // Escape counts on release (as a phone's back key). The held left arrow counts once
  // per press: acting every frame it is held would close one panel after another and
  // then ask to quit.
  if (platform::Input::GetKeyUp("escape") || platform::Input::GetKeyDown("left")) OnBackKey();
}

int SystemManager::TargetFrameRateFor(const std::string& sceneName, bool batterySaving) {
  if (batterySaving) return 30;
  return IsOneOf(sceneName, {"Room", "Title", "Main"}) ? 60 : 30;
}

// ---- scene change ------------------------------------------------------------------------

bool SystemManager::IsRefused(const std::string& active, const std::string& next) const {
  const int stage = TutorialStage();
  if (stage <= 1 && next == "Farm") return true;
  if (DataManager* data = DataManager::InstanceIfAny()) {
    // The first nimlet at age 0 may not go from "Main" or "Farm" to "Room" or "Shop"; at age 1, or
    // from generation 2, the same move passes. Without a DataManager this rule is skipped.
    const bool firstBaby = data->nowNimletGeneration == 1 && data->myNimletAge == 0;
    if (firstBaby && IsOneOf(active, {"Main", "Farm"}) && IsOneOf(next, {"Room", "Shop"})) return true;
  }
  return false;
}

// The checks all come before the first side effect, so a change that is turned down leaves the
// banner, the handlers and the cover as they were.
void SystemManager::ChangeScean(const std::string& nextScene) {
  std::string next = nextScene;
  if (changing_) {
    platform::Log("シーン遷移中のため " + next + " への遷移は無視しました");
    return;
  }
  if (!SceneManager::IsRegistered(next)) {
    platform::LogError("シーン " + next + " はありません");
    return;
  }
  const std::string active = SceneManager::ActiveSceneName();
  if (IsRefused(active, next)) {
    PlayRefusal();
    return;
  }
  if (IsOneOf(active, {"Title", "Main", "Room", "Farm"})) HideBanner();
  // Runs while the scene's objects still exist, since the load comes only after LoadNextLevel's
  // wait.
  CleanUpLeavingScene(active);

  // Nothing sets this back to false: the manager goes with its scene, and the next scene's manager
  // starts with its own flag.
  changing_ = true;
  FadeTransiton(false, next);

  if (DataManager* data = DataManager::InstanceIfAny()) {
    // The stored array wins over the one in memory, which is used only when the key is missing.
    std::vector<int32_t> food = platform::PrefsStore::HasKey(DataManager::ARRAY_FOOD_VALUE)
                                    ? PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_VALUE)
                                    : data->foodValue;
    // Forces exactly kFoodCount entries: a shorter array is padded with zeros and a longer one
    // cut, so each index below kFoodCount is valid in the next scene.
    food.resize(DataManager::kFoodCount, 0);
    data->foodValue = std::move(food);
  }
  platform::Assets::ClearCache();
  platform::Vibrate(VibrationMilliseconds(VibrateTypes::MediumImpact));

  // The detour needs stage 5 or higher. Excluding "Login" as the active scene lets the player move
  // on to "Main" even if isLoginBonus is still set, instead of loading "Login" again. The cover
  // has already been coloured for "Main" at this point.
  if (next == "Main" && active != "Login" && TutorialStage() > 4) {
    DataManager* data = DataManager::InstanceIfAny();
    if (data && data->isLoginBonus) next = "Login";
  }
  StartCoroutine(LoadNextLevel(next));
}

void SystemManager::CleanUpLeavingScene(const std::string& active) {
  // Each scene keeps what it must and drops its references in its own handlers (the
  // main room: the sleeping nimlet's place, the nimlets, the rebuilt furniture).
  auto& handlers = LeaveHandlers()[active];
  // The handlers run from this copy, because one that registers another for the same scene may
  // reallocate the stored list during the loop.
  std::vector<OwnedLeaveHandler> live;
  for (auto& h : handlers)
    if (Alive(h.owner)) live.push_back(h);
  handlers = live;
  for (auto& h : live) h.handler();
}

platform::Task SystemManager::LoadNextLevel(std::string sceneName) {
  // The closing cover takes 0.5 s without a delay, so 0.6 s leaves about 0.1 s fully covered
  // before the load.
  co_await platform::WaitRealtime(kLoadWait);
  SceneManager::LoadScene(sceneName);
}

// ---- cover -------------------------------------------------------------------------------

std::string SystemManager::CoverColorOf(const std::string& sceneName) {
  // "Login" has to share the colour of "Main", because ChangeScean picks the cover before it
  // decides on the login detour.
  if (IsOneOf(sceneName, {"Title", "Main", "Login"})) return "white";
  if (sceneName == "Room") return "red";
  if (sceneName == "Shop") return "blue";
  if (sceneName == "Farm") return "green";
  return "";
}

// With start true the cover goes from opaque to clear and is then switched off; with false it goes
// from clear to opaque and stays on until the scene is replaced.
void SystemManager::FadeTransiton(bool start, const std::string& sceneName) {
  platform::ui::Image* image = Transition.Get();
  if (!image) {
    platform::LogError("SystemManager: the cover \"Transition\" is missing");
    return;
  }
  // Without this component, or for a scene that has no colour, the image keeps the picture it
  // already has.
  if (auto* pictures = image->gameObject().GetComponent<TransitionControll>()) {
    const std::string color = CoverColorOf(sceneName);
    if (color == "white") image->sprite = pictures->white;
    else if (color == "red") image->sprite = pictures->red;
    else if (color == "blue") image->sprite = pictures->blue;
    else if (color == "green") image->sprite = pictures->green;
  }
  // The group may sit on a parent of the image, so both objects are switched on; an active image
  // under an inactive parent would not show.
  GameObject& cover = _CanvasGroup ? _CanvasGroup->gameObject() : image->gameObject();
  cover.SetActive(true);
  image->gameObject().SetActive(true);
  // Leaving during the opening fade would otherwise have two tweens writing one opacity, the older
  // heading for 0 and this one for 1, and the older one's completion would switch the cover off.
  if (coverTween_) platform::Tween::Stop(coverTween_);

  platform::TweenArgs args;
  args.time = kCoverFade;
  args.ignoreTimeScale = true;
  const float from = start ? 1.0f : 0.0f;
  const float to = start ? 0.0f : 1.0f;
  if (start) {
    args.delay = kCoverDelay;
    args.onComplete = [self = platform::Ref<SystemManager>(this)] {
      if (self) self->HiddenTransitionPnael();
    };
  }
  // Set at once, so that the opening delay is spent fully covered whatever opacity the cover had
  // before.
  SetAlpha(from);
  coverTween_ = platform::Tween::ValueTo(gameObject(), from, to, args,
                                         [self = platform::Ref<SystemManager>(this)](float a) {
                                           if (self) self->SetAlpha(a);
                                         });
}

void SystemManager::SetAlpha(float alpha) {
  // Only one of the two opacities is driven; with a group, the image keeps its own alpha.
  if (platform::ui::CanvasGroup* group = _CanvasGroup.Get()) group->alpha = alpha;
  else if (platform::ui::Image* image = Transition.Get()) image->color.a = alpha;
}

void SystemManager::HiddenTransitionPnael() {
  GameObject* cover = _CanvasGroup ? &_CanvasGroup->gameObject() : (Transition ? &Transition->gameObject() : nullptr);
  if (cover) cover->SetActive(false);
}

// ---- back key and quit ------------------------------------------------------------------

void SystemManager::AddBackHandler(const std::string& sceneName, const GameObject& owner, int order,
                                   BackHandler handler) {
  // One counter serves all scenes. Only the relative order within a list matters, so the gaps it
  // leaves in each are harmless.
  static uint64_t sequence = 0;
  auto& list = BackHandlers()[sceneName];
  // Dead entries are dropped at registration too, so entering a scene again and again does not
  // make its list grow without end.
  std::erase_if(list, [](const OwnedBackHandler& h) { return !Alive(h.owner); });
  list.push_back({owner.handle(), order, ++sequence, std::move(handler)});
  // Lower orders are asked first, and equal ones in order of registration: orders 10, 5, 10 end up
  // as 5, the first 10, the second 10.
  std::stable_sort(list.begin(), list.end(), [](const OwnedBackHandler& a, const OwnedBackHandler& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

void SystemManager::AddSceneLeaveHandler(const std::string& sceneName, const GameObject& owner,
                                         std::function<void()> handler) {
  auto& list = LeaveHandlers()[sceneName];
  std::erase_if(list, [](const OwnedLeaveHandler& h) { return !Alive(h.owner); });
  list.push_back({owner.handle(), std::move(handler)});
}

bool SystemManager::RunBackHandlers(const std::string& sceneName) {
  // find, unlike [], adds no empty list for a scene that never registered a handler.
  auto it = BackHandlers().find(sceneName);
  if (it == BackHandlers().end()) return false;
  std::erase_if(it->second, [](const OwnedBackHandler& h) { return !Alive(h.owner); });
  // A handler may register or drop others; walk a copy.
  const std::vector<OwnedBackHandler> handlers = it->second;
  // The owner is checked again because an earlier handler in this walk may have destroyed it. An
  // empty function is skipped, since calling it would throw. The first handler to return true ends
  // the walk, so one press closes one thing.
  for (const auto& h : handlers)
    if (Alive(h.owner) && h.handler && h.handler()) return true;
  return false;
}

void SystemManager::OnBackKey() {
  if (changing_) return;
  const std::string scene = SceneManager::ActiveSceneName();
  // Handled before the tutorial check, so the title screen can ask to quit at any stage.
  if (scene == "Title") {
    // A pop-up on the title (the language choice) closes before the quit question.
    if (!RunBackHandlers(scene)) QuitAppDialog();
    return;
  }
  if (!IsOneOf(scene, {"Main", "Room", "Farm", "Shop"})) return;  // "Login", start-up
  // At stage 3 the press is dropped before any handler is asked, so open panels stay open too; at
  // stage 4 it goes through.
  if (TutorialStage() < kBackTutorialStage) return;
  if (RunBackHandlers(scene)) return;
  if (scene == "Main") QuitAppDialog();
  else ChangeScean("Main");
}

void SystemManager::QuitAppDialog() {
  if (isExistAlert_) return;
  // Set before Show, so that an answer arriving during that call could clear it without being
  // overwritten afterwards.
  isExistAlert_ = true;
  platform::DialogSpec spec;
  spec.title = GameText("DIALOG_CONFIRM");
  spec.message = GameText("QUIT_MESSAGE");
  spec.yesText = GameText("QUIT_YES");
  spec.noText = GameText("DIALOG_CANCEL");
  const bool shown = platform::MessageDialog::Instance().Show(
      std::move(spec), [self = platform::Ref<SystemManager>(this)](bool yes) {
        // Only the flag needs the manager. If it has gone by the time of the answer, "yes" still
        // stops the music, saves and quits.
        if (SystemManager* s = self.Get()) s->isExistAlert_ = false;
        if (!yes) return;
        if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->StopBGM();
        // Has to come before QuitApp, so that settings changed in this session are written out
        // while the game is still running.
        PrefsStore::Save();
        platform::QuitApp();
      });
  // Another dialog is open (one at most): this press asks nothing.
  if (!shown) isExistAlert_ = false;
}

// ---- vibration ---------------------------------------------------------------------------

int SystemManager::VibrationMilliseconds(VibrateTypes type) {
  switch (type) {
    case VibrateTypes::LightImpact: return 1;
    case VibrateTypes::MediumImpact: return 6;
    case VibrateTypes::HeavyImpact: return 12;
    case VibrateTypes::Success: return 20;
    case VibrateTypes::Warning: return 40;
    case VibrateTypes::Failure: return 60;
  }
  // Reached only by a value cast from outside the enumeration, which Vibrate then ignores.
  return 0;
}

void SystemManager::Vibrate(VibrateTypes type) {
  const int ms = VibrationMilliseconds(type);
  if (ms > 0) platform::Vibrate(ms);
}

// ---- interface helpers -------------------------------------------------------------------

namespace {
// A time of 0 or less counts as finished at once, which also avoids dividing by zero. For a 0.5 s
// fade, t = 0.125 gives 0.25.
float Progress(float t, float fadeTime) { return fadeTime > 0 ? std::clamp(t / fadeTime, 0.0f, 1.0f) : 1.0f; }
}  // namespace

platform::Task SystemManager::FadeImage(platform::Ref<platform::ui::Image> image, float fadeTime, float waitTime,
                                        bool display) {
  if (waitTime > 0) co_await platform::Wait(waitTime);
  // The image is held weakly and may be destroyed during any wait, so it is tested again after
  // each one before use.
  if (!image) co_return;
  image->gameObject().SetActive(true);
  for (float t = 0; t <= fadeTime; t += platform::Time::deltaTime()) {
    if (!image) co_return;
    const float c = Progress(t, fadeTime);
    image->color.a = display ? c : 1 - c;
    co_await platform::NextFrame();
  }
  if (!image) co_return;
  // Also done when hiding: the object is switched off in the same step, so the opaque image is not
  // seen, and the next plain SetActive(true) shows it in full.
  image->color.a = 1;
  if (!display) image->gameObject().SetActive(false);
}

platform::Task SystemManager::FadeCanvasGroup(platform::Ref<platform::ui::CanvasGroup> group, float fadeTime,
                                              float waitTime, bool display) {
  if (waitTime > 0) co_await platform::Wait(waitTime);
  if (!group) co_return;
  // With a fadeTime of 0 or more, the loop's first pass replaces this value before any frame is
  // awaited, so a fade-out starts at 1. The group's object is never switched on or off here; that
  // is left to the caller.
  group->alpha = 0;
  for (float t = 0; t <= fadeTime; t += platform::Time::deltaTime()) {
    if (!group) co_return;
    const float c = Progress(t, fadeTime);
    group->alpha = display ? c : 1 - c;
    co_await platform::NextFrame();
  }
  // Frame steps rarely land exactly on fadeTime, so the final opacity is written outright.
  if (group) group->alpha = display ? 1.0f : 0.0f;
}

platform::Task SystemManager::FadeBlack(platform::Ref<platform::ui::Image> image, float fadeTime, float clearValue,
                                        bool display) {
  if (!image) co_return;
  image->gameObject().SetActive(true);
  for (float t = 0; t <= fadeTime; t += platform::Time::deltaTime()) {
    if (!image) co_return;
    const float c = Progress(t, fadeTime);
    // Replaces the whole colour, so any tint the image had is lost. With clearValue 0.6, the
    // halfway point is 0.3 in both directions.
    image->color = glm::vec4(0, 0, 0, display ? c * clearValue : clearValue * (1 - c));
    co_await platform::NextFrame();
  }
  if (!image) co_return;
  if (display) {
    image->color = glm::vec4(0, 0, 0, clearValue);
  } else {
    // Switched off before the reset to opaque, so the black image is not left showing over the
    // screen.
    image->gameObject().SetActive(false);
    image->color = glm::vec4(0, 0, 0, 1);
  }
}

namespace {
// The panel's own scale, taken at its first pop, so a pop cut short by closing never
// becomes the panel's size.
class PanelPopBase : public platform::Component {
 public:
  glm::vec3 base{1};
};
}  // namespace

void SystemManager::PopUpPanel(GameObject& panel, bool open) {
  PanelPopBase* pop = panel.GetComponent<PanelPopBase>();
  if (!open) {
    if (pop) {
      // The tween is stopped before the scale is put back; one still running would go on writing
      // its own values over it.
      platform::Tween::Stop(panel);
      panel.transform().SetLocalScale(pop->base);
    }
    panel.SetActive(false);
    return;
  }
  // Without this, opening a panel that is already open would make it shrink and pop again.
  if (panel.activeSelf()) return;  // already open
  if (!pop) {
    pop = &panel.AddComponent<PanelPopBase>();
    pop->base = panel.transform().localScale();
  }
  panel.SetActive(true);
  // Relative to the panel's own size: a base scale of 1.5 starts at 1.2 and grows back to 1.5.
  panel.transform().SetLocalScale(pop->base * 0.8f);
  platform::TweenArgs args = platform::TweenArgs::Vec(pop->base);
  args.time = 0.25f;
  args.easeType = "easeOutBack";
  // Lets a panel finish opening while game time is stopped, for example on a pause screen.
  args.ignoreTimeScale = true;
  platform::Tween::ScaleTo(panel, args);
}

void SystemManager::ChangeActive(GameObject& object) { object.SetActive(!object.activeSelf()); }

bool SystemManager::IsHitUI() { return platform::ui::EventSystem::IsPointerOverUI(); }

// ---- language ----------------------------------------------------------------------------

std::string SystemManager::StringTranslationText(std::string_view jp, std::string_view en, std::string_view tw,
                                                 std::string_view cn) {
  // The namespace must be written out: inside this method the bare name means the member itself,
  // which would call itself without end.
  return nimlet::StringTranslationText(jp, en, tw, cn);
}

void SystemManager::ChangeLanguage(const std::string& lang) {
  // Changing to the scene already active reloads it. The request passes through the usual checks,
  // so it is ignored if a change is already under way, and the weak reference covers a manager
  // that has gone before the callback runs.
  nimlet::ChangeLanguage(lang, [self = platform::Ref<SystemManager>(this)] {
    if (self) self->ChangeScean(SceneManager::ActiveSceneName());
  });
}

}  // namespace nimlet
