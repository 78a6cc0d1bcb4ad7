// MainScript: the controller of the "Main" scene. This part holds the nimlet's needs:
// hunger and loneliness derived from their stored reference times, the moods they give,
// and the status box (gauges and texts) that shows them with rest, love and points.
//
// Contract:
// - Lives and dies with the main scene; needs DataManager alive (it reads rest, love,
//   points and the sleep flag there).
// - hungryTime and lonelyTime are whole seconds since "LAST_MEAL_TIME" and
//   "LAST_PETTING_TIME" (UTC ticks); every Save* call writes its reference at once.
// - The status fields hold what the status box shows; the interface binds its widgets to
//   them (fill amounts 0..1, texts as shown).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace nimlet {

// A text label of the status box.
struct StatusText {
  std::string text;
};

// An image of the status box with a fill amount 0..1.
struct StatusGauge {
  float fillAmount = 1;
};

class MainScript : public platform::SingletonComponent<MainScript> {
 public:
  // ---- constants ----
  static constexpr int maxHungryTime = 24000;   // seconds: starving, hunger level 10
  static constexpr int unHappyBorder = 43200;   // seconds without food: unhappy
  static constexpr int maxLonelyPoint = 20;
  static constexpr int maxFoodValue = 20;       // food pieces that may lie in the room
  static constexpr int minSleepTime = 21600;
  static constexpr int maxInteriorValue = 15;   // furniture slots of the room
  // Hunger a sleeping nimlet is held at (level 9), and where a new nimlet starts.
  static constexpr int kSleepHungryTime = 19200;

  // ---- needs ----
  int hungryTime = 0;    // seconds since the reference meal time
  int lonelyTime = 0;    // seconds since the reference petting time
  int lonelyPoint = 0;   // 0 .. 20, one per minute without petting
  int currentFoodValue = 0;

  // The nimlet of the current generation (built at scene start).
  platform::ObjectHandle myNimlet;

  // ---- status box ----
  StatusText myLevelText, pointText, maxPointText, hungryText, sleepText, nimletNameText, nimletAgeText;
  StatusGauge myPointSlot, hungrySlot, sleepSlot;

  // ---- component ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- needs operations ----
  // The needs part of the scene start: references created when missing (a new nimlet
  // starts at hunger level 9 and loneliness 20), then gauges, loneliness and status.
  void StartNeeds();
  void SaveHungryData();
  void UpdateHungrySlot();
  int CalcHungryCount() const;           // hunger level 0 .. 10
  bool CheckCanEat() const;              // level above 0
  int CalcReduceHungryTime() const;      // relief of one meal at the current level
  int CalcAddHungryTime() const;         // debug: one level hungrier
  // A meal's effect on the needs: when starving, love −10 and achievement 15; then one
  // level of relief, saved and shown.
  void ApplyMeal();
  void SaveLonelyData();
  void UpdateLonelyData();
  void UpdateSleepSlot();
  void UpdateInfo();
  void UpdateName();
  void SaveNimletData();
  void SaveMasterData();

  // ---- moods of the current nimlet ----
  bool IsUnHappy() const { return hungryTime >= unHappyBorder; }
  bool IsHungry() const { return hungryTime >= maxHungryTime; }
  bool IsSleepy() const;                          // rest at or below 0
  bool IsSad(bool asleep) const { return (IsHungry() || IsSleepy()) && !asleep; }

  // Hunger level of a time in seconds, and the gauge it gives.
  static int HungryLevel(int seconds);
  static float HungryFill(int level) { return static_cast<float>(10 - level) / 10.0f; }
  static std::string HungryPercentText(int level) { return std::to_string(100 - 10 * level) + "%"; }

 private:
  // The one-second step of the needs.
  void ActionPer1sec();

  int64_t lastMealTime = 0;     // UTC ticks
  int64_t lastPettingTime = 0;  // UTC ticks
  float timer = 0;
  int appEventsListener_ = -1;
};

}  // namespace nimlet
