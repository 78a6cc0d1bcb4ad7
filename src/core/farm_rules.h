// The farm's growth rules: when a plot is ripe, what its label reads while it grows,
// which food it grows next, how a bud's colour turns and when the advertisement boost
// may be used again. Scenes apply them; nothing here touches scene objects.
//
// Contract: pure functions of their arguments (ChooseFood draws from platform::Random).
// Times are UTC ticks (100 ns) unless a name says seconds. Plots are 0 .. 4; the
// growth times are DataManager::IntGetFoodInterval's. Main thread only for ChooseFood,
// any thread for the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace nimlet::farm {

inline constexpr int kPlots = 5;
// Seconds between two advertisement boosts.
inline constexpr int64_t kVideoCoolDownSeconds = 900;
// A boosted flower finishes on screen within this many seconds.
inline constexpr int64_t kBoostFinishSeconds = 5;

// Growth time of a plot in seconds (60, 300, 600, 1800, 3600); 0 for any other number.
int GrowSeconds(int plot);
// The moment the plot's food is ripe: planting time + growth time.
int64_t GoalTicks(int64_t plantTicks, int plot);
// Ripe once now has reached the goal (exactly at it included).
bool IsRipe(int64_t plantTicks, int plot, int64_t nowTicks);
// The planting time that makes the plot ripe exactly now.
int64_t RipePlantTicks(int plot, int64_t nowTicks);
// A planting time later than now (the device clock was set back, or a damaged save)
// would keep the plot from ripening for as long as the clock lags; it counts as planted
// now, so no plot ever waits longer than its growth time. Other times pass unchanged.
int64_t MendedPlantTicks(int64_t plantTicks, int64_t nowTicks);

// Seconds from now to goal (negative once passed).
float RestSeconds(int64_t goalTicks, int64_t nowTicks);
// How far the plot has grown, 0 .. 1: 1 - rest / growth time, clamped.
float GrowthFraction(float restSeconds, int growSeconds);
// The label of a growing plot: n = whole part of rest + 1; above 60 it reads minutes and
// seconds ("4分5秒", in English "4m 5s"), otherwise seconds ("45秒", "45s"). lang is
// the stored language code: "EN" gives the English units, any other the Japanese ones.
std::string TimeLeftText(float restSeconds, const std::string& lang);

// Food groups by food number: 1 snack (0 .. 4), 2 vegetable (5 .. 9), 3 sweet (10 .. 14);
// 0 for a number that is no food.
int FoodGroup(int foodId);
// The food a plot grows for a pick of 0, 1 or 2: plot, plot + 5, plot + 10.
int FoodForPick(int plot, int pick);
// A new food for the plot, each of the three equally likely.
int ChooseFood(int plot);
// True when foodId is one a plot can grow (plot, plot + 5 or plot + 10).
bool IsFoodOfPlot(int plot, int foodId);
// The stored foods mended: a missing, damaged or wrong-length array gets a new food for
// each plot it lacks a valid one for. problems lists what was mended (empty: nothing).
std::vector<int32_t> MendedFoods(const std::optional<std::vector<int32_t>>& stored, std::vector<std::string>* problems);

// Colour of HSV with hue in degrees (any value, reduced into 0 .. 359) and saturation
// and value on 0 .. 255, as RGB 0 .. 1.
glm::vec3 HsvColor(float hueDegrees, float saturation, float value);
// The bud's hue at planting: fractional part of (seconds until goal / 10) × 360.
float StartHue(float restSeconds);
// The bud's hue after dt seconds: 72 degrees a second less, wrapped above 0.
float NextHue(float hue, float dtSeconds);
// The ripe flower's hue by food group: snack 30, vegetable 100, sweet 340.
float RipeHue(int foodId);

// Achievement for a total food stock: 20 → 23, 50 → 24, 100 → 25, 300 → 26, else 0.
int FoodStockAchievement(int totalFood);

// What the advertisement button shows at a moment.
struct FlowerVideoState {
  bool usable = false;
  std::string timerText;  // "mm:ss", or "No Ads"; empty while usable
};
// lastSeconds: "LAST_MOVIE_TIME_FOR_FLOWER" in whole UTC seconds, none when never
// watched. Usable when never watched, or 900 s have passed and an advertisement is
// loaded; otherwise the countdown stored + 901 - now as "mm:ss" (15:01 right after),
// or "No Ads" when none is loaded.
FlowerVideoState FlowerVideoStateAt(std::optional<int64_t> lastSeconds, int64_t nowSeconds, bool adLoaded);

// The growth regulator count of the dialog: "所持数 n" in Japanese, "x n" otherwise.
std::string FertilizerCountText(int count, const std::string& lang);

}  // namespace nimlet::farm
