// Farm_TouchManager: the grab and pull of a ripe flower. A finger that goes down on a
// flower holds it; the flower follows the finger at its own depth, and once it is a unit
// or more from where it stood the food is harvested: one more in the stock, the plot
// planted again now with a newly chosen food. Let go short of that, the flower is flung
// forward and springs back.
//
// Contract:
// - One per "Farm" scene; lives with it. Acts on the pointer every frame; touches that
//   start on the interface are left to it.
// - HarvestFood writes "ARRAY_FOOD_VALUE", the plot's element of "ARRAY_PLANT_TIME" and
//   of "ARRAY_FOOD_ID" at once, and grants the food-stock achievements.
// Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace nimlet {

class FlowerScript;

class Farm_TouchManager : public platform::SingletonComponent<Farm_TouchManager> {
 public:
  static constexpr float kPullDistance = 1;   // metres
  static constexpr float kFlingSpeed = 10;    // velocity change on a short release
  static constexpr int kTutorialHarvests = 5;
  static constexpr int kTutorialDoneStory = 81;
  static constexpr const char* kReleaseClip = "SE_poka";

  bool isTouchUI = false;
  platform::ObjectHandle touchObj;
  glm::vec3 screenPoint{0};  // the flower's screen point at the grab, with its depth
  glm::vec3 offset{0};       // flower minus the finger's world point at that depth
  platform::Ray ray;
  platform::RaycastHit hit;
  platform::ObjectHandle plant;
  int isTutorialHarvestFoodValue = 0;

  void Update() override;
  void LateUpdate() override;

  // The plot's food goes into the stock and the plot starts again (see above).
  void HarvestFood(FlowerScript& plot);

 private:
  void Grab(platform::Camera& cam, glm::vec2 pointer);
  void Pull(platform::Camera& cam, glm::vec2 pointer);
  void Release(platform::Camera& cam);
  bool released_ = false;
};

}  // namespace nimlet
