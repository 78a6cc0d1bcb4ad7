// Growth: the staging of the nimlet's growth in the main room. Each frame it runs the
// point gauge while the main menu is on screen; once the gauge is full it applies the
// level-up rule (core/growth_rules.h) after the scene's update, then opens the level-up
// panel with the god's gift and stages the evolution the rule chose (camera, sparkle,
// costume change, the god's words).
//
// Contract:
// - A scene SingletonComponent made by BuildLevelUpPanel (scenes/main/level_up_panel.h).
// - Needs DataManager and MainScript alive; UIManager, CameraManager, NimletManager,
//   SoundManager and TextManager are used when present and skipped when not.
// - GrowUpNext is a timed sequence owned by this component (seconds of scaled time); it
//   ends with the scene at the latest.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/growth_rules.h"
#include "core/localization.h"
#include "platform/core/coroutine.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "scenes/main/level_up_panel.h"

namespace nimlet {

class Growth : public platform::SingletonComponent<Growth> {
 public:
  // The level-up panel (BuildLevelUpPanel sets it).
  platform::ObjectHandle levelupPanel;
  // The review request of later generations at age 10 (UIManager::OpenRequestReviewPanel
  // (true); the menu installs it). Empty: no request.
  std::function<void()> openRequestReviewPanel;
  // Item slot of the last gift, -1 before the first.
  int lastGiftSlot = -1;
  // What the last level-up did.
  LevelUpResult lastLevelUp;
  // The sparkle of the last evolution (destroyed after a few seconds).
  platform::ObjectHandle sparkle;
  // True while GrowUpNext runs.
  bool isEvolving() const { return evolving_; }

  void Start() override;

  // The gauge climbs while the main menu is on screen.
  void Update() override;
  // A full gauge levels up after every update of the frame.
  void LateUpdate() override;

  // ---- the level-up ----
  // The level-up rule on the record (its random draws made here), then the panel.
  void LevelUp();
  // true: shows the panel with the last level-up's gift; false (the panel's button):
  // closes it and goes on with the evolution, or the music, the god's talks and the
  // review request.
  void OpenLevelUpPanel(bool open);
  // The evolution sequence (about 12.5 s).
  platform::Task GrowUpNext();
  // The nimlet's accessories off, then dressed as kind `name` (English name).
  void ChangeCostume(const std::string& name);

  // ---- texts (current language) ----
  static std::string AgeText(const std::string& nickname, int age);
  static std::string GiftText(const std::string& gift);
  static std::string NewGoodsText();
  static std::string StrangeText(const std::string& nickname);
  static std::string CongratulationText(const std::string& nickname, const std::string& kindName);

 private:
  void ExplainNextNimlet();
  void ShowMainMenu(bool show);
  void HideRoomForEvolution(bool hide);
  void PlaySparkle(platform::GameObject& nimlet);
  void CountCollectedKinds();

  bool evolving_ = false;
  std::vector<platform::ObjectHandle> hiddenForEvolution_;
};

}  // namespace nimlet
