/*
 * Steps a coin total toward its target without storing it: from 7 toward 10, a skip gives 9 and
 * the next step 10.
 */
#include "core/coin_count.h"

namespace nimlet {

CoinCountStep NextCoinCount(int shown, int target) {
  if (shown >= target) return {shown, false};
  const int next = shown + 1;
  return {next, next % 2 == 0};
}

int SkipCoinCount(int shown, int target, bool canSkip) {
  if (!canSkip || shown >= target) return shown;
  return target - 1;
}

float CoinSpriteScale(int value) {
  if (value < 10) return 1.5f;
  if (value < 100) return 1.0f;
  return 0.5f;
}

}  // namespace nimlet
