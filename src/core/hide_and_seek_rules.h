// Hide-and-seek's rules: the time attack's clock (its text and colour), the time bonus,
// what a catch pays, the compass's price and target, the hiders' marks and the draw of six
// different hiding places.
//
// Contract: pure functions; the draw takes its random numbers from the caller. Any thread.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace nimlet {

inline constexpr int kHiderCount = 6;
inline constexpr float kTimeAttackSeconds = 100;
inline constexpr int kCompassCost = 10;

// The rangers in mark order 1 .. 5; mark 0 is the player's nimlet (or the god).
inline const std::array<const char*, 5> kRangerNames = {"MofuRangerRed", "MofuRangerBlue", "MofuRangerYellow",
                                                        "MofuRangerGreen", "MofuRangerPink"};

// The clock of the time attack: the whole seconds left plus one (100 in the first second,
// 1 in the last).
int ClockSeconds(float countDownTimer);
// Its colour: red below 10 s, yellow from 10 s to below 50 s, unchanged (none) from 50 s on.
std::optional<glm::vec4> ClockColour(float countDownTimer);
// Whole seconds left, truncated toward zero: a clock that ran out pays nothing.
int TimeBonus(float countDownTimer);

// The hider's mark: 1 .. 5 for the rangers, 0 for any other name.
int HiderMark(const std::string& name);
// Coins for catching it: 10 for a ranger, 50 for the player's nimlet.
int CatchCoins(const std::string& name);

// The compass points at the last hider still hidden, searched from Pink down to the
// player's nimlet; none when all are caught.
std::optional<int> CompassTarget(const std::array<bool, kHiderCount>& hidden);

// Six different places out of placeCount, each drawn by draw(placeCount) (uniform in
// [0, placeCount)) until it differs from the ones before. Empty when there are fewer
// than six places, since the draw could never finish.
std::vector<int> DrawHidingPlaces(int placeCount, const std::function<int(int)>& draw);

}  // namespace nimlet
