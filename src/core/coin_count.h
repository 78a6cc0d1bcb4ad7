// The result screen's coin count-up: one coin a step from the total shown when the game
// started up to the real total, the coin sound on even totals, and the skip that lets the
// next step land on the total. Also the size of a flying coin sprite by the amount won.
//
// Contract: pure functions; any thread.
#pragma once

namespace nimlet {

// Seconds that must have passed before the count-up adds the next coin.
inline constexpr double kCoinCountInterval = 0.06;

struct CoinCountStep {
  int shown = 0;           // the total to show after this step
  bool coinSound = false;  // "SE_coin" plays: the new total is even
};

// The next step from shown toward target; a total already reached (or passed, after a
// spend elsewhere) stays as it is, silently.
CoinCountStep NextCoinCount(int shown, int target);

// The shown total after a skip: one short of the target while counting, so that the next
// step reaches it; unchanged before the count-up may be skipped or once it is done.
int SkipCoinCount(int shown, int target, bool canSkip);

// Scale of each flying coin for a win of value coins: 1.5 below 10, 1 below 100, else 0.5.
float CoinSpriteScale(int value);

}  // namespace nimlet
