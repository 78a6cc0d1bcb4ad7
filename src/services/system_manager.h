// SystemManager: the one way of changing scene (tutorial refusals, clean-up of the
// scene being left, coloured cover fade, login-bonus detour), the back key of each
// scene, the quit confirmation, the frame-rate target, vibration, and the fade and
// pop-up helpers the interface uses everywhere.
//
// Contract:
// - One per game scene (BuildSceneCommon makes it); lives and dies with the scene.
// - ChangeScean(next) is the only way from scene to scene. A refused change plays the
//   refusal sound (SE_duck0) and does nothing else; an unknown scene name is logged and
//   ignored. Once a change is under way, further calls in the same scene are ignored:
//   the cover is already closing and the load cannot be cancelled. The 0.6 s wait and
//   the 0.5 s cover fades run on unscaled time, so a paused game can still leave.
// - The back key is Escape (on release) or the left-arrow key (on press). Panels of
//   later modules take part through AddBackHandler: each handler closes what it owns and
//   returns true, or returns false when it had nothing open. Handlers are asked in
//   BackOrder order; when none handled it, the scene's last resort applies (quit
//   confirmation in "Main", back to "Main" in "Room", "Farm", "Shop").
// - AddSceneLeaveHandler: called by ChangeScean in the scene being left, right after the
//   built-in clean-up (drop references to scene objects there).
// - The quit confirmation is one platform::MessageDialog (native when windowed, in-game
//   when scripted); at most one is open. "Exit" stops the music, flushes the store and
//   quits (platform::QuitApp).
// - The static fades are timed sequences: start them on a component that lives at least
//   as long as the element (StartCoroutine). They hold weak references, so an element
//   destroyed mid-fade simply ends the fade.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "services/orders.h"

namespace nimlet {

enum class VibrateTypes {
  LightImpact = 0,
  MediumImpact = 1,
  HeavyImpact = 2,
  Success = 3,
  Warning = 4,
  Failure = 5,
};

// The four cover pictures, one per scene colour.
class TransitionControll : public platform::Component {
 public:
  platform::ui::SpritePtr white, red, blue, green;
};


// Returns true when it closed something (the back press is used up).
using BackHandler = std::function<bool()>;

class SystemManager : public platform::SingletonComponent<SystemManager> {
 public:
  // The full-screen cover: an image inside an opacity group.
  platform::Ref<platform::ui::Image> Transition;

  // True while the quit confirmation is on screen.
  bool isExistAlert() const { return isExistAlert_; }

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- scene flow ----
  void ChangeScean(const std::string& next);
  // True from the moment a change started until the scene goes.
  bool isChangingScene() const { return changing_; }

  // ---- back key and quit ----
  // The back key's action for the active scene, as one press.
  void OnBackKey();
  void QuitAppDialog();
  // Handlers live while owner does (normally an object of the scene).
  static void AddBackHandler(const std::string& sceneName, const platform::GameObject& owner, int order,
                             BackHandler handler);
  static void AddSceneLeaveHandler(const std::string& sceneName, const platform::GameObject& owner,
                                   std::function<void()> handler);

  // ---- frame rate ----
  // 30 with battery saving; otherwise 60 in "Room", "Title" and "Main", 30 elsewhere.
  static int TargetFrameRateFor(const std::string& sceneName, bool batterySaving);
  // Sets the frame-rate target of the active scene and the physics step: 1/30 s with
  // battery saving, else 1/60 s.
  static void ApplyFrameRate(bool batterySaving);

  // ---- vibration ----
  // Milliseconds of a vibration type; 0 for a value outside the table.
  static int VibrationMilliseconds(VibrateTypes type);
  // Vibrates for the type's length; values outside 0 .. 5 do nothing.
  static void Vibrate(VibrateTypes type);

  // ---- interface helpers ----
  // Waits waitTime, shows the image and fades its opacity in (display) or out over
  // fadeTime, keeping its colour; a hidden image ends switched off at opacity 1.
  static platform::Task FadeImage(platform::Ref<platform::ui::Image> image, float fadeTime, float waitTime,
                                  bool display);
  // Waits waitTime, then fades the group's opacity from 0 in, or from 1 out.
  static platform::Task FadeCanvasGroup(platform::Ref<platform::ui::CanvasGroup> group, float fadeTime,
                                        float waitTime, bool display);
  // Shows the image as black and fades it to clearValue opacity (display) or from it to
  // nothing; a hidden one ends switched off and reset to opaque black.
  static platform::Task FadeBlack(platform::Ref<platform::ui::Image> image, float fadeTime, float clearValue,
                                  bool display);
  // Opens a panel with a short pop (scale from 0.8 with an overshoot) or closes it.
  static void PopUpPanel(platform::GameObject& panel, bool open);
  // Toggles the object's visibility.
  static void ChangeActive(platform::GameObject& object);
  // True when the pointer is over any element of the interface.
  static bool IsHitUI();

  // ---- language (the localization rule) ----
  static std::string StringTranslationText(std::string_view jp, std::string_view en, std::string_view tw,
                                           std::string_view cn);
  // Stores the language and, when it changed, reloads the active scene through ChangeScean.
  void ChangeLanguage(const std::string& lang);

  // Cover colour of a scene: "white", "red", "blue", "green", or empty for none.
  static std::string CoverColorOf(const std::string& sceneName);

 private:
  void FadeTransiton(bool start, const std::string& sceneName);
  void SetAlpha(float alpha);
  void HiddenTransitionPnael();
  platform::Task LoadNextLevel(std::string sceneName);
  bool IsRefused(const std::string& active, const std::string& next) const;
  void CleanUpLeavingScene(const std::string& active);
  bool RunBackHandlers(const std::string& sceneName);

  platform::Ref<platform::ui::CanvasGroup> _CanvasGroup;
  bool isExistAlert_ = false;
  bool changing_ = false;
  platform::TweenId coverTween_ = 0;
};

// Hides the banner advertisement. The advertising module will take this over; until
// then it talks to the platform's banner service directly.
void HideBanner();

// Tutorial stage from the store, "COMPLETE_TUTORIAL_NUMBER".
int TutorialStage();

}  // namespace nimlet
