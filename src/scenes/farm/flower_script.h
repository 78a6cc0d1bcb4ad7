// FlowerScript: one farm plot's growth on screen. The bud swells and turns through the
// colours while the plot grows; its slot in the interface follows the plot with a
// progress bar and the time left; once ripe the bud gives way to a flower coloured by
// its food group and the slot names the food.
// FlowerSpring: the ripe flower's tie to its plot, which brings a flower let go short
// of a harvest back home with a wobble.
//
// Contract:
// - FlowerScript sits on a plot object whose children are "Flower" (the ripe flower,
//   with a FlowerSpring) and "Tsubomi" (the bud, whose first renderer is coloured);
//   mySlot is the plot's interface slot with children "Bar" (filled image) and "Time".
// - It reads the plot's food from FarmScript.foodID and its planting time from
//   DataManager.plantTime; InitFlower starts the display again (after a harvest or
//   when the planting time changed).
// - Times are UTC ticks from platform::WallClock. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace nimlet {

class FlowerScript : public platform::Component {
 public:
  // The slot floats this far above the plot's ground, in metres.
  static constexpr float kSlotHeight = 2.1f;

  int myFoodID = 0;
  std::string myFoodName;
  int myInterval = 0;     // seconds
  int64_t goalTime = 0;   // UTC ticks
  float restOfTime = 0;   // seconds
  bool isFinish = false;
  float hue = 0;
  glm::vec4 objColor{1};
  int mySlotNo = 0;
  platform::ObjectHandle mySlot;
  // The plot's own children and parts, found at creation.
  platform::ObjectHandle flowerObj, budObj;
  platform::Ref<platform::ui::Image> bar;
  platform::Ref<platform::ui::Text> timeText;

  void Start() override;
  void Update() override;

  void InitFlower();
  // The moment the flower shows ripe on screen (the boosts bring it to within 5 s).
  void SetGoalTime(int64_t ticks) { goalTime = ticks; }

 private:
  void FollowSlot();
  void Grow(float dt);
  void Finish();
  void ColourBud(const glm::vec3& rgb);
  void SetTime(const std::string& text);
};

class FlowerSpring : public platform::Component {
 public:
  bool held = false;            // the finger has it: the spring lets go
  glm::vec3 velocity{0};        // local units a second
  float stiffness = 70;         // 1/s²
  float damping = 7;            // 1/s

  void Update() override;
  // A push (a velocity change, world units a second) when the finger lets go.
  void Fling(const glm::vec3& worldVelocityChange);
  // Back home at once, at rest, and let go.
  void Rest();
  bool atRest() const;
};

}  // namespace nimlet
