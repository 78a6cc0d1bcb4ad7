// The cardboard box at room scale 1 (the whole box is scaled by "MY_ROOM_SCALE").
#pragma once

#include <algorithm>
#include <cmath>

namespace nimlet {

inline constexpr float kRoomHalfExtent = 6;     // metres from the middle to a wall
inline constexpr float kRoomWallHeight = 3.2f;  // metres
// The main camera's vertical field of view, degrees.
inline constexpr float kRoomFieldOfView = 36;
// How much larger than its model the nimlet stands in the box.
inline constexpr float kRoomNimletSize = 2.4f;

// The growth scale (0.5 to 1.5) as the room draws it, on top of kRoomNimletSize: the
// largest nimlet stands about twice a baby's size rather than three times, so it still
// leaves the room around it in view at the overview (a baby keeps its 0.5).
inline float RoomDrawnScale(float growthScale) { return 0.5f * std::pow(std::max(growthScale, 0.01f) / 0.5f, 0.65f); }

}  // namespace nimlet
