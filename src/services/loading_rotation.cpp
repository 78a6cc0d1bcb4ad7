// The spinning loading indicator.
#include "services/loading_rotation.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace nimlet {

// Turns the indicator by elapsed time, not by frame: 0.25 s adds -90 degrees, and fmod keeps the
// angle within one turn.
void LoadingRotation::Update() {
  glm::vec3 euler = transform().localEulerAngles();
  euler.z = std::fmod(euler.z + kDegreesPerSecond * platform::Time::deltaTime(), 360.0f);
  transform().SetLocalEulerAngles(euler);
}

}  // namespace nimlet
