// Position lists of a scene.
#include "pet/random_positions.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace nimlet {

glm::vec3 PositionList::Pick() const {
  if (randomPos.empty()) {
    platform::LogError("the position list on " + gameObject().name() + " is empty: using the origin");
    return glm::vec3(0);
  }
  // Range excludes its upper bound, so three entries give index 0, 1 or 2; the check above keeps
  // an empty list from being indexed.
  return randomPos[platform::Random::Range(0, static_cast<int>(randomPos.size()))];
}

}  // namespace nimlet
