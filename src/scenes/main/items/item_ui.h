// What the item cards need from the main interface's manager: the item drawer's open
// flag and toggle, the item drop line and the card handles (the drag flag is
// DrawerCard's). One place, so the cards do not depend on how the interface stores them.
//
// Contract: main thread only; every call is safe when the interface is missing (the flag
// reads false, lines and cards null, the toggle does nothing).
#pragma once

#include <string>

#include "platform/core/game_object.h"

namespace nimlet::item_ui {

bool IsItemPanelOpen();
// Opens the closed drawer, closes the open one.
void OpenItemPanel();
platform::GameObject* DropLine();
// The card of that object name ("itemCard_BoxReduction", ...), null when none.
platform::GameObject* Card(const std::string& objectName);
// The drawer's builder hands its line and cards to the interface.
void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine);
void SetCard(const std::string& objectName, platform::GameObject& card);

}  // namespace nimlet::item_ui
