// The ease table. tweeny's curves are evaluated directly on 0..1; the ones it gets wrong
// (bounceIn and bounceInOut off a zero start, expo ends 0.1 % short) and the two it
// lacks (spring, punch) are written here.
#include "platform/tween/detail/easing.h"

#include <cstddef>
#include <cstdint>
// tweeny's ease functions (its include dir); its headers need the two above first.
#include <easing.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace platform::detail {
namespace {

using tweeny::easing;
constexpr float kPi = 3.14159265358979f;

// The unnamed first parameter only selects the tweeny curve type E. Running from 0 to 1 with t as
// the position makes the result the eased fraction itself.
template <class E>
float Run(E, float t) {
  return E::run(t, 0.0f, 1.0f);
}

// Without the guard the curve would start at 2^-10, about 0.001, instead of 0. At t = 1 the
// exponent is 0, which gives exactly 1.
float ExpoIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float ExpoOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
// Both halves meet at 0.5, where each power is 2^0. At t = 0.25 the first half gives 0.5 * 2^-5,
// about 0.016.
float ExpoInOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
}

float BounceOut(float t) { return Run(easing::bounceOut, t); }
// BounceOut turned around in both time and value, so the start of this curve is as exact as the
// end of that one.
float BounceIn(float t) { return 1 - BounceOut(1 - t); }
float BounceInOut(float t) { return t < 0.5f ? 0.5f * BounceIn(2 * t) : 0.5f + 0.5f * BounceOut(2 * t - 1); }

// Overshoots a few times with a shrinking swing, like a spring settling.
float Spring(float t) {
  // Above 1 the base 1 - t would be negative, and std::pow gives NaN for that with the exponent
  // 2.2.
  t = std::clamp(t, 0.0f, 1.0f);
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

struct Entry {
  std::string_view name;
  EaseFn fn;
};

// Linear has to stay the first entry because ResolveEase falls back to index 0. The lambdas
// capture nothing, which lets them convert to the plain function pointer EaseFn.
const Entry kTable[] = {
    {"linear", [](float t) { return t; }},
    {"spring", Spring},
    {"easeInQuad", [](float t) { return Run(easing::quadraticIn, t); }},
    {"easeOutQuad", [](float t) { return Run(easing::quadraticOut, t); }},
    {"easeInOutQuad", [](float t) { return Run(easing::quadraticInOut, t); }},
    {"easeInCubic", [](float t) { return Run(easing::cubicIn, t); }},
    {"easeOutCubic", [](float t) { return Run(easing::cubicOut, t); }},
    {"easeInOutCubic", [](float t) { return Run(easing::cubicInOut, t); }},
    {"easeInQuart", [](float t) { return Run(easing::quarticIn, t); }},
    {"easeOutQuart", [](float t) { return Run(easing::quarticOut, t); }},
    {"easeInOutQuart", [](float t) { return Run(easing::quarticInOut, t); }},
    {"easeInQuint", [](float t) { return Run(easing::quinticIn, t); }},
    {"easeOutQuint", [](float t) { return Run(easing::quinticOut, t); }},
    {"easeInOutQuint", [](float t) { return Run(easing::quinticInOut, t); }},
    {"easeInSine", [](float t) { return Run(easing::sinusoidalIn, t); }},
    {"easeOutSine", [](float t) { return Run(easing::sinusoidalOut, t); }},
    {"easeInOutSine", [](float t) { return Run(easing::sinusoidalInOut, t); }},
    {"easeInExpo", ExpoIn},
    {"easeOutExpo", ExpoOut},
    {"easeInOutExpo", ExpoInOut},
    {"easeInCirc", [](float t) { return Run(easing::circularIn, t); }},
    {"easeOutCirc", [](float t) { return Run(easing::circularOut, t); }},
    {"easeInOutCirc", [](float t) { return Run(easing::circularInOut, t); }},
    {"easeInBack", [](float t) { return Run(easing::backIn, t); }},
    {"easeOutBack", [](float t) { return Run(easing::backOut, t); }},
    {"easeInOutBack", [](float t) { return Run(easing::backInOut, t); }},
    {"easeInElastic", [](float t) { return Run(easing::elasticIn, t); }},
    {"easeOutElastic", [](float t) { return Run(easing::elasticOut, t); }},
    {"easeInOutElastic", [](float t) { return Run(easing::elasticInOut, t); }},
    {"easeInBounce", BounceIn},
    {"easeOutBounce", BounceOut},
    {"easeInOutBounce", BounceInOut},
};

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char can hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// A linear scan of the table. The tween service looks a curve up once when a tween is added and
// keeps the pointer, so this does not run every frame.
EaseFn FindEase(std::string_view name) {
  for (const Entry& e : kTable)
    if (SameName(e.name, name)) return e.fn;
  return nullptr;
}

EaseFn ResolveEase(std::string_view name) {
  if (EaseFn fn = FindEase(name)) return fn;
  // std::less<> lets find take the string_view without building a string. The set compares
  // case-sensitively, so two spellings of one unknown name warn separately.
  static std::set<std::string, std::less<>> warned;
  if (warned.find(name) == warned.end()) {
    warned.emplace(name);
    LogWarning("tween: unknown ease type \"" + std::string(name) + "\", using linear");
  }
  return kTable[0].fn;
}

const std::vector<std::string_view>& EaseNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const Entry& e : kTable) out.push_back(e.name);
    return out;
  }();
  return names;
}

float PunchCurve(float t) {
  // The sine is not at a zero crossing at t = 1: the formula would leave about 0.0008 there, and
  // the guard makes the rest position exact.
  if (t <= 0 || t >= 1) return 0;
  // One swing takes 0.3 of the time while the strength halves every 0.1. At t = 0.075 the sine is
  // 1 and the result about 0.59; at 0.225 it is about -0.21.
  return std::pow(2.0f, -10 * t) * std::sin(2 * kPi * t / 0.3f);
}

}  // namespace platform::detail
