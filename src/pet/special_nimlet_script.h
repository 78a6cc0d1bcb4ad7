// SpecialNimletScript: a special visitor placed in the play room. Touched, it gives
// itemValue items of itemName ("coin", "10coin" or "food" with foodId) and stays away for
// the rest of that hour ("SPECIAL_NIMLET_TOUCH_HOUR"); the room's touch handling reads the
// fields and makes the items.
//
// Contract: the scene sets dropItemBox (the parent it moves to) and spots (the room's
// position list) before the first frame. At Start it destroys itself when the stored
// touch hour is the current local hour, else it moves under dropItemBox to a random spot.
// Main thread only.
#pragma once

#include <string>

#include "pet/random_positions.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace nimlet {

class SpecialNimletScript : public platform::Component {
 public:
  std::string itemName = "coin";
  int foodId = 0;
  int itemValue = 1;

  platform::ObjectHandle dropItemBox;
  platform::Ref<RoomRandomPos> spots;

  void Start() override;

  // True when a visitor touched in storedHour stays away at currentHour.
  static bool StaysAway(int storedHour, int currentHour) { return storedHour == currentHour; }
};

}  // namespace nimlet
