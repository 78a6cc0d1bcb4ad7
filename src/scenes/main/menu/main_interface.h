// The main room's screen interface: status box, scene buttons, the menu button with its
// fan of seven buttons, the light button, the food and item drawers, the present panel,
// the review and new-nimlet pop-ups, the full-stomach bonus button, the touch marks,
// hearts, the certificate pop-up, the level-up panel and the dialogue box.
//
// Contract:
// - Call once from the "Main" scene's builder, after MainScript and TouchManager exist.
//   Every object lives and dies with the scene; objects UIManager holds are named after
//   its field. Buttons are bound to UIManager's operations by name (Btn_Menu → OpenMenu,
//   Btn_Menu_Food → OpenFoodPanel, ...).
// - Installs the room links this interface serves (PetRoomLinks showFullStomachBonus,
//   firstMealMenu) and the game record's hooks (certificate, main menu visible, harvest
//   badge).
// Main thread only.
#pragma once

namespace nimlet {

struct SceneCommon;
class MainScript;
class UIManager;

UIManager& BuildMainInterface(const SceneCommon& common, MainScript& ms);

}  // namespace nimlet
