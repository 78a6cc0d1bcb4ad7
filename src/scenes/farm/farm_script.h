// FarmScript: the farm's controller. It keeps the food each plot grows, opens the scene
// (the camera's move in, the music, the farm panel or the tutorial's god), refreshes the
// advertisement button once a second, and offers the two boosts that make every plot
// ripe at once: a growth regulator from the item stock, or a rewarded advertisement once
// every 900 seconds.
//
// Contract:
// - One per "Farm" scene; lives and dies with it. Awake reads (or chooses and stores)
//   "ARRAY_FOOD_ID" before any plot starts. Every handle may be empty: an operation
//   skips what it lacks.
// - Planting times live in DataManager.plantTime and "ARRAY_PLANT_TIME"; a change is
//   written through at once, so the main room's badge counts the same plots.
// - Start registers the flower reward with the advertising service, the button refresh,
//   the back key's place (the regulator dialog first) and the script operations
//   ("ui OpenFertilizerPanel 1|0", "ui UseFertilizerTicket", "ui ShowVideoFlower").
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace nimlet {

class FlowerScript;

class FarmScript : public platform::SingletonComponent<FarmScript> {
 public:
  // The opening move of the camera, local depth from and to, over a second.
  static constexpr float kCameraFrom = -18, kCameraTo = -13;
  // The god of the tutorial.
  static constexpr glm::vec3 kGodPosition{0, 0.5f, 0};
  static constexpr float kGodFloat = 0.3f;
  static constexpr int kWelcomeStory = 75;

  platform::ObjectHandle farmPanel;
  std::array<platform::ObjectHandle, 5> flower;
  platform::Ref<platform::Camera> UICamera;  // none: the canvas maps from the main camera
  platform::ObjectHandle Btn_Room, Btn_Shop;
  platform::ui::SpritePtr normal, snack_finish, vegetable_finish, sweets_finish;
  platform::ObjectHandle FertilizerPanel;
  platform::Ref<platform::ui::Text> fertilizerValueText_PopUp;
  platform::ObjectHandle fertilizerBtn, useBtn;
  platform::Ref<platform::ui::Button> videoBtn;
  platform::ObjectHandle videoTimeCover;
  platform::Ref<platform::ui::Text> videoTimerText;
  platform::ObjectHandle flowerBox;
  std::vector<int32_t> foodID;
  platform::ObjectHandle god, god_model;
  platform::ObjectHandle hand_point;
  float timer = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OpenFertilizerPanel(bool _open);
  void UseFertilizerTicket();
  void ShowVideoFlower();
  void PromoteHarvestTimeByVideo();
  void PromoteHarvestTime();
  int IntGetFoodID(int _slotNo);
  void CheckFlowerVideoState();

  // The plot's flower script, or null.
  FlowerScript* Plot(int slotNo) const;
  // A planting time ahead of the clock (set back) is brought to now and stored, and the
  // plot's display starts again; true when one was.
  bool MendPlantTimes();

 private:
  void RegisterOperations();
  void CreateGod();
};

}  // namespace nimlet
