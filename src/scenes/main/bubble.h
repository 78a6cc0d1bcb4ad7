// Soap bubbles: BubbleCreator blows them at the finger while a bubble play runs
// (MainScript.isCreateBubble); BubbleScript drifts, merges with smaller bubbles by
// volume and pops.
//
// Contract: bubbles are children of MainScript.bubbleBox, tagged "Bubble", with a
// trigger collider; sizes are uniform local scales (diameter in metres). Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/render/render.h"

namespace nimlet {

class BubbleCreator : public platform::SingletonComponent<BubbleCreator> {
 public:
  unsigned FloorLayer = 0;
  platform::ObjectHandle bubbleModel;  // template
  static constexpr int maxBubbleValue = 30;

  void Start() override;
  void Update() override;
  void CreateBubble();
  void ShootBubble();
  void FinishBubble();

  int createBubbleValue() const { return createBubbleValue_; }
  // Love earned by a play of count bubbles.
  static float LoveFor(int count);
  // Where a bubble starts under the finger's floor hit q (zero when there is none).
  glm::vec3 TouchPosition();

 private:
  platform::ObjectHandle bubble;
  int createBubbleValue_ = 0;
  platform::Ray ray;
};

class BubbleScript : public platform::Component {
 public:
  bool isShooted = false;
  glm::vec3 power{0};

  void Start() override;
  void Update() override;
  void OnTriggerStay(platform::GameObject& other) override;
  void DestroyThisBubble();
  // Takes in a smaller bubble: the volume of both, at their midpoint; the other pops.
  void Absorb(BubbleScript& smaller);
  bool popped() const { return popped_; }

  // Diameter of the bubble that holds the volume of two of these diameters.
  static float MergedScale(float a, float b);
  float lifeTime() const { return lifeTime_; }

 private:
  float lifeTime_ = 15;
  bool popped_ = false;
};

}  // namespace nimlet
