// The item drawer's contents: a row of the five item cards (super energy drink, energy
// drink, room expansion, room reduction, soap bubbles) and the drop line below which a
// dragged card uses its item.
//
// Contract:
// - dragItemPanel is the empty drawer panel of the main interface (an interface element,
//   canvas units); the scroll view, the cards and the line become its children and live
//   as long as it does. Cards are named itemCard_DrinkEX, itemCard_Drink,
//   itemCard_BoxExtension, itemCard_BoxReduction and itemCard_Bubble, each with a
//   DragItem; they are handed to the interface manager's handles of those names, and the
//   line to its dropLine_Item.
// - Card names are in the language stored at the call; counts are read at the first
//   frame (DragItem::Start).
// - Also installs the nimlet's drink hooks (PetRoomLinks::isDrinkItem, useItem) tied to
//   the panel.
// Main thread only.
#pragma once

namespace platform {
class GameObject;
}

namespace nimlet {

void BuildItemDrawer(platform::GameObject& dragItemPanel);

}  // namespace nimlet
