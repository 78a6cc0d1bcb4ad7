// Ease curves by their classic names ("easeOutBack"), on top of tweeny's functions.
// Internal to the tween module; tests include it to check every curve.
#pragma once

#include <string_view>
#include <vector>

namespace platform::detail {

// Maps the fraction of a run's time (0..1) to the fraction of the way covered.
// Every curve gives exactly 0 at 0 and exactly 1 at 1; some overshoot in between.
using EaseFn = float (*)(float t);

// Case-insensitive; nullptr for a name the table does not know.
EaseFn FindEase(std::string_view name);
// As FindEase, but an unknown name gives linear and one warning per distinct name.
EaseFn ResolveEase(std::string_view name);
// Every known name, in the classic spelling.
const std::vector<std::string_view>& EaseNames();

// The springy shape of a punch: 0 at both ends, a first swing towards +1 and a
// decaying wobble back to rest.
float PunchCurve(float t);

}  // namespace platform::detail
