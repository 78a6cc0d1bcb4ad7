// The feeling scale, the food bars and the record page's texts.
#include "core/record_page_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text_table.h"

namespace nimlet::RecordPageRules {

namespace {

// Turns a record's raw numbers into what its page shows. FeelingOf walks the table below for a
// step and word, which GetFeeling joins into one text. ChangeFoodUI goes from counts to shares,
// and from the shares to labels and positions, so the shares must be set first. The remaining
// functions fill a single number or name into a text of the current language.
struct FeelingRow {
  float above;  // love must exceed this
  int step;
  const char* word;  // text id
};

// Highest first; the first bound love exceeds decides.
const FeelingRow kFeelings[] = {
    {175, 28, TextId("MOOD_OVERJOYED")},
    {150, 27, TextId("MOOD_DELIGHTED")},
    {125, 26, TextId("MOOD_GRATEFUL")},
    {100, 25, TextId("MOOD_RESPECTFUL")},
    {95, 24, TextId("MOOD_HAPPY")},
    {90, 23, TextId("MOOD_GLAD")},
    {85, 22, TextId("MOOD_PLEASED")},
    {80, 21, TextId("MOOD_RELIEVED")},
    {75, 20, TextId("MOOD_JOYFUL")},
    {70, 19, TextId("MOOD_THRILLED")},
    {65, 18, TextId("MOOD_CHEERFUL")},
    {60, 17, TextId("MOOD_BOUNCY")},
    {55, 16, TextId("MOOD_COSY")},
    {50, 15, TextId("MOOD_OK")},
    {45, 14, TextId("MOOD_SO_SO")},
    {40, 13, TextId("MOOD_PUZZLED")},
    {35, 12, TextId("MOOD_UNEASY")},
    {30, 11, TextId("MOOD_GLOOMY")},
    {25, 10, TextId("MOOD_GRUMPY")},
    {20, 9, TextId("MOOD_DISPLEASED")},
    {15, 8, TextId("MOOD_WISTFUL")},
    {10, 7, TextId("MOOD_LONELY")},
    {5, 6, TextId("MOOD_SAD")},
    {0, 5, TextId("MOOD_HURTING")},
    {-10, 4, TextId("MOOD_EMPTY")},
    {-20, 3, TextId("MOOD_DISAPPOINTED")},
    {-30, 2, TextId("MOOD_DESPAIRING")},
};
// The word of step 1, for a love of -30 or less, which exceeds no bound in the table.
const char* const kLonely = TextId("MOOD_FORLORN");

std::string Percent(int points, float share) {
  if (points == 0) return "0%";
  // Rounded down, so the labels need not add up to 100: three equal counts show 33% each.
  return std::to_string(static_cast<int>(std::floor(share * 100))) + "%";
}

}  // namespace

Feeling FeelingOf(float love) {
  // The bound itself belongs to the step below: 50 gives step 14, 50.5 gives step 15. Rows out of
  // descending order would hide the higher steps, since the first match returns.
  for (const FeelingRow& r : kFeelings)
    if (love > r.above) return {r.step, TextAll(r.word)};
  return {1, TextAll(kLonely)};
}

std::string GetFeeling(float love) {
  const Feeling f = FeelingOf(love);
  return std::to_string(f.step) + "/" + StringTranslationText(f.word);
}

FoodBars ChangeFoodUI(int sweets, int snack, int vegetable) {
  FoodBars b;
  // Damaged records can hold negative counts; they count as none.
  sweets = std::max(0, sweets);
  snack = std::max(0, snack);
  vegetable = std::max(0, vegetable);
  // Each count is converted before adding, so large counts cannot overflow an int.
  const float total = static_cast<float>(sweets) + static_cast<float>(snack) + static_cast<float>(vegetable);
  // With no food at all the division is skipped: the shares stay 0, the labels read "0%" and the
  // vegetable bar stays hidden.
  if (total > 0) {
    b.showVegetable = true;
    b.snackShare = static_cast<float>(snack) / total;
    b.sweetsShare = static_cast<float>(sweets) / total;
    b.vegetableShare = static_cast<float>(vegetable) / total;
  }
  b.snackLabel = Percent(snack, b.snackShare);
  b.sweetsLabel = Percent(sweets, b.sweetsShare);
  b.vegetableLabel = Percent(vegetable, b.vegetableShare);
  // A snack share of 0 puts x at -180 and a full share at 0; sweets mirror this from 180 down to
  // 0.
  b.snackX = b.snackShare * 180 - 180;
  b.sweetsX = 180 - b.sweetsShare * 180;
  // The sum equals 180 × (snack share - sweets share): shares of 0.5 and 0.25 give -90 + 135 = 45.
  // Snacks alone would give 180, which the clamp holds at 110.
  b.vegetableX = std::clamp(b.snackX + b.sweetsX, -110.0f, 110.0f);
  return b;
}

std::string GenerationText(int n) {
  return GameText("RECORD_GENERATION", {{"number", n}});
}

std::string AgeText(int age) {
  return GameText("RECORD_AGE", {{"age", age}});
}

std::string SizeText(float scale) {
  // Rounded up to one decimal; the small epsilon keeps 0.5 × 6 at 3.0, not 3.1.
  const double cm = std::ceil(static_cast<double>(scale) * 60.0 - 1e-4) / 10.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", cm);
  return GameText("RECORD_HEIGHT", {{"height", std::string(buf)}});
}

std::string CallQuestion(const std::string& nickname) {
  return GameText("RECORD_CALL_ASK", {{"name", nickname}});
}

std::string NoFoodText() { return GameText("RECORD_NO_FOOD"); }

}  // namespace nimlet::RecordPageRules
