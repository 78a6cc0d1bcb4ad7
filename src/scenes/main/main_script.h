// MainScript: the controller of the "Main" scene. It holds the nimlet's needs (hunger
// and loneliness derived from their stored reference times, the moods they give, the
// status box that shows them with rest, love and points) and the scene start-up: the
// nimlet, furniture and papers, sleep, the camera intro, the greeting of the day, the
// visitor of an earlier generation, the light switch, hearts and the god.
//
// Contract:
// - Lives and dies with the main scene; needs DataManager alive (it reads rest, love,
//   points and the sleep flag there).
// - hungryTime and lonelyTime are whole seconds since "LAST_MEAL_TIME" and
//   "LAST_PETTING_TIME" (UTC ticks); every Save* call writes its reference at once.
// - The status fields hold what the status box shows; the interface binds its widgets to
//   them (fill amounts 0..1, texts as shown).
// - Object templates (nimletModel, godModel, Heart_prefab, HeartText_prefab) are
//   inactive objects of the scene; the scene builder sets them and the containers.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "pet/pet_room.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace platform {
struct Material;
class Texture;
}  // namespace platform

namespace nimlet {

// Who greets at scene start and with which message kind.
enum class StartMessage { None, Hungry, Weak, Sleepless, Morning, Night };

// A text label of the status box.
struct StatusText {
  std::string text;
};

// An image of the status box with a fill amount 0..1.
struct StatusGauge {
  float fillAmount = 1;
};

class MainScript : public platform::SingletonComponent<MainScript, PetRoom> {
 public:
  // ---- constants ----
  static constexpr int maxLonelyPoint = 20;
  static constexpr int maxFoodValue = 20;       // food pieces that may lie in the room
  static constexpr int minSleepTime = 21600;
  static constexpr int maxInteriorValue = 15;   // furniture slots of the room
  // Hunger a sleeping nimlet is held at (level 9), and where a new nimlet starts.
  static constexpr int kSleepHungryTime = 19200;

  // ---- needs ----
  int lonelyTime = 0;    // seconds since the reference petting time
  int lonelyPoint = 0;   // 0 .. 20, one per minute without petting
  int currentFoodValue = 0;

  // The nimlets (myNimlet, myPreviousNimlet), the furniture and the hunger are the
  // PetRoom's, which the nimlet's controllers read.
  platform::ObjectHandle god, god_wand;

  bool isCreateBubble = false;
  int presentNo = 0;
  int startFoodID = 0;

  // ---- templates and containers (set by the scene builder) ----
  platform::ObjectHandle nimletModel, godModel, Heart_prefab, HeartText_prefab, particle_twinkle;
  // The nimlet's size in this room for a growth scale: the room draws its model larger
  // than the model itself, and the growth as RoomDrawnScale, and every size change must
  // keep that.
  glm::vec3 RoomNimletScale(float growthScale) const;
  platform::ObjectHandle RoomBox, HeartBox, InteriorBox, FoodBox, bubbleBox;
  platform::ObjectHandle presentObj, newShopItem;
  std::shared_ptr<platform::Material> wallpaperMat, floorpaperMat;
  std::shared_ptr<platform::Texture> cardboardTex;
  std::map<std::string, int> DictSetInterior;  // pieces placed, by asset name
  platform::ObjectHandle interiorValueText;    // the placed-piece counter (a text)
  // Canvas units a new heart appears above the object it rises from.
  static constexpr float kHeartRaise = 40;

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
  int CalcReduceHungryTime() const;      // relief of one meal at the current level
  int CalcAddHungryTime() const;         // debug: one level hungrier
  // A meal's effect on the needs: when starving, love −10 and achievement 15; then one
  // level of relief, saved and shown.
  void ApplyMeal();
  void SaveLonelyData();
  void UpdateLonelyData();
  void UpdateSleepSlot();
  void UpdateInfo();
  // The point gauge and its text from the record's gauge.
  void ShowPointGauge();
  void UpdateName();
  void SaveNimletData();
  void SaveMasterData();

  // ---- scene start and room events (main_script_start.cpp) ----
  // The whole scene start, in order (Start calls it).
  void SceneStart();
  void UpdateSetInteriorValue(const std::string& assetName, bool add);
  // The saved wallpaper and floor on the room's materials (cardboard when none or
  // missing).
  void ApplyPapers();
  // The room box grows or shrinks to scale over 3 s (a room-size card was used): the
  // music pauses, the floor limits follow, the music comes back at the end.
  void ResizeRoom(float scale);
  // The light control of the main menu.
  void SwitchLight();
  void CancelLightOn();
  void CheckPresentBtnActive();
  // value hearts over the world position of pos, flying to the point gauge; a number
  // label in textColor when value >= 2.
  void CreateHeart(int value, const platform::GameObject& pos, glm::vec4 textColor) override;
  // ---- what the nimlet asks of the room (PetRoom) ----
  glm::vec2 FloorArea() const override;        // TouchManager's walkable area
  void EatFood(platform::GameObject& food) override;   // FoodInfo.AddPoint
  bool IsDrinkItem(platform::GameObject& item) override;  // ItemInfo.itemId 0 or 1
  void UseItem(platform::GameObject& item) override;   // ItemInfo.AddPoint
  void ShowFullStomachBonus() override;        // UIManager: BtnFullStomachBonus
  void FirstMealMenu() override;               // UIManager: hand, menu and drawer away
  void CreateGod();
  void ShowStartMessage(int hungry, int rest);
  void CreatePreviousNimlet();
  // Quitting: papers back to cardboard; a sleeping or baby nimlet's place stored.
  void OnQuit();
  // Leaving for another scene: a sleeping or baby nimlet's place stored, handles dropped.
  void OnLeaveScene();

  // ---- rules (pure) ----
  static StartMessage StartMessageFor(int hungry, int rest, int localHour, bool morningShown, bool nightShown);
  // Not sleepy: the light goes back on.
  static bool RefusesSleep(int rest, int localHour) { return rest >= 70 && localHour >= 7 && localHour <= 20; }
  // Scale of each heart of a gift of value.
  static float HeartScale(int value) { return value < 10 ? 1.5f : (value < 100 ? 1.0f : 0.5f); }

  // ---- moods of the current nimlet ----
  bool IsUnHappy() const { return hungryTime >= unHappyBorder; }
  bool IsHungry() const { return hungryTime >= maxHungryTime; }
  bool IsSleepy() const;                          // rest at or below 0
  bool IsSad(bool asleep) const { return (IsHungry() || IsSleepy()) && !asleep; }

  // The gauge a hunger level gives.
  static float HungryFill(int level) { return static_cast<float>(10 - level) / 10.0f; }
  static std::string HungryPercentText(int level) { return std::to_string(100 - 10 * level) + "%"; }

 private:
  // The one-second step of the needs.
  void ActionPer1sec();
  platform::Task TutorialPreparation();
  void ApplyWeather();
  void SetNimletSleep(bool asleep);

  int64_t lastMealTime = 0;     // UTC ticks
  int64_t lastPettingTime = 0;  // UTC ticks
  float timer = 0;
  int appEventsListener_ = -1;
};

}  // namespace nimlet
