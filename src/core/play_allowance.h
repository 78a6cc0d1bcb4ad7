// The play room's allowance rules: which payment a game takes, what spending or adding
// a star does to "FULL_GAME_TIME", and when the ticket advertisement is offered. The
// star table itself is DataManager::CalcPlayAllowance.
//
// Contract: pure functions of stored times (UTC ticks) and counts; any thread.
#pragma once

#include <cstdint>

namespace nimlet {

enum class PlayPayment {
  Star,     // a star is available: it pays
  Ticket,   // no star, at least one ticket
  Refused,  // neither: nothing is spent
};

// Stars are used first; a ticket only when no star is left.
PlayPayment ChoosePayment(int playValue, int tickets);

// "FULL_GAME_TIME" after one star was spent at nowUtc: all full → now + 900 s; one or
// two stars short (1 .. 1800 s) → 900 s later; otherwise now + 2700 s.
int64_t FullGameTimeAfterStar(int64_t fullGameTime, int64_t nowUtc);

// "FULL_GAME_TIME" after a star was given: 900 s earlier.
int64_t FullGameTimeAfterAddedStar(int64_t fullGameTime);

// The add-ticket button shows when no star is left, a rewarded advertisement is loaded and
// more than 300 whole seconds passed since the last ticket advertisement.
bool OffersTicketAdvertisement(int playValue, bool rewardLoaded, int64_t lastWatchTicks, int64_t nowUtc);

}  // namespace nimlet
