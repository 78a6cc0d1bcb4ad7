// What the game state needs from the master data tables, as a small lookup that the
// master-data loader installs: the size of the kind and achievement tables and their
// texts. Until it is installed the sizes are the game's fixed ones and no texts exist.
//
// Contract: Install() copies the lookup; the functions it holds are called on the main
// thread, may be called often, and return nothing for a row they do not have.
#pragma once

#include <functional>
#include <optional>

#include "core/localization.h"

namespace nimlet {

// Kinds 0 to 69; kind 0 is the newborn.
constexpr int kKindCount = 70;
// Achievements are numbered 1 to 37; row 0 of their table is a placeholder, so the
// achievement arrays hold one element more.
constexpr int kAchievementCount = 37;

struct AchievementText {
  TextQuad name;     // certificate title
  TextQuad caption;  // the accomplishment
};

struct GameTableLookup {
  int kindCount = kKindCount;
  int achievementRows = kAchievementCount + 1;
  // Kind name per language; its English name is also the kind's code name.
  std::function<std::optional<TextQuad>(int kind)> kindName;
  std::function<std::optional<AchievementText>(int no)> achievement;
};

class GameTables {
 public:
  static void Install(GameTableLookup lookup);
  // Back to the fixed sizes and no texts.
  static void Reset();
  static const GameTableLookup& Get();
  // Whether a lookup was installed since the start or the last Reset().
  static bool Installed();

  static int KindCount();
  static int AchievementRows();
  static std::optional<TextQuad> KindName(int kind);
  static std::optional<AchievementText> Achievement(int no);
};

}  // namespace nimlet
