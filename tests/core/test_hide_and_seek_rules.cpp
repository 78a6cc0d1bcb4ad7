// Hide-and-seek's rules: clock, time bonus, catches, the compass and the hiding places.
#include "core/hide_and_seek_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace nimlet {
namespace {

// The clock shows the whole seconds left plus one, so 100.0 reads 101 and 0.2 still reads 1. The
// colour goes by the exact time and not by the number shown: 49.9 reads 50 and is yellow, while
// exactly 50.0 has no colour yet, and exactly 10.0 is still yellow.
TEST(HideAndSeekRulesTest, TheClockShowsTheSecondUnderwayAndTurnsYellowThenRed) {
  struct Case {
    float left;
    int shown;
    const char* colour;  // "", "yellow", "red"
  } cases[] = {
      {100.0f, 101, ""}, {99.99f, 100, ""}, {50.0f, 51, ""},     {49.9f, 50, "yellow"},
      {10.0f, 11, "yellow"}, {9.99f, 10, "red"}, {0.2f, 1, "red"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockSeconds(c.left), c.shown) << c.left;
    const std::optional<glm::vec4> colour = ClockColour(c.left);
    if (std::string(c.colour).empty()) {
      EXPECT_FALSE(colour) << c.left;
    } else {
      ASSERT_TRUE(colour) << c.left;
      // Green is enough to tell the two colours apart, as red has none of it.
      EXPECT_FLOAT_EQ(colour->g, std::string(c.colour) == "red" ? 0.0f : 0.92156863f) << c.left;
    }
  }
}

// The bonus drops the fraction where the clock counts it as a second underway: with 37.4 left the
// clock reads 38 but 37 is paid.
TEST(HideAndSeekRulesTest, TheTimeBonusIsTheWholeSecondsLeftAndNothingOnceRunOut) {
  EXPECT_EQ(TimeBonus(37.4f), 37);
  EXPECT_EQ(TimeBonus(37.99f), 37);
  EXPECT_EQ(TimeBonus(0.0f), 0);
  EXPECT_EQ(TimeBonus(-0.016f), 0);  // the last frame overshoots
}

TEST(HideAndSeekRulesTest, RangersPayTenAndThePlayersNimletFifty) {
  int total = 0;
  for (const char* ranger : kRangerNames) {
    EXPECT_EQ(CatchCoins(ranger), 10) << ranger;
    total += CatchCoins(ranger);
  }
  EXPECT_EQ(HiderMark("MofuRangerPink"), 5);
  EXPECT_EQ(HiderMark("god"), 0);
  total += CatchCoins("god");
  EXPECT_EQ(total, 100);  // all six
}

// With several still hidden the highest index wins, so 0, 1 and 2 give 2. Once all are found there
// is no target, and callers must handle the empty result.
TEST(HideAndSeekRulesTest, TheCompassPointsAtTheLastHiderStillHidden) {
  EXPECT_EQ(CompassTarget({true, true, true, true, true, true}), 5);
  EXPECT_EQ(CompassTarget({true, true, true, false, false, false}), 2);
  EXPECT_EQ(CompassTarget({true, false, false, false, false, false}), 0);
  EXPECT_EQ(CompassTarget({false, false, false, false, false, false}), std::nullopt);
}

TEST(HideAndSeekRulesTest, SixDifferentPlacesOrNoneWhenTheRoomHasTooFew) {
  // A draw that repeats itself is drawn again until the six differ.
  const int seq[] = {3, 3, 0, 7, 0, 7, 2, 9, 5};
  int i = 0;
  const std::vector<int> places = DrawHidingPlaces(10, [&](int) { return seq[i++]; });
  EXPECT_EQ(places, (std::vector<int>{3, 0, 7, 2, 9, 5}));
  EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), 6u);
  // Five places cannot hold six hiders. The size has to be checked before drawing, since redrawing
  // a constant 0 would never end.
  EXPECT_TRUE(DrawHidingPlaces(5, [](int) { return 0; }).empty());
}

}  // namespace
}  // namespace nimlet
