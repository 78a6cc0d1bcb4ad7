// The rules of growing up: the level-up of the record when the point gauge fills, the
// choice of the next kind from the diet, the love, the picture books in the room and the
// kinds already collected, and the god's gift of a level.
//
// Contract:
// - GrowthRules are pure: every random draw is passed in, so a table of cases pins them.
// - RaiseLevel changes the record (DataManager) and stores every key it changes at once;
//   the scene stages what its result says (the panel, the evolution). Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/localization.h"
#include "core/master_data.h"

namespace nimlet {

class DataManager;

// What the choice of the next kind looks at.
struct GrowthFacts {
  int current = 0;  // kind now
  int age = 0;      // the new age
  int snack = 0, vegetable = 0, sweets = 0;
  float love = 0;
  std::span<const int32_t> obtained;  // DataManager::getNimlet (times each kind was reached)
  std::vector<std::string> interior;  // asset names of the furniture slots, slot order ("" empty)
};

// Picture-book kinds: the book's asset name and its pair of kinds, first one first.
struct PictureBook {
  const char* assetName;
  int first, second;
};
inline constexpr PictureBook kPictureBooks[] = {
    {"other_picturebook_urashima", 49, 43},
    {"other_picturebook_kinta", 50, 26},
    {"other_picturebook_momo", 51, 52},
};

// Item slots of the god's gifts.
inline constexpr int kSlotSuperEnergyDrink = 0, kSlotEnergyDrink = 1, kSlotGameTicket = 2, kSlotGrowthRegulator = 3;

struct GrowthRules {
  // The kind for the new age; coinHigh decides a pair when the pair rule draws.
  static int NextNimletNo(const GrowthFacts& f, bool coinHigh);
  // One adult of the pair that rank and the diet give, from the ten that start at start.
  static int AdultNo(int rank, int max, int start, const GrowthFacts& f, bool coinHigh);
  // lo when only hi was obtained, hi when only lo was, else the coin.
  static int PairRule(int lo, int hi, std::span<const int32_t> obtained, bool coinHigh);
  // Item slot of the gift of a level: the super drink at every tenth level, else by a
  // roll 0 .. 2 (regulator, ticket, energy drink).
  static int GiftSlot(int level, int roll);
  static TextQuad GiftName(int slot);
  // True when a row 1 .. count - 1 of the table has exactly this level.
  static bool IsCheckItemLevel(const ShopData& table, int level);
  // True when any shop table has a good of this level.
  static bool HasNewGoods(const MasterData& data, int level);
};

// What a level-up did, for the scene to stage.
struct LevelUpResult {
  int level = 0;
  int age = 0;
  int previousKind = 0;
  int kind = 0;           // the new kind (previousKind when it stays)
  bool evolves = false;   // the kind changed: the evolution is due
  int giftSlot = 0;       // the item slot the god's gift went into
  bool newGoods = false;  // the shop has goods of the new level
};

// The level-up, run once the point gauge is full (DataManager::levelUpDue): points back
// to 0, level and age + 1, the next level's threshold, the next kind (counted in
// "ARRAY_GET_NIMLET" when it changes), one size bigger, the names, the god's gift into
// "ARRAY_ITEM_VALUE", the analytics events. interior: the furniture slots' asset names.
LevelUpResult RaiseLevel(DataManager& dm, std::vector<std::string> interior, bool coinHigh, int giftRoll);

}  // namespace nimlet
