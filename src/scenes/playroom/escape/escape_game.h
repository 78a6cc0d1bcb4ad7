// EscapeGame: the chase in the play room (game 1). The player's nimlet (or the god while
// it sleeps or is a baby) runs without stopping and turns toward the floor point the
// player taps; five rangers wander and chase it within 4 units, each with its danger mark
// over its head; 120 coins, 5 five-coin pieces and 8 drinks lie on the floor. Drinks and
// the dash (once per game) boost the runner, eating a visiting nimlet makes it grow for a
// while. A ranger's touch ends the game: the runner tumbles, the camera swings in front
// of it, and the play room's result screen pays the coins plus 30.
//
// Contract: added to the main camera by its minigame factory (RegisterEscapeGame); it
// builds its panel and templates the first time it starts and moves the camera itself
// (the room camera is off). Names: the runner is the kind's English name or "god"
// (field myNimlet), the rangers "MofuRangerRed" ... "MofuRangerPink", their marks
// "dangerMark1" .. "dangerMark5", coins "coin", drinks "drink", the steering marker
// "pointer", the buttons "btnDash" and "btnPauseGame". Scripts: `ui UseDashItem`.
// Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/escape_rules.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "scenes/playroom/minigame.h"

namespace nimlet {

class RoomScript;
class EscaperScript;

class EscapeGame : public platform::Component, public Minigame {
 public:
  static constexpr float speed_escaper = kEscaperSpeed;
  static constexpr float speed_hunter = kHunterSpeed;

  int getCoin = 0;
  int dashCount = 0;
  float scale = 0.5f;
  platform::ObjectHandle hunterModel, escaperModel, coin_model, coin5_model, drink_model;
  platform::ObjectHandle coinBox, pointer, myNimlet, btnDash, btnPauseGame, explainPanel;
  std::array<platform::ObjectHandle, kHunterCount> dangerMark, hunters;
  bool isPlayingGame = false;
  unsigned touchableLayer = 0;
  float camHeight = 0.5f;
  float camDist = 0.5f;
  unsigned camAvoidLayer = 0;
  glm::vec3 nextLoc{0};
  float pointerRange = 2.5f;
  platform::Ref<platform::ui::Text> bestCoinText, getCoinText;
  platform::Ref<platform::ui::CanvasGroup> explainGroup;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  // ---- Minigame ----
  void StartGame() override;
  bool IsPlaying() const override { return isPlayingGame; }
  bool IsPaused() const override { return paused_; }
  void PauseGame() override { paused_ = true; }
  void ResumeGame() override { paused_ = false; }
  bool UsesRoomCamera() const override { return false; }
  int CollectedCoins() const override { return getCoin; }
  void ClearCollectedCoins() override { getCoin = 0; }

  // ---- operations ----
  void FinishGame();
  void UseDashItem();
  void InitCoinCount();
  void UpdateCoinCount();
  platform::GameObject* CreateCoin();
  platform::GameObject* CreateCoin5();
  platform::GameObject* CreateDrink();
  // A coin's pay-out (CoinScript::AddCoin) counts here.
  void AddCollected(int coins);
  // A steering tap at a floor point: the runner's new target, cut to pointerRange.
  void SteerTo(const glm::vec3& floorPoint);
  // The runner's component, or null.
  EscaperScript* runner() const;
  // A random floor point within 6 × the body scale of the centre (local to coinBox).
  glm::vec3 RandomFloorPoint(float height) const;
  // The runner started: the panel with the dash and the pause button shows.
  void ShowPlayPanel();

 private:
  void BuildPanel(RoomScript& room);
  void BuildTemplates();
  // The sweat effect on the runner's body, shown while it is boosted.
  static platform::GameObject* MakeSweat(platform::GameObject& body);
  void ClearStage();
  platform::GameObject* CreatePickup(const platform::ObjectHandle& model, const std::string& name, glm::vec3 local);
  platform::Task ExplainSequence();
  void PlaceMarks();
  void MoveCameraAfterRunner(float dt);
  platform::ObjectHandle escapeUi_;  // the score, the best, the marks and the explanation
  double runStart_ = 0;  // when the runner set off, for the log
  bool paused_ = false;
  bool finished_ = false;
  bool built_ = false;
  bool enabledOnce_ = false;
};

// Makes the escape game game 1 of the play room.
void RegisterEscapeGame();

}  // namespace nimlet
