// The room services the nimlet's controllers use but that belong to the room, the menu
// and the furniture code (floor size, food and item pick-ups, the menu's tutorial
// pieces). Each scene installs what it has; a hook not installed
// answers with nothing (0, empty, false) and the controller skips that part.
//
// Contract: one set for the process (PetRoomLinks::Get()); hooks die with their owner
// object (SceneHook). Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/scene_hook.h"
#include "platform/core/handle.h"

namespace platform {
class GameObject;
}

namespace nimlet {

struct PetRoomLinks {
  static PetRoomLinks& Get() {
    static PetRoomLinks links;
    return links;
  }

  // Half extents of the walkable floor (TouchManager.maxAreaX, maxAreaZ). When not
  // installed, 6 × "MY_ROOM_SCALE" on both axes (TouchManager's own rule).
  SceneHook<glm::vec2()> floorArea;
  // FoodInfo.AddPoint of a touched food piece (the meal).
  SceneHook<void(platform::GameObject& food)> eatFood;
  // True when the item's ItemInfo.itemId is 0 or 1 (the drinks a nimlet takes itself);
  // then ItemInfo.AddPoint.
  SceneHook<bool(platform::GameObject& item)> isDrinkItem;
  SceneHook<void(platform::GameObject& item)> useItem;
  // UIManager: show BtnFullStomachBonus.
  SceneHook<void()> showFullStomachBonus;
  // UIManager after the first meal of the tutorial: hide hand_point, close the menu and
  // the food drawer when they are open.
  SceneHook<void()> firstMealMenu;
};

}  // namespace nimlet
