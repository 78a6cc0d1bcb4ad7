// The list of minigames the game selection starts, and what both games show alike.
#include "scenes/playroom/minigame.h"

#include <map>
#include <string>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace nimlet {

namespace {
// Keeps one map from game number to factory, which RegisterMinigame fills and FindMinigame reads.
// The map is created at its first use, so a registration that runs during static initialisation
// already finds it built. ShowCoinCount stands apart from the map and only animates a text.
std::map<int, MinigameFactory>& Games() {
  static std::map<int, MinigameFactory> games;
  return games;
}
}  // namespace

void RegisterMinigame(int gameNo, MinigameFactory factory) {
  if (factory)
    Games()[gameNo] = std::move(factory);
  else
    Games().erase(gameNo);
}

// The pointer leads into the map. Adding other numbers leaves it valid, removing this number does
// not, and registering the number again changes the factory behind it.
const MinigameFactory* FindMinigame(int gameNo) {
  auto it = Games().find(gameNo);
  return it == Games().end() ? nullptr : &it->second;
}

void ShowCoinCount(platform::ui::Text* counter, int coins) {
  if (!counter) return;
  counter->text = std::to_string(coins);
  platform::GameObject& o = counter->gameObject();
  // A pop still running is stopped first; otherwise two tweens would drive the same scale when
  // coins land within 0.2 seconds of each other. Each coin starts again from 1.5.
  platform::Tween::Stop(o);
  o.transform().SetLocalScale({1.5f, 1.5f, 1});
  platform::TweenArgs a = platform::TweenArgs::Vec(glm::vec3(1));
  a.time = 0.2f;
  platform::Tween::ScaleTo(o, a);
}

}  // namespace nimlet
