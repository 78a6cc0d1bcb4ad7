// The feeling scale, the food bars and the record page's texts.
#include "core/record_page_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nimlet::RecordPageRules {

namespace {

struct FeelingRow {
  float above;  // love must exceed this
  int step;
  TextQuad word;
};

// Highest first; the first bound love exceeds decides.
const FeelingRow kFeelings[] = {
    {175, 28, {"最愛", "Overjoyed", "最愛", "最爱"}},
    {150, 27, {"かんしゃ", "Delighted", "謝謝", "感谢"}},
    {125, 26, {"かんどう", "Grateful", "感動", "感动"}},
    {100, 25, {"かんげき", "Respectful", "感激", "感激"}},
    {95, 24, {"しあわせ", "Happy", "幸福", "幸福"}},
    {90, 23, {"きぼう", "Glad", "希望", "希望"}},
    {85, 22, {"まんぞく", "Pleased", "滿足", "满足"}},
    {80, 21, {"あんしん", "Hilarious", "安心", "安心"}},
    {75, 20, {"よろこび", "Joyful", "喜悅", "喜悦"}},
    {70, 19, {"うれしい", "Thrilled", "高興", "高兴"}},
    {65, 18, {"たのしい", "Comfortable", "開心", "开心"}},
    {60, 17, {"るんるん", "Serene", "愉快", "愉快"}},
    {55, 16, {"ほっこり", "Relax", "暖烘烘", "暖烘烘"}},
    {50, 15, {"ふつう", "Good", "平時", "平时"}},
    {45, 14, {"まあまあ", "Not good", "還可以", "还可以"}},
    {40, 13, {"とまどい", "Restless", "混亂", "混乱"}},
    {35, 12, {"ふあん", "Uneasy", "不安", "不安"}},
    {30, 11, {"ゆううつ", "Gloomy", "憂鬱", "忧郁"}},
    {25, 10, {"ふきげん", "Grumpy", "心情不好", "心情不好"}},
    {20, 9, {"ふゆかい", "Unpleased", "不愉快", "不愉快"}},
    {15, 8, {"せつない", "Depressed", "難過", "难过"}},
    {10, 7, {"さみしい", "Sad", "寂寞", "寂寞"}},
    {5, 6, {"かなしい", "Painful", "悲哀", "悲哀"}},
    {0, 5, {"つらい", "Tearful", "痛苦", "痛苦"}},
    {-10, 4, {"むなしい", "Discouraged", "空虛", "空虛"}},
    {-20, 3, {"しつぼう", "Grieving", "失望", "失望"}},
    {-30, 2, {"ぜつぼう", "Disappointed", "絕望", "绝望"}},
};
const TextQuad kLonely{"こどく", "Despair", "孤單", "孤独"};

std::string Percent(int points, float share) {
  if (points == 0) return "0%";
  return std::to_string(static_cast<int>(std::floor(share * 100))) + "%";
}

}  // namespace

Feeling FeelingOf(float love) {
  for (const FeelingRow& r : kFeelings)
    if (love > r.above) return {r.step, r.word};
  return {1, kLonely};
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
  const float total = static_cast<float>(sweets) + static_cast<float>(snack) + static_cast<float>(vegetable);
  if (total > 0) {
    b.showVegetable = true;
    b.snackShare = static_cast<float>(snack) / total;
    b.sweetsShare = static_cast<float>(sweets) / total;
    b.vegetableShare = static_cast<float>(vegetable) / total;
  }
  b.snackLabel = Percent(snack, b.snackShare);
  b.sweetsLabel = Percent(sweets, b.sweetsShare);
  b.vegetableLabel = Percent(vegetable, b.vegetableShare);
  b.snackX = b.snackShare * 180 - 180;
  b.sweetsX = 180 - b.sweetsShare * 180;
  b.vegetableX = std::clamp(b.snackX + b.sweetsX, -110.0f, 110.0f);
  return b;
}

std::string GenerationText(int n) {
  const std::string s = std::to_string(n);
  return StringTranslationText(s + "人目", s + "th", "第" + s + "人", "第" + s + "人");
}

std::string AgeText(int age) {
  const std::string s = std::to_string(age);
  return StringTranslationText(s + "さい", "Age " + s, s + "歳", s + "岁");
}

std::string SizeText(float scale) {
  // Rounded up to one decimal; the small epsilon keeps 0.5 × 6 at 3.0, not 3.1.
  const double cm = std::ceil(static_cast<double>(scale) * 60.0 - 1e-4) / 10.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", cm);
  const std::string s = buf;
  return s + StringTranslationText("センチ", "cm", "厘米", "厘米");
}

std::string CallQuestion(const std::string& nickname) {
  return StringTranslationText("「" + nickname + "」を\n呼び出しますか？", "Is “" + nickname + "” called?",
                               "叫出「" + nickname + "」嗎？", "叫出「" + nickname + "」吗？");
}

std::string NoFoodText() { return StringTranslationText("特になし", "nothing", "沒有", "没有"); }

}  // namespace nimlet::RecordPageRules
