// The play room's drop items: how many the visitor leaves, where foods sit, what
// collecting one gives, and the texts of the visitor label and the pop-up.
//
// Contract: the text functions are pure; CollectDropItem changes the record (coins, food
// stock, "GET_DROP_ITEM_VALUE", achievements 23 .. 26) and stores what it changes. Main
// thread only.
#pragma once

#include <string>
#include <string_view>

namespace nimlet {

class DataManager;

inline constexpr int kVisitorDrops = 3;  // drop items per visitor and day

// Drops still to place for the visitor: 3 − collected, at least 0.
int VisitorDropsLeft(int collected);

// Height above a drop position at which a food of this number rests (0 above 14).
float FoodDropHeight(int foodNo);

struct CollectedDrop {
  std::string label;     // the name in the pop-up (empty for an unknown item)
  int coins = 0;         // added to the coin total
  int foodId = -1;       // food stock raised, or -1
  bool counted = false;  // counted toward "GET_DROP_ITEM_VALUE"
  int achievement = 0;   // food-stock achievement granted, or 0
};

// "coin": 1 coin; "10coin": 10 coins, counted; "food": food stock id + 1 ("ARRAY_FOOD_VALUE"),
// counted, and a stock sum of exactly 20, 50, 100 or 300 grants achievement 23 .. 26. A food
// number outside the stock adds nothing and is logged. Anything else gives nothing.
CollectedDrop CollectDropItem(DataManager& data, std::string_view itemName, int id);

// The favourite food as the visitor label names it: "10 coins" in English and
// "コイン10枚" otherwise for kLikeCoins; else the food table's name in the table language.
std::string FavouriteFoodName(int likeFood, std::string_view lang);

// The visitor label for `collected` drops gathered (the language from the store).
std::string VisitorLabel(const std::string& nickname, const std::string& foodName, int collected);

// The pop-up over a collected item (rich text, the same in every language).
std::string DropPopupText(const std::string& label);

}  // namespace nimlet
