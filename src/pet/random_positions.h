// Position lists set on a scene: RoomRandomPos holds the play room's floor spots (drop
// items, special visitors), NimletRandomPos the hiding places of the hide-and-seek game.
// Positions are local to the object that uses them (the drop-item container, the
// nimlet box).
//
// Contract: Pick() chooses one entry uniformly with the engine generator; an empty list
// (broken scene data) logs once per call and gives the origin. Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"

namespace nimlet {

class PositionList : public platform::Component {
 public:
  std::vector<glm::vec3> randomPos;
  glm::vec3 Pick() const;
};

class RoomRandomPos : public PositionList {};
class NimletRandomPos : public PositionList {};

}  // namespace nimlet
