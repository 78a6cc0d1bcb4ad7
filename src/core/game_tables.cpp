// The installed master-data lookup.
#include "core/game_tables.h"

namespace nimlet {

namespace {
// Keeps one shared lookup, built on first use, and a flag that tells whether it was installed.
// Install and Reset replace both together, and the text getters check a row against the current
// sizes before they call the lookup's functions.
GameTableLookup& Current() {
  static GameTableLookup lookup;
  return lookup;
}
bool installed = false;
}  // namespace

void GameTables::Install(GameTableLookup lookup) {
  // A table without rows would make every kind number invalid; keep the fixed sizes then.
  if (lookup.kindCount < 1) lookup.kindCount = kKindCount;
  if (lookup.achievementRows < 1) lookup.achievementRows = kAchievementCount + 1;
  Current() = std::move(lookup);
  installed = true;
}

void GameTables::Reset() {
  Current() = GameTableLookup{};
  installed = false;
}
bool GameTables::Installed() { return installed; }
const GameTableLookup& GameTables::Get() { return Current(); }
int GameTables::KindCount() { return Current().kindCount; }
int GameTables::AchievementRows() { return Current().achievementRows; }

std::optional<TextQuad> GameTables::KindName(int kind) {
  // Calling an empty std::function throws, so it is tested first; with 70 kinds, number 70 is
  // already out of range.
  if (!Current().kindName || kind < 0 || kind >= Current().kindCount) return std::nullopt;
  return Current().kindName(kind);
}

std::optional<AchievementText> GameTables::Achievement(int no) {
  if (!Current().achievement || no < 0 || no >= Current().achievementRows) return std::nullopt;
  return Current().achievement(no);
}

}  // namespace nimlet
