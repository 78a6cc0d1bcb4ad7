// The fixed rules of feeding: points per food for the current nimlet, the food a card
// of the endless drawer shows, the card colours, the looks drawn for some foods, the
// stacking challenge and the stored stock taken at a meal.
//
// Contract: pure functions and tables (the stock write-back reads and writes the
// preferences store). Food numbers are 0 .. kFoodCount - 1; numbers outside give 0 /
// white / nothing instead of reading out of a table. Main thread only for the store.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace nimlet {

inline constexpr int kFoodCount = 15;
// Cards the drawer's list makes; the carousel needs exactly one per food.
inline constexpr int kFoodCardCount = kFoodCount;

// Base points of a food: 20, 25, 30, 35, 40 for each category's five foods.
int FoodBasePoints(int foodId);
// Points the food gives a nimlet kind that loves likeFood and refuses disLikeFood:
// × 1.5 for the loved food, else × 0.5 for the refused one, truncated towards zero.
int FoodPoints(int foodId, int likeFood, int disLikeFood);
// The food card position `index` (0 .. 14, any integer is taken modulo 15) shows in a
// drawer starting at startFoodID.
int CardFoodId(int index, int startFoodID);

// Card colour of a category: 1 "#ffaf22", 2 "#84c530", 3 "#ff7d86", others white.
glm::vec4 CategoryColor(int category);
// "#RRGGBB" or "#RRGGBBAA"; nothing when malformed.
std::optional<glm::vec4> HtmlColor(std::string_view text);

// The stock badge: white while some are left, black at 120/255 alpha when none.
glm::vec4 StockFrameColor(int stock);

// Colour sets drawn at random for foods that come in several colours.
struct FoodTint {
  glm::vec4 color{1};
  std::optional<glm::vec3> emission;
};
// Number of colour choices of a food by its English name ("jelly" 5, "candy" 5,
// "macaron" 6), 0 for foods of one colour.
int FoodTintCount(std::string_view nameEn);
// Choice k of that food; white when out of range.
FoodTint FoodTintOf(std::string_view nameEn, int k);

// Foods in one stack (the bottom one included) that start the stack timer: 3 for food 9,
// 4 for foods 4 and 12, 5 for foods 1, 5, 8 and 13; 0 for foods without a challenge.
int StackTarget(int foodId);
// Achievement of a stack that stood long enough (1: 31, 4: 32, 5: 33, 8: 34, 9: 35,
// 12: 36, 13: 37); 0 when none.
int StackAchievement(int foodId);
inline constexpr float kStackSeconds = 5;

// The stored stock of a meal: "ARRAY_FOOD_VALUE" read as text, split at ",", entry
// foodId minus one written back. A missing key, a short list or an entry that is no
// number changes nothing and logs why; returns the stored value, if one was written.
std::optional<int> TakeStoredFood(int foodId);

// Emoji of each food's picture on the cards; empty for the foods no emoji shows as they
// are (shiitake, jelly, macaron), which have a drawn picture instead.
std::string_view FoodEmoji(int foodId);
// The drawn card picture of such a food, a texture recipe ("Texture/cards/macaron") made
// to match its model; empty for the others.
std::string_view FoodCardTexture(int foodId);

}  // namespace nimlet
