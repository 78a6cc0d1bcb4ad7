// Feeding rules: points, carousel order, colours, multi-coloured foods, stacks, and the
// stored stock a meal takes.
#include "core/food_rules.h"

#include <charconv>
#include <cmath>

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace nimlet {

namespace {

// Answers feeding questions from fixed tables and small formulas, and takes a meal from the stored
// stock. Unknown food numbers and names lead to 0, white or an empty result, so callers need not
// check them first. Only TakeStoredFood touches stored data: it reads the list, checks it and then
// writes a single entry. Category colours and tints are written as HTML text and share HtmlColor
// as their parser.
bool ValidFood(int foodId) { return foodId >= 0 && foodId < kFoodCount; }

struct TintTable {
  std::string_view name;
  std::array<std::string_view, 6> colors;
  std::array<std::string_view, 6> emissions;
  int count;
};

// Translucent jellies and candies glow a little in their own colour; macarons are
// opaque and plain.
constexpr TintTable kTints[] = {
    {"jelly",
     {"#7CE52264", "#FF780064", "#FFE60064", "#FF111164", "#7F0DB664", ""},
     {"#345000", "#563700", "#4F5000", "#3D1414", "#382150", ""},
     5},
    {"candy",
     {"#16FF0064", "#FF780064", "#FFF00064", "#FF38C8FF", "#00DDFD64", ""},
     {"#0D3000", "#632200", "#493E00", "#270625", "#00424F", ""},
     5},
    {"macaron",
     {"#FF7B7BFF", "#E7B9FFFF", "#FF8E00FF", "#B2FF99FF", "#A4F5E2FF", "#7B4F32FF"},
     {"", "", "", "", "", ""},
     6},
};

const TintTable* TintsOf(std::string_view nameEn) {
  for (const TintTable& t : kTints)
    if (t.name == nameEn) return &t;
  return nullptr;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int FoodBasePoints(int foodId) {
  if (!ValidFood(foodId)) return 0;
  return 20 + 5 * (foodId % 5);
}

int FoodPoints(int foodId, int likeFood, int disLikeFood) {
  const int base = FoodBasePoints(foodId);
  // Halves and one-and-a-halves of whole numbers: exact in double, so truncation is safe.
  if (foodId == likeFood) return static_cast<int>(std::trunc(base * 1.5));
  if (foodId == disLikeFood) return static_cast<int>(std::trunc(base * 0.5));
  return base;
}

int CardFoodId(int index, int startFoodID) {
  // The % operator keeps the sign of a negative index, so adding 15 and reducing again turns -1
  // into 14.
  int k = ((index % kFoodCount) + kFoodCount) % kFoodCount;
  int s = ((startFoodID % kFoodCount) + kFoodCount) % kFoodCount;
  int id = k + s;
  // Both parts are at most 14, so one subtraction is enough: position 14 with start 3 gives 17,
  // then food 2.
  return id >= kFoodCount ? id - kFoodCount : id;
}

std::optional<glm::vec4> HtmlColor(std::string_view text) {
  // These two lengths guarantee whole digit pairs, so text[i + 1] below stays inside the text and
  // c stays within the four channels.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return glm::vec4(channel[0], channel[1], channel[2], channel[3]);
}

glm::vec4 CategoryColor(int category) {
  switch (category) {
    // The dereference relies on these literals being well formed; a malformed one would be
    // undefined behaviour, not white.
    case 1: return *HtmlColor("#ffaf22");
    case 2: return *HtmlColor("#84c530");
    case 3: return *HtmlColor("#ff7d86");
    default: return glm::vec4(1);
  }
}

glm::vec4 StockFrameColor(int stock) {
  return stock > 0 ? glm::vec4(1) : glm::vec4(0, 0, 0, 120.0f / 255.0f);
}

int FoodTintCount(std::string_view nameEn) {
  const TintTable* t = TintsOf(nameEn);
  return t ? t->count : 0;
}

FoodTint FoodTintOf(std::string_view nameEn, int k) {
  FoodTint tint;
  const TintTable* t = TintsOf(nameEn);
  if (!t || k < 0 || k >= t->count) return tint;
  tint.color = HtmlColor(t->colors[k]).value_or(glm::vec4(1));
  if (auto e = HtmlColor(t->emissions[k])) tint.emission = glm::vec3(*e);
  return tint;
}

// The foods listed here must match those in StackAchievement, or a completed stack would earn 0.
int StackTarget(int foodId) {
  switch (foodId) {
    case 9: return 3;
    case 4:
    case 12: return 4;
    case 1:
    case 5:
    case 8:
    case 13: return 5;
    default: return 0;
  }
}

int StackAchievement(int foodId) {
  switch (foodId) {
    case 1: return 31;
    case 4: return 32;
    case 5: return 33;
    case 8: return 34;
    case 9: return 35;
    case 12: return 36;
    case 13: return 37;
    default: return 0;
  }
}

std::optional<int> TakeStoredFood(int foodId) {
  const char* key = DataManager::ARRAY_FOOD_VALUE;
  if (!platform::PrefsStore::HasKey(key)) {
    platform::LogWarning("Food stock is not stored yet; the meal takes nothing from it");
    return std::nullopt;
  }
  const std::string text = platform::PrefsStore::GetString(key);
  // The pieces are views into text, so text must stay alive and unchanged for as long as they are
  // used.
  std::vector<std::string_view> pieces = PrefsEx::Split(text, ',');
  if (foodId < 0 || static_cast<size_t>(foodId) >= pieces.size()) {
    platform::LogError("Food stock has no entry for food " + std::to_string(foodId) + "; nothing changed");
    return std::nullopt;
  }
  std::string_view piece = pieces[foodId];
  int n = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
  // from_chars stops at the first character it cannot use; comparing end with the end of the piece
  // rejects entries such as 12x or a number with a trailing space.
  if (ec != std::errc() || end != piece.data() + piece.size()) {
    platform::LogError("Food stock entry " + std::to_string(foodId) + " is not a number (" + std::string(piece) +
                       "); nothing changed");
    return std::nullopt;
  }
  // The write comes after all the checks, so rejected input leaves the stock as it was. An entry
  // of 5 becomes 4, and 4 is returned.
  PrefsEx::ExchangeIntArray(key, foodId, n - 1);
  return n - 1;
}

std::string_view FoodEmoji(int foodId) {
  static constexpr std::string_view kEmoji[kFoodCount] = {
      "🍟", "🍘", "🍿", "🌭", "🍔",  // snacks
      "", "🥕", "🌽", "🍅", "🎃",    // vegetables: the mushroom emoji is a red toadstool
      "", "🍬", "", "🍪", "🍰",      // sweets: no emoji is a jelly or a macaron
  };
  return ValidFood(foodId) ? kEmoji[foodId] : std::string_view();
}

std::string_view FoodCardTexture(int foodId) {
  // These are the foods that have no emoji in FoodEmoji. A change in one function needs its match
  // in the other, or a card ends up with two pictures or none.
  switch (foodId) {
    case 5: return "Texture/cards/shiitake";
    case 10: return "Texture/cards/jelly";
    case 12: return "Texture/cards/macaron";
    default: return {};
  }
}

}  // namespace nimlet
