// The end of a game on screen: the result pop-up (the game's picture on its belt, the
// score, bonus and coin boxes, the best result, retry and return) and the pause dialog
// (resume, retire).
//
// Contract: BuildResultInterface(canvas, room) makes both hidden under canvas and assigns
// the matching handles of room; every object held in a field is named after it. Texts of
// the boxes are filled by the game that ends. Main thread only.
#pragma once

#include "platform/core/game_object.h"

namespace nimlet {

class RoomScript;

void BuildResultInterface(platform::GameObject& canvas, RoomScript& room);

}  // namespace nimlet
