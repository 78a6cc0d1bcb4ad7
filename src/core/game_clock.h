// Time arithmetic of the game clock on UTC ticks (100 ns since 0001-01-01), safe for any
// stored stamp: a damaged stamp far in the past or future saturates instead of wrapping.
//
// Contract: pure functions, any thread.
#pragma once

#include <cstdint>

namespace nimlet {

// Whole seconds from stamp to now, the fraction dropped toward zero (negative when the
// stamp lies ahead, as after the device clock was set back).
int64_t WholeSecondsSince(int64_t stampTicks, int64_t nowTicks);
// stamp + seconds, saturating at the ends of the tick range.
int64_t AddSeconds(int64_t stampTicks, int64_t seconds);
// An int64 brought into the int range.
int ClampToInt(int64_t value);

}  // namespace nimlet
