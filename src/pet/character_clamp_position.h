// CharacterClampPosition: keeps a character that walks in a room box inside it.
//
// Contract: when created, clampDist = "MY_ROOM_SCALE" × 6 clamped to 4 .. 10 (metres);
// every frame (LateUpdate, after root motion moved it) the object's world position is
// clamped to x, z in [−clampDist, clampDist] and y in [0, 5]. The room-size change sets
// clampDist. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace nimlet {

class CharacterClampPosition : public platform::Component {
 public:
  float clampDist = 6;

  // The clamp distance of a room scale.
  static float ClampDistForRoomScale(float roomScale);
  static glm::vec3 Clamp(const glm::vec3& position, float clampDist);

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace nimlet
