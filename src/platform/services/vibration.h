// Short vibrations, felt through the rumble of a connected game controller.
//
// Contract: main thread only. Without SDL's game-controller subsystem or without a
// controller nothing happens (logged when the services' debug mode is on).
#pragma once

namespace platform {

// Rumbles every connected game controller for milliseconds (clamped to 0 .. 5000).
// Returns true when at least one controller took it.
bool Vibrate(int milliseconds);

}  // namespace platform
