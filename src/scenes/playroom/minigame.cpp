// The list of minigames the game selection starts.
#include "scenes/playroom/minigame.h"

#include <map>

namespace nimlet {

namespace {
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

const MinigameFactory* FindMinigame(int gameNo) {
  auto it = Games().find(gameNo);
  return it == Games().end() ? nullptr : &it->second;
}

}  // namespace nimlet
