// The farm's growth rules.
#include "core/farm_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/data_manager.h"
#include "core/game_clock.h"
#include "core/text_table.h"
#include "platform/core/random.h"
#include "platform/core/wall_clock.h"

namespace nimlet::farm {

// Derives the farm's state from a plot's planting stamp and the present time. The goal is the
// stamp plus the plot's growth time, and the rest until that goal feeds the label, the growth
// fraction and the bud's starting hue. Other functions choose and mend the foods, turn hues into
// colours and decide what the advertisement button shows. Nothing is kept between calls, so
// callers hold the stamps, foods and hue themselves.
int GrowSeconds(int plot) { return DataManager::IntGetFoodInterval(plot); }

int64_t GoalTicks(int64_t plantTicks, int plot) { return AddSeconds(plantTicks, GrowSeconds(plot)); }

bool IsRipe(int64_t plantTicks, int plot, int64_t nowTicks) { return nowTicks >= GoalTicks(plantTicks, plot); }

// The inverse of GoalTicks: for plot 1 the stamp lies 300 s before now, so IsRipe already holds at
// this very tick.
int64_t RipePlantTicks(int plot, int64_t nowTicks) { return AddSeconds(nowTicks, -GrowSeconds(plot)); }

int64_t MendedPlantTicks(int64_t plantTicks, int64_t nowTicks) { return std::min(plantTicks, nowTicks); }

float RestSeconds(int64_t goalTicks, int64_t nowTicks) {
  int64_t diff;
  // Saturated stamps sit at the ends of the range; their difference may not fit.
  if (__builtin_sub_overflow(goalTicks, nowTicks, &diff))
    return goalTicks > nowTicks ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
  return static_cast<float>(static_cast<double>(diff) / platform::kTicksPerSecond);
}

float GrowthFraction(float restSeconds, int growSeconds) {
  // Plot numbers without a growth time arrive here as 0; they count as fully grown, and the
  // division by zero is avoided.
  if (growSeconds <= 0) return 1;
  return std::clamp(1 - restSeconds / static_cast<float>(growSeconds), 0.0f, 1.0f);
}

std::string TimeLeftText(float restSeconds, const std::string& lang) {
  // A damaged stamp can put the rest beyond any int; such a label is nonsense anyway.
  const double whole = std::floor(std::clamp<double>(restSeconds, -1e9, 1e9));
  // Rounding down and adding 1 keeps a growing plot from reading 0: a rest of 0.3 s shows 1. A
  // rest of 59.5 s gives 60 and stays in seconds, while 60 s gives 61 and reads 1 minute 1 second.
  const int64_t n = static_cast<int64_t>(whole) + 1;
  // Japanese words for any language but English, as the farm has always shown them.
  const std::string_view shown = lang == "EN" ? "EN" : lang == "TW" || lang == "CN" ? std::string_view(lang) : "JP";
  if (n > 60)
    return TextIn(shown, "FARM_TIME_MIN_SEC", {{"min", static_cast<long long>(n / 60)}, {"sec", static_cast<long long>(n % 60)}});
  return TextIn(shown, "FARM_TIME_SEC", {{"sec", static_cast<long long>(n)}});
}

int FoodGroup(int foodId) {
  // The range test must come before the division, which truncates toward zero and would put food
  // -1 in group 1.
  if (foodId < 0 || foodId >= DataManager::kFoodCount) return 0;
  return foodId / 5 + 1;
}

int FoodForPick(int plot, int pick) { return plot + 5 * pick; }

int ChooseFood(int plot) { return FoodForPick(plot, platform::Random::Range(0, 3)); }

bool IsFoodOfPlot(int plot, int foodId) {
  // Without the plot test, plot 5 would accept foods 5 and 10, which belong to plot 0.
  return plot >= 0 && plot < kPlots && (foodId == plot || foodId == plot + 5 || foodId == plot + 10);
}

std::vector<int32_t> MendedFoods(const std::optional<std::vector<int32_t>>& stored, std::vector<std::string>* problems) {
  std::vector<int32_t> foods = stored.value_or(std::vector<int32_t>{});
  auto note = [&](const std::string& line) {
    if (problems) problems->push_back(line);
  };
  if (stored && foods.size() != static_cast<size_t>(kPlots))
    note("had " + std::to_string(foods.size()) + " elements; now " + std::to_string(kPlots));
  // Short lists are padded with -1, a food no plot grows, so the loop below fills those places;
  // surplus elements are cut off.
  foods.resize(kPlots, -1);
  for (int p = 0; p < kPlots; ++p) {
    if (IsFoodOfPlot(p, foods[p])) continue;
    // Only elements that were really stored are reported: the length line already covers padded
    // places, and an absent list adds no line.
    if (stored && static_cast<size_t>(p) < stored->size())
      note("plot " + std::to_string(p) + " held food " + std::to_string(foods[p]) + ", which it cannot grow");
    foods[p] = ChooseFood(p);
  }
  return foods;
}

glm::vec3 HsvColor(float hueDegrees, float saturation, float value) {
  // fmod keeps the sign of its input, so -30 stays -30 and the next line lifts it to 330.
  float h = std::fmod(std::floor(hueDegrees), 360.0f);
  if (h < 0) h += 360;
  const float s = std::clamp(saturation / 255.0f, 0.0f, 1.0f);
  const float v = std::clamp(value / 255.0f, 0.0f, 1.0f);
  const float c = v * s;
  const float hp = h / 60.0f;
  const float x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
  glm::vec3 rgb(0);
  switch (static_cast<int>(hp)) {
    case 0: rgb = {c, x, 0}; break;
    case 1: rgb = {x, c, 0}; break;
    case 2: rgb = {0, c, x}; break;
    case 3: rgb = {0, x, c}; break;
    case 4: rgb = {x, 0, c}; break;
    default: rgb = {c, 0, x}; break;
  }
  return rgb + glm::vec3(v - c);
}

float StartHue(float restSeconds) {
  // Using floor keeps negative rests in range as well: 23 s gives 0.3 of a turn, or 108 degrees,
  // and -1 s gives 0.9, or 324.
  const double turns = static_cast<double>(restSeconds) / 10;
  return static_cast<float>((turns - std::floor(turns)) * 360);
}

float NextHue(float hue, float dtSeconds) {
  hue -= 72 * dtSeconds;
  // A long frame may take more than a turn; one wrap per turn keeps it above 0.
  while (hue <= 0) hue += 360;
  return hue;
}

float RipeHue(int foodId) {
  switch (FoodGroup(foodId)) {
    case 2: return 100;
    case 3: return 340;
    default: return 30;
  }
}

int FoodStockAchievement(int totalFood) {
  switch (totalFood) {
    case 20: return 23;
    case 50: return 24;
    case 100: return 25;
    case 300: return 26;
    default: return 0;
  }
}

FlowerVideoState FlowerVideoStateAt(std::optional<int64_t> lastSeconds, int64_t nowSeconds, bool adLoaded) {
  FlowerVideoState s;
  if (!lastSeconds) {
    s.usable = true;
    return s;
  }
  if (nowSeconds - *lastSeconds >= kVideoCoolDownSeconds && adLoaded) {
    s.usable = true;
    return s;
  }
  if (!adLoaded) {
    s.timerText = GameText("AD_NONE");
    return s;
  }
  // A stamp ahead of the clock (set back) never shows more than the whole cool-down.
  const int64_t left = std::clamp<int64_t>(*lastSeconds + kVideoCoolDownSeconds + 1 - nowSeconds, 0,
                                           kVideoCoolDownSeconds + 1);
  char buf[16];
  // Fewer than 900 s have passed when this is reached, so the lowest countdown shown is 00:02, at
  // 899 s.
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
  s.timerText = buf;
  return s;
}

std::string FertilizerCountText(int count, const std::string& lang) {
  return TextIn(lang, "FARM_OWNED", {{"count", count}});
}

}  // namespace nimlet::farm
