// The wall clock's hands, set once from the local time.
#include "services/clock_hand_rotate.h"

#include "platform/core/game_object.h"
#include "platform/core/wall_clock.h"

namespace nimlet {

void ClockHandRotate::Start() {
  const platform::CivilTime local = platform::WallClock::Local();
  Value = isHour ? local.hour : local.minute;
  glm::vec3 euler = transform().localEulerAngles();
  euler.y = static_cast<float>(isHour ? 30 * Value : 6 * Value);
  transform().SetLocalEulerAngles(euler);
}

}  // namespace nimlet
