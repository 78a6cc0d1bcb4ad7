// The play room's allowance rules.
#include "core/play_allowance.h"

#include "core/data_manager.h"
#include "core/game_clock.h"

namespace nimlet {

// Picks how a game is paid for and moves the stored time: DataManager works out the shift for a
// spent star, while a given star takes off one gameInterval.
PlayPayment ChoosePayment(int playValue, int tickets) {
  if (playValue > 0) return PlayPayment::Star;
  if (tickets > 0) return PlayPayment::Ticket;
  return PlayPayment::Refused;
}

int64_t FullGameTimeAfterStar(int64_t fullGameTime, int64_t nowUtc) {
  return DataManager::FullGameTimeAfterPlay(fullGameTime, nowUtc);
}

int64_t FullGameTimeAfterAddedStar(int64_t fullGameTime) { return AddSeconds(fullGameTime, -DataManager::gameInterval); }

bool OffersTicketAdvertisement(int playValue, bool rewardLoaded, int64_t lastWatchTicks, int64_t nowUtc) {
  // At exactly 300 whole seconds the offer is still hidden.
  return playValue == 0 && rewardLoaded && WholeSecondsSince(lastWatchTicks, nowUtc) > 300;
}

}  // namespace nimlet
