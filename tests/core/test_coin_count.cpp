// The result screen's coin count-up and the flying coins' size.
#include "core/coin_count.h"

#include <gtest/gtest.h>

namespace nimlet {
namespace {

// Counts from start to target step by step; returns how many steps sounded.
int CountUp(int start, int target, int* steps) {
  int shown = start, sounds = 0;
  *steps = 0;
  while (shown < target) {
    const CoinCountStep s = NextCoinCount(shown, target);
    EXPECT_EQ(s.shown, shown + 1);
    EXPECT_EQ(s.coinSound, s.shown % 2 == 0);
    sounds += s.coinSound;
    shown = s.shown;
    ++*steps;
  }
  return sounds;
}

TEST(CoinCountTest, TheSoundPlaysOnEvenTotalsSoOnEverySecondCoin) {
  struct Case {
    int start, won, sounds;
  } cases[] = {
      {101, 37, 19},  // odd start: 102, 104, ... 138
      {100, 37, 18},  // even start: 102 ... 136
      {0, 1, 0},
      {7, 0, 0},
  };
  for (const Case& c : cases) {
    int steps = 0;
    EXPECT_EQ(CountUp(c.start, c.start + c.won, &steps), c.sounds) << c.start << " + " << c.won;
    EXPECT_EQ(steps, c.won);
  }
}

TEST(CoinCountTest, AReachedOrPassedTotalStaysSilent) {
  EXPECT_EQ(NextCoinCount(50, 50).shown, 50);
  EXPECT_FALSE(NextCoinCount(50, 50).coinSound);
  EXPECT_EQ(NextCoinCount(60, 50).shown, 60);
}

TEST(CoinCountTest, ASkipLeavesOneStepAndDoesNothingBeforeTheCountUp) {
  EXPECT_EQ(SkipCoinCount(10, 47, true), 46);
  EXPECT_EQ(NextCoinCount(SkipCoinCount(10, 47, true), 47).shown, 47);
  EXPECT_EQ(SkipCoinCount(10, 47, false), 10);  // the count-up has not started
  EXPECT_EQ(SkipCoinCount(47, 47, true), 47);   // already there
}

TEST(CoinCountTest, CoinSpritesShrinkAsTheWinGrows) {
  EXPECT_FLOAT_EQ(CoinSpriteScale(1), 1.5f);
  EXPECT_FLOAT_EQ(CoinSpriteScale(9), 1.5f);
  EXPECT_FLOAT_EQ(CoinSpriteScale(10), 1.0f);
  EXPECT_FLOAT_EQ(CoinSpriteScale(50), 1.0f);
  EXPECT_FLOAT_EQ(CoinSpriteScale(99), 1.0f);
  EXPECT_FLOAT_EQ(CoinSpriteScale(100), 0.5f);
}

}  // namespace
}  // namespace nimlet
