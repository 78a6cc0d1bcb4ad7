// The birth flower in the play room's flower pot. Each spray from the room camera buys
// one second of growth; the flower's own growth animation raises SurprisedGrowth (the
// god is surprised), BloomFlower (the bud opens: pistil, petals and sepals start) and
// ApperNimlet (1.5 s later the baby appears and grows) as it plays.
//
// Contract:
// - FlowerAnimation sits on the flower's root next to its Animator; every listed part
//   has an Animator of its own. BuildBirthFlower makes the whole flower (its tap target
//   is the child "FlowerHit", tagged "Flower").
// - The story commands Speak41 and Speak44 are run through the story runner when it has
//   them; without them the flower still grows and the baby still appears.
// Main thread only.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Transform;
class GameObject;
}  // namespace platform

namespace nimlet {

class FlowerAnimation : public platform::Component {
 public:
  bool isAnim = false;
  float timer = 0;  // seconds of growth left
  platform::ObjectHandle Leaf_R, Leaf_L, Baby, Pistil;
  std::vector<platform::ObjectHandle> FlowerLeaf, Sepal;
  bool isAfterBloom = false;
  bool isAfterApperNimlet = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The animation events.
  void SurprisedGrowth();
  void BloomFlower();
  void ApperNimlet();

  // Seconds into the growth animation at which each event fires.
  static constexpr float kSurprisedTime = 2.5f, kBloomTime = 7.0f, kAppearTime = 10.0f;

 private:
  platform::Task ShowBaby();
};

// The flower under parent (local position zero): stem, leaves, bud with pistil, petals and
// sepals, the hidden baby, and their animations. The baby is the given body (may be null).
platform::GameObject& BuildBirthFlower(platform::Transform* parent, platform::GameObject* baby);

}  // namespace nimlet
