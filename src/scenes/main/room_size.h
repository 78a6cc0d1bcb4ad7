// The cardboard box at room scale 1 (the whole box is scaled by "MY_ROOM_SCALE").
#pragma once

namespace nimlet {

inline constexpr float kRoomHalfExtent = 6;     // metres from the middle to a wall
inline constexpr float kRoomWallHeight = 3.2f;  // metres
// The main camera's vertical field of view, degrees.
inline constexpr float kRoomFieldOfView = 36;
// How much larger than its model the nimlet stands in the box.
inline constexpr float kRoomNimletSize = 2.4f;

}  // namespace nimlet
