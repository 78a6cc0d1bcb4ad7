// HideAndSeekGame: six nimlets (the player's, or the god while it sleeps or is a baby,
// and the five rangers) hide at six different spots of the play room; the player looks
// around with the room camera, taps a hider once to lock on it and again to catch it.
// Catches pay 50 (the player's nimlet) or 10 (a ranger) as flying coins; the compass
// points at the last hider still hidden for 10 of them. Time attack (100 s, the seconds
// left are a bonus) or endless. It ends by the clock or with the last removal, then the
// play room's result screen pays it.
//
// Contract: added to the main camera by its minigame factory (RegisterHideAndSeekGame);
// it builds its own panel under the room's canvas the first time it starts. Hiders are
// named after their kind ("MofuRangerRed" ...), the marks "nimletMark0".."nimletMark5",
// the compass button "btnCompass". Scripts: `ui SelectMode 1|2`, `ui UseCompass`.
// Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/hide_and_seek_rules.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "scenes/playroom/minigame.h"

namespace nimlet {

class RoomScript;

class HideAndSeekGame : public platform::Component, public Minigame {
 public:
  int getCoin = 0;
  int timeBonus = 0;
  int nimletCount = 0;
  float scale = 0.5f;
  float countDownTimer = 0;
  bool isPlayingGame = false;
  int gameMode = 0;  // 0 none, 1 time attack, 2 endless
  std::array<platform::ObjectHandle, kHiderCount> nimletMark, nimlets;
  std::array<int, kHiderCount> hidePosNo{};
  platform::ObjectHandle btnCompass, btnPauseGame, ModeSelectPanel, compass;
  platform::Ref<platform::ui::Text> countDownText, getCoinText, nimletCountText;

  void Awake() override;
  void Update() override;

  // ---- Minigame ----
  void StartGame() override;
  bool IsPlaying() const override { return isPlayingGame; }
  bool IsPaused() const override { return paused_; }
  void PauseGame() override { paused_ = true; }
  void ResumeGame() override { paused_ = false; }
  bool UsesRoomCamera() const override { return true; }
  int CollectedCoins() const override { return getCoin; }
  void ClearCollectedCoins() override { getCoin = 0; }

  // ---- operations ----
  void SelectMode(int modeNo);
  void UseCompass();
  void UpdateCoinCount();
  void UpdateNimletCount();
  // The room camera's tap on a hider: the first locks on it, the second catches it.
  void TapHider(platform::GameObject& hider);
  void FinishGame();

 private:
  void BuildPanel(RoomScript& room);
  void Catch(platform::GameObject& hider);
  platform::Task DisapperHideNimlet(platform::ObjectHandle hider);
  void CalcCoin();
  platform::GameObject* NimletBox() const;
  std::vector<platform::ObjectHandle> caught_;  // caught, waiting to vanish
  bool paused_ = false;
  bool built_ = false;
};

// Makes hide-and-seek game 2 of the play room.
void RegisterHideAndSeekGame();

}  // namespace nimlet
