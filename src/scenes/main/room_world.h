// The child's room the cardboard box stands in: a wooden floor and a round rug, papered
// walls with a window, soft toys and books around the box, so the box never floats in
// a void. The window's pane follows the hour and the light switch.
//
// Contract: BuildRoomWorld makes its objects under one root ("RoomWorld") outside the
// box's reach (farther than the largest box from the middle); call once from the main
// scene's builder. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform {
class GameObject;
}

namespace nimlet {

// The window pane's glow, from the clock and the sleep state.
class RoomWindowLight : public platform::Component {
 public:
  void Update() override;
  // Pane colour at now (minutes since midnight), lights out or not.
  static glm::vec3 PaneColorAt(int now, bool sleeping);

 private:
  int lastNow_ = -1;
  bool lastSleeping_ = false;
};

platform::GameObject& BuildRoomWorld();

// Packing tape over the box's rims and down its outer sides, so the box reads as a
// real cardboard box; children of the box, so they grow with it.
void DressCardboardBox(platform::GameObject& roomBox, float halfExtent, float wallHeight);

}  // namespace nimlet
