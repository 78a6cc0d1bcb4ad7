// The cardboard box at room scale 1 (the whole box is scaled by "MY_ROOM_SCALE").
#pragma once

namespace nimlet {

inline constexpr float kRoomHalfExtent = 6;     // metres from the middle to a wall
inline constexpr float kRoomWallHeight = 3.2f;  // metres

}  // namespace nimlet
