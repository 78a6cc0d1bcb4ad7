/*
 * Turns the time left, a hider's name or the hidden flags into the clock, coins and compass
 * target, and draws the hiding places. CatchCoins builds on HiderMark, so a name that is not a
 * ranger's earns the higher pay. Nothing is kept between calls.
 */
#include "core/hide_and_seek_rules.h"

#include <algorithm>
#include <cmath>

namespace nimlet {

// 99.5 shows 100 and 0.4 shows 1, but exactly 100 shows 101.
int ClockSeconds(float countDownTimer) { return static_cast<int>(countDownTimer) + 1; }

std::optional<glm::vec4> ClockColour(float countDownTimer) {
  if (countDownTimer < 10) return glm::vec4(1, 0, 0, 1);
  if (countDownTimer < 50) return glm::vec4(1, 0.92156863f, 0.015686275f, 1);
  return std::nullopt;
}

int TimeBonus(float countDownTimer) { return static_cast<int>(std::trunc(countDownTimer)); }

int HiderMark(const std::string& name) {
  for (size_t i = 0; i < kRangerNames.size(); ++i)
    if (name == kRangerNames[i]) return static_cast<int>(i) + 1;
  return 0;
}

int CatchCoins(const std::string& name) { return HiderMark(name) > 0 ? 10 : 50; }

std::optional<int> CompassTarget(const std::array<bool, kHiderCount>& hidden) {
  for (int i = kHiderCount - 1; i >= 0; --i)
    if (hidden[i]) return i;
  return std::nullopt;
}

std::vector<int> DrawHidingPlaces(int placeCount, const std::function<int(int)>& draw) {
  std::vector<int> places;
  if (placeCount < kHiderCount) return places;
  while (static_cast<int>(places.size()) < kHiderCount) {
    const int n = draw(placeCount);
    // Draws out of range are retried like duplicates, so draw has to yield six different valid
    // places eventually.
    if (n < 0 || n >= placeCount) continue;
    if (std::find(places.begin(), places.end(), n) == places.end()) places.push_back(n);
  }
  return places;
}

}  // namespace nimlet
