// The food drawer's contents: an endless carousel of the 15 food cards (one per food,
// starting at MainScript::startFoodID), the drop line below which a dragged card turns
// into food carried into the room, and the close line below which the drawer closes
// while the food is carried.
//
// Contract:
// - dragFoodPanel is the empty drawer panel of the main interface (an interface element,
//   canvas units); the cards, the scroll view and the two lines become its children
//   and live as long as it does. Cards are named "FoodCard<food number>".
// - Call once, while building the main scene's interface, after MainScript exists (the
//   cards read startFoodID when the list sets up, at the first frame).
// - Also installs the room's meal hook (PetRoomLinks::eatFood) tied to the panel.
// Main thread only.
#pragma once

namespace platform {
class GameObject;
}

namespace nimlet {

void BuildFoodDrawer(platform::GameObject& dragFoodPanel);

}  // namespace nimlet
