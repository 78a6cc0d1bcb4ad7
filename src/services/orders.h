// The game's three orders, each written once with a reason per entry: which canvas
// draws over which, which back-key handler is asked first, and who gets the pointer.
//
// Contract: constants only. Canvas orders: higher draws later (on top). Back order:
// lower is asked first within its scene; the first handler that closes something uses
// the press up. Pointer priority: read top to bottom; a stage that takes the pointer
// hides it from the stages below for that press.
#pragma once

namespace nimlet {

namespace CanvasOrder {
// The scene's own interface: everything the player works with.
inline constexpr int Scene = 0;
// The login reward panel sits over the calendar strip and the dialogue box of the
// same scene, which live on the scene canvas.
inline constexpr int LoginPanel = 20;
// The title's colour cover fades the logo and buttons in; over them, under the
// scene-change cover.
inline constexpr int TitleCover = 50;
// The scene-change cover hides the whole scene while the next one loads.
inline constexpr int SceneCover = 1000;
// Advertisements cover everything the game draws, the scene-change cover included, as
// a real advertising service's views would.
inline constexpr int Advertisement = 1100;
}  // namespace CanvasOrder

// The main room's scene canvas, its layers bottom to top (BuildMainInterface puts the
// canvas's children in this order; anything not listed stays beneath them). Three rules
// keep a control in reach whatever is on screen: the dialogue box rises over the open
// menu fan along the bottom (TextManager::RaiseBox); a pop-up, which the player must
// answer before anything else, draws over the dialogue, so its buttons are never under
// the talk (the talk waits behind it); every pop-up card stays below the banner
// advertisement's strip at the top (its canvas is Advertisement, above all).
namespace MainCanvasLayers {
inline constexpr const char* kBottomToTop[] = {
    "MainMenuPanel",          // the everyday controls: status box, scene buttons, drawers, fan
    "rearrangePanel",         // furnishing replaces the menu while it lasts
    "handMark", "holdMark",   // where the finger strokes or holds, over the controls
    "HeartBox",               // hearts fly from the nimlet over the menu to the gauge
    "TextManager",            // the dialogue box: over the room and its controls
    "PresentPanel",           // pop-ups with a dark backdrop: answered before anything else
    "RequestReviewPanel",
    "ConfirmNewNimletPanel",
    "SettingPanel",           // opened from the fan, over it
    "levelupPanel",           // a full gauge levels up over any pop-up
    "pocketBookPanel",        // the book covers the room
    "certificatePanel",       // an achievement's certificate, also over the book
    "hand_point",             // the tutorial's hand points at what the talk asks for
};
}  // namespace MainCanvasLayers

// Where a back handler stands in its scene's order (lower is asked first): the
// innermost thing on screen closes first, the scene's way out comes last.
namespace BackOrder {
// "Main"
inline constexpr int SettingsPanel = 10;     // a panel over the menu: closes before it
inline constexpr int PocketBook = 20;        // a certificate (over it or the room), its question, the book
inline constexpr int Arrangement = 30;       // furniture panel, else leave rearranging
inline constexpr int ItemPanel = 40;         // a drawer is inside the menu
inline constexpr int PresentPanel = 50;      // a pop-up over the room
inline constexpr int Menu = 60;              // food and light panels first, then the menu
// "Title"
inline constexpr int LanguagePanel = 10;     // the language pop-up, before the quit dialog
// "Room"
inline constexpr int Minigame = 10;          // pause / resume a running game
inline constexpr int GameSelection = 20;     // the choice of a game, before leaving
// "Farm"
inline constexpr int FertilizerPanel = 10;   // the boost panel, before leaving the farm
// "Shop"
inline constexpr int ExchangeBox = 10;       // the buying pop-up over the shelves
inline constexpr int SaleBox = 20;           // the selling side, before leaving the shop
}  // namespace BackOrder

// Who gets a press, top to bottom (a list to read; the code of each stage checks the
// stage above it):
// 1. An advertisement on screen: it must be watched or closed before anything else
//    (its canvas takes every press).
// 2. The scene-change cover: while it fades, presses are dropped, so nothing of the
//    leaving scene starts.
// 3. The interface: a press over an interface element goes to it
//    (ui::EventSystem::IsPointerOverUI), never into the room behind it.
// 4. A carried piece: the finger that carries a food, drink or furniture piece keeps
//    it until release (TouchManager.isPickUp).
// 5. The room's touch handler: a press on the nimlet, a food or a toy in the 3D room
//    (TouchManager casts a ray from the camera).
// 6. The camera: a drag or pinch that began on nothing else turns and zooms the view
//    (CameraManager checks TouchManager.isTouchDown and isPickUp).

}  // namespace nimlet
