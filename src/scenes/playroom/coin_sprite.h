// Flying coins: interface coins that rise from a point of the room and fly along a curve
// to a goal in the interface, with an optional number pop-up. A coin that reaches its
// goal calls its arrival (the hide-and-seek game counts it there).
//
// Contract: CreateCoinSprite makes the sprites under the canvas's "CoinSpriteBox" (made
// on first use) named "CoinSprite"; each flies 0.5 .. 1.5 s, ease-out-quad, and is gone
// 0.5 s after it lands. Main thread only.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace nimlet {

class RoomScript;

// value coins (none for value <= 0) start a little above canvasPoint; with showNumber,
// from 2 coins on, a number of value in textColor pops up there for 2 s.
void CreateCoinSprite(RoomScript& room, int value, glm::vec2 canvasPoint, glm::vec4 textColor,
                      const platform::ObjectHandle& goal, std::function<void()> onArrive, bool showNumber = true);

}  // namespace nimlet
