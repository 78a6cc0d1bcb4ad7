// What the food cards need from the main interface's manager: the food drawer's open
// flag and toggle, the drop and close lines, the food pictures (the drag flag is
// DrawerCard's). Kept in one place so the cards do not depend on how the interface
// stores them.
//
// Contract: main thread only; every call is safe when the interface is missing (the flag
// reads false, lines and pictures null, the toggle does nothing).
#pragma once

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace nimlet::food_ui {

bool IsFoodPanelOpen();
// Opens the closed drawer, closes the open one.
void OpenFoodPanel();
platform::GameObject* DropLine();
platform::GameObject* CloseLine();
// Picture number foodId of the interface's food pictures.
platform::ui::SpritePtr FoodSprite(int foodId);
// The drawer's builder hands its lines and pictures to the interface.
void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine, platform::GameObject& closeLine);

}  // namespace nimlet::food_ui
