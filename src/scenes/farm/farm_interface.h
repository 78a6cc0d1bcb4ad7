// The farm's interface: the farm panel (the way home, the play room and the shop, the
// advertisement button with its countdown cover), the growth-regulator button and
// dialog, the five plot slots that float over the field, the tutorial's pointing hand
// and the dialogue box. Objects are named after the FarmScript fields that hold them.
//
// Contract: BuildFarmInterface fills farm's interface handles and the bar pictures and
// returns the five slots (index = plot), each with children "Bar" and "Time". Call it in
// the scene being built, after FarmScript exists. Main thread only.
#pragma once

#include <array>

#include "platform/core/game_object.h"

namespace nimlet {

class FarmScript;

std::array<platform::GameObject*, 5> BuildFarmInterface(platform::GameObject& canvas, FarmScript& farm);

}  // namespace nimlet
