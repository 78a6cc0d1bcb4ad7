// The one interface both minigames of the play room implement (the escape game is game 1,
// hide-and-seek game 2), and the list the game selection starts them from.
//
// What a minigame must provide:
// - a component type deriving from platform::Component and Minigame, added to the main
//   camera by its factory when the room first starts it (the room never knows the type);
// - StartGame(): take over the room (its panels, its nimlets, the camera when it does not
//   use the room camera) and run; the room has already hidden its drop items;
// - the pause state for the back key (PauseGame / ResumeGame while running);
// - UsesRoomCamera(): true keeps the room's drag camera enabled (hide-and-seek), false
//   disables it for the game's own camera (escape);
// - CollectedCoins(): what a retire pays while the game still runs;
// - at its end, RoomScript::ShowResultScreen (the result screen pays the game through
//   RoomScript::PayForGame, once).
// A game registers its factory once at start-up with RegisterMinigame; a number with no
// registered game is refused by the game selection, with nothing spent.
//
// Contract: main thread only; the factory's component lives with the scene.
#pragma once

#include <functional>

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

namespace nimlet {

class Minigame {
 public:
  virtual ~Minigame() = default;
  virtual void StartGame() = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsPaused() const = 0;
  virtual void PauseGame() = 0;
  virtual void ResumeGame() = 0;
  virtual bool UsesRoomCamera() const = 0;
  // Coins collected in this run and not yet added to the total (a retire pays them).
  virtual int CollectedCoins() const = 0;
  virtual void ClearCollectedCoins() = 0;
};

inline constexpr int kEscapeGame = 1;
inline constexpr int kHideAndSeekGame = 2;

// Adds the game's component to the main camera object and returns it.
using MinigameFactory = std::function<Minigame&(platform::GameObject& mainCamera)>;

// Registering a number again replaces its factory; an empty factory removes it.
void RegisterMinigame(int gameNo, MinigameFactory factory);
const MinigameFactory* FindMinigame(int gameNo);

// A game's coin counter shows the new count and pops, so each coin is seen to land.
void ShowCoinCount(platform::ui::Text* counter, int coins);

}  // namespace nimlet
