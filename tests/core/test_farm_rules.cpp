// The farm's growth rules: ripeness at its edges, the label while growing, the food
// choice, the bud colours and the advertisement boost's cool-down.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/farm_rules.h"
#include "core/text_table.h"
#include "platform/core/random.h"
#include "platform/core/wall_clock.h"

namespace nimlet::farm {
namespace {

// Covers the farm's rules with explicit times, so no test has to wait for a clock. Planting times
// are ticks measured against the fixed kNow: GoalTicks gives the ripe moment, RestSeconds what is
// left until then, and GrowthFraction the bud's progress. The advertisement's cool-down works in
// plain seconds instead. Tests that draw random foods seed the generator first, so their results
// repeat.
constexpr int64_t kSecond = platform::kTicksPerSecond;
const int64_t kNow = platform::WallClock::FromCivil(2026, 12, 23, 6, 0, 0);

TEST(FarmRules, RipeExactlyAtTheGrowthTimeAndNotATickBefore) {
  // The growth times are spelled out here and not taken from GrowSeconds, so a change to the rules
  // shows up as a failure.
  const int grow[kPlots] = {60, 300, 600, 1800, 3600};
  for (int p = 0; p < kPlots; ++p) {
    SCOPED_TRACE(p);
    const int64_t planted = kNow - grow[p] * kSecond;
    EXPECT_TRUE(IsRipe(planted, p, kNow));
    EXPECT_FALSE(IsRipe(planted + 1, p, kNow));
    EXPECT_TRUE(IsRipe(RipePlantTicks(p, kNow), p, kNow));
    EXPECT_FLOAT_EQ(RestSeconds(GoalTicks(planted, p), kNow), 0);
  }
  // Plots run from 0 to 4; an index outside that range gives 0 seconds.
  EXPECT_EQ(GrowSeconds(5), 0);
  EXPECT_EQ(GrowSeconds(-1), 0);
}

TEST(FarmRules, AClockSetBackNeverMakesAPlotWaitLongerThanItsGrowthTime) {
  // Planted "an hour from now": the clock went back an hour after planting.
  const int64_t ahead = kNow + 3600 * kSecond;
  EXPECT_FALSE(IsRipe(ahead, 0, kNow));
  // Moving the stamp back to now limits the wait to the plot's own 60 s. Left alone, it would take
  // 3660 s.
  const int64_t mended = MendedPlantTicks(ahead, kNow);
  EXPECT_EQ(mended, kNow);
  EXPECT_TRUE(IsRipe(mended, 0, kNow + 60 * kSecond));
  EXPECT_FLOAT_EQ(GrowthFraction(RestSeconds(GoalTicks(ahead, 0), kNow), 60), 0) << "the bud never shrinks below 0";
  // A time in the past is left alone, and stamps at the ends of the range do not wrap.
  EXPECT_EQ(MendedPlantTicks(kNow - 5, kNow), kNow - 5);
  // Subtracting from the smallest stamp or adding a growth time to the largest would overflow
  // int64. The first must still read as long ripe and the second as not ripe.
  EXPECT_TRUE(IsRipe(INT64_MIN, 4, kNow));
  EXPECT_FALSE(IsRipe(INT64_MAX, 0, kNow));
}

TEST(FarmRules, TimeLeftReadsMinutesAboveSixtySecondsInEachLanguage) {
  struct Case {
    float rest;
    const char* ja;
    const char* en;
  };
  // The label shows the whole seconds plus one: 59.0 reads 60, and 244.2 becomes 245, which is 4
  // minutes 5. Minutes begin only above 60, so 60 is shown as seconds and 61 as 1 minute 1, and
  // 3600 stays 60 minutes because there are no hours.
  const Case cases[] = {
      {59.99f, "60秒", "60s"},      {59.0f, "60秒", "60s"},        {58.5f, "59秒", "59s"},
      {60.0f, "1分1秒", "1m 1s"},   {244.2f, "4分5秒", "4m 5s"},   {44.5f, "45秒", "45s"},
      {1799.9f, "30分0秒", "30m 0s"}, {3599.5f, "60分0秒", "60m 0s"}, {0.2f, "1秒", "1s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    EXPECT_EQ(TimeLeftText(c.rest, "JP"), c.ja);
    EXPECT_EQ(TimeLeftText(c.rest, "TW"), c.ja) << "every language but English keeps 分 and 秒";
    EXPECT_EQ(TimeLeftText(c.rest, "EN"), c.en);
  }
  // This value is far beyond any integer type, and converting it directly would be undefined; some
  // text must still come out.
  EXPECT_FALSE(TimeLeftText(3.0e38f, "EN").empty());
}

TEST(FarmRules, EachPlotGrowsItsSnackItsVegetableOrItsSweetEquallyOften) {
  platform::Random::Seed(11);
  for (int p = 0; p < kPlots; ++p) {
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[ChooseFood(p)];
    ASSERT_EQ(seen.size(), 3u) << "plot " << p;
    for (int pick = 0; pick < 3; ++pick) {
      const int food = FoodForPick(p, pick);
      EXPECT_EQ(FoodGroup(food), pick + 1);
      // With 3000 draws each food is expected 1000 times, with a standard deviation of about 26,
      // so 120 leaves ample room.
      EXPECT_NEAR(seen[food], 1000, 120) << "plot " << p << " food " << food;
    }
  }
}

TEST(FarmRules, DamagedStoredFoodsAreReplacedPlotByPlot) {
  platform::Random::Seed(3);
  std::vector<std::string> problems;
  // Plot 1 may grow 1, 6, 11: 7 is plot 2's; plot 4's 99 is no food at all.
  const std::vector<int32_t> mended = MendedFoods(std::vector<int32_t>{0, 7, 12, 3, 99}, &problems);
  ASSERT_EQ(mended.size(), 5u);
  EXPECT_EQ(mended[0], 0);
  EXPECT_EQ(mended[2], 12);
  EXPECT_EQ(mended[3], 3);
  EXPECT_TRUE(IsFoodOfPlot(1, mended[1]));
  EXPECT_TRUE(IsFoodOfPlot(4, mended[4]));
  EXPECT_EQ(problems.size(), 2u);

  problems.clear();
  // The 5 is valid on plot 0 and is kept; the other four plots are filled in.
  const std::vector<int32_t> shortOne = MendedFoods(std::vector<int32_t>{5}, &problems);
  ASSERT_EQ(shortOne.size(), 5u);
  EXPECT_EQ(shortOne[0], 5);
  EXPECT_EQ(problems.size(), 1u) << "one line for the length";

  problems.clear();
  const std::vector<int32_t> fresh = MendedFoods(std::nullopt, &problems);
  for (int p = 0; p < kPlots; ++p) EXPECT_TRUE(IsFoodOfPlot(p, fresh[p]));
  EXPECT_TRUE(problems.empty()) << "a first start is no repair";
}

TEST(FarmRules, BudColoursTurnOnceEveryFiveSecondsAndFlowersFollowTheirGroup) {
  EXPECT_NEAR(NextHue(100, 1), 28, 1e-4);
  // The hue falls by 72 degrees a second: 10 - 36 = -26, which wraps to 334.
  EXPECT_NEAR(NextHue(10, 0.5f), 334, 1e-4);
  // 30 s turn the hue by 2160 degrees, so adding 360 just once would leave it far below 0.
  EXPECT_GT(NextHue(10, 30), 0) << "a long frame still wraps above 0";
  EXPECT_NEAR(StartHue(25), 180, 1e-3);
  EXPECT_NEAR(StartHue(60), 0, 1e-3);
  const glm::vec3 red = HsvColor(0, 255, 255), green = HsvColor(480, 255, 255);
  EXPECT_NEAR(red.r, 1, 1e-5);
  EXPECT_NEAR(red.g, 0, 1e-5);
  EXPECT_NEAR(green.g, 1, 1e-5) << "480 reduces to 120";
  // With saturation 0 the hue has no effect, and the result is a grey of 128/255.
  EXPECT_NEAR(HsvColor(200, 0, 128).b, 128 / 255.0f, 1e-5);
  // Foods 0 to 4, 5 to 9 and 10 to 14 form the three groups, and each group has one ripe hue. 15
  // is past the last food and belongs to group 0, meaning none.
  EXPECT_EQ(RipeHue(2), 30);
  EXPECT_EQ(RipeHue(7), 100);
  EXPECT_EQ(RipeHue(14), 340);
  EXPECT_EQ(FoodGroup(15), 0);
}

TEST(FarmRules, FoodStockAchievementsOnlyAtTheExactTotals) {
  const std::map<int, int> expected = {{19, 0}, {20, 23}, {21, 0}, {50, 24}, {100, 25}, {300, 26}, {301, 0}};
  for (const auto& [total, no] : expected) EXPECT_EQ(FoodStockAchievement(total), no) << total;
}

TEST(FarmRules, TheAdvertisementBoostWaitsNineHundredSecondsAndALoadedAdvertisement) {
  const int64_t t = 1'000'000;
  EXPECT_TRUE(FlowerVideoStateAt(std::nullopt, t, false).usable) << "never watched: always usable";
  // The arguments are the last watch, the present time and whether an advertisement is loaded. The
  // timer shows one second more than is left: 900 s reads 15:01, and 1 s reads 00:02.
  FlowerVideoState s = FlowerVideoStateAt(t, t, true);
  EXPECT_FALSE(s.usable);
  EXPECT_EQ(s.timerText, "15:01");
  EXPECT_EQ(FlowerVideoStateAt(t, t + 899, true).timerText, "00:02");
  EXPECT_TRUE(FlowerVideoStateAt(t, t + 900, true).usable);
  // The wait is over here, but nothing is loaded, so a notice takes the timer's place.
  s = FlowerVideoStateAt(t, t + 900, false);
  EXPECT_FALSE(s.usable);
  EXPECT_EQ(s.timerText, GameText("AD_NONE"));
  // A stamp 5000 s ahead would mean 5900 s to wait; the rest is limited to the full 900.
  EXPECT_EQ(FlowerVideoStateAt(t + 5000, t, true).timerText, "15:01") << "a stamp ahead never shows more";
  EXPECT_EQ(FertilizerCountText(3, "JP"), "所持数 3");
  EXPECT_EQ(FertilizerCountText(0, "EN"), "x 0");
}

}  // namespace
}  // namespace nimlet::farm
