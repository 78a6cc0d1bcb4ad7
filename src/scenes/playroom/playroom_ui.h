// The play room's interface: the top bar (coins, stars with their countdown, tickets and
// the add-ticket button), the visitor label, the room panel (back, play, controls help,
// the scene title), the camera-angle slider, the game selection with its two frames, the
// add-ticket panel, the controls help, the black overlay, the tap mark, the aiming mark,
// the drop-item pop-up template and the dialogue box.
//
// Contract: BuildPlayroomInterface(canvas, room) makes them under canvas and assigns the
// matching handles of room; controls call room's operations. Every object held in a
// field is named after that field. Texts carry their four languages. Main thread only.
#pragma once

#include "platform/core/game_object.h"

namespace nimlet {

class RoomScript;
class MoveCamera;

void BuildPlayroomInterface(platform::GameObject& canvas, RoomScript& room, MoveCamera& camera);

}  // namespace nimlet
