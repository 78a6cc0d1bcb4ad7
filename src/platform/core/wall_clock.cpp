// Wall clock: system time, or a fixed start that moves with the engine's unscaled time.
#include "platform/core/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/time.h"

namespace platform {
namespace {

// Keeps time as 100 ns ticks and turns them into calendar fields and back. The clock's state sits
// in one static ClockState: in fixed mode the time is a stored start plus the engine's unscaled
// time since then, otherwise the system time, and ticks added by Advance() count in both modes.
// UTC is the base; local time is derived by adding the offset, and both go through ToCivil() for
// their fields. Parsing runs the other way, from text through FromCivil() to UTC ticks and an
// offset.
struct ClockState {
  bool fixed = false;
  int64_t baseUtc = 0;          // fixed mode: the instant Set() gave
  double baseUnscaled = 0;      // engine unscaled time at Set()
  int offsetMinutes = 0;        // fixed mode: the local offset
  int64_t advancedTicks = 0;    // added by Advance() in either mode
};

ClockState& State() {
  static ClockState state;
  return state;
}

int64_t SystemUtcTicks() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

// The offset is looked up for the given instant, not for the present, so advancing the clock
// across a daylight-saving change also changes it.
int SystemOffsetMinutes(int64_t utcTicks) {
  std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  localtime_r(&seconds, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

// Days from civil, after Howard Hinnant's algorithm; counted from 0001-01-01.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 March gives 0, 1 January gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t daysSinceUnix = era * 146097 + doe - 719468;
  return daysSinceUnix + kUnixEpochTicks / kTicksPerDay;
}

}  // namespace

int64_t WallClock::UtcTicks() {
  const ClockState& s = State();
  if (!s.fixed) return SystemUtcTicks() + s.advancedTicks;
  double elapsed = Time::unscaledTime() - s.baseUnscaled;
  // Rounded to the nearest tick: 1.5 s elapsed adds 15,000,000.
  return s.baseUtc + static_cast<int64_t>(std::llround(elapsed * kTicksPerSecond)) + s.advancedTicks;
}

int WallClock::LocalOffsetMinutes() {
  const ClockState& s = State();
  return s.fixed ? s.offsetMinutes : SystemOffsetMinutes(UtcTicks());
}

int64_t WallClock::LocalTicks() {
  return UtcTicks() + static_cast<int64_t>(LocalOffsetMinutes()) * 60 * kTicksPerSecond;
}

CivilTime WallClock::Local() { return ToCivil(LocalTicks()); }
CivilTime WallClock::Utc() { return ToCivil(UtcTicks()); }

// Taking the unscaled time here and clearing earlier advances makes the clock read exactly
// utcTicks at this moment.
void WallClock::Set(int64_t utcTicks, int offsetMinutes) {
  ClockState& s = State();
  s.fixed = true;
  s.baseUtc = utcTicks;
  s.baseUnscaled = Time::unscaledTime();
  s.offsetMinutes = offsetMinutes;
  s.advancedTicks = 0;
}

// Negative seconds move the clock back. On false nothing has changed.
bool WallClock::Advance(double seconds) {
  if (!std::isfinite(seconds)) return false;
  // In doubles first: the tick count itself must never overflow.
  const double ticks = seconds * static_cast<double>(kTicksPerSecond);
  const double utc = static_cast<double>(UtcTicks());
  const double offset = static_cast<double>(LocalOffsetMinutes()) * 60 * kTicksPerSecond;
  // Both UTC and local time must stay in range: with a positive offset local time reaches the
  // upper limit first, with a negative one the lower.
  const double lowest = std::min(utc, utc + offset), highest = std::max(utc, utc + offset);
  if (lowest + ticks < static_cast<double>(kMinTicks) || highest + ticks > static_cast<double>(kMaxTicks)) return false;
  State().advancedTicks += static_cast<int64_t>(std::llround(ticks));
  return true;
}

void WallClock::Reset() { State() = ClockState{}; }
bool WallClock::IsFixed() { return State().fixed; }

// The time of day is dropped to find the date, then split up by itself; fractions of a second are
// lost. dayOfWeek counts from Sunday as 0.
CivilTime WallClock::ToCivil(int64_t ticks) {
  int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  // Division truncates towards zero, so tick -1 must be moved to the last tick of the day before.
  if (rest < 0) {
    rest += kTicksPerDay;
    --days;
  }
  // Civil from days, same algorithm in reverse, on days since 1970.
  int64_t z = days - kUnixEpochTicks / kTicksPerDay + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing, so the era's last day, 146096, still gives year 399
  // and not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilTime c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp 0 is March and 9 is December; 10 and 11 are January and February, for which the next line
  // adds the year back.
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
  int64_t secs = rest / kTicksPerSecond;
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  // 0001-01-01 was a Monday.
  c.dayOfWeek = static_cast<int>((days % 7 + 7 + 1) % 7);
  return c;
}

// Ranges are not checked: a day past the month's end runs on into the next month, which
// ParseIso8601() relies on.
int64_t WallClock::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * kTicksPerDay +
         (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

std::optional<FixedTime> WallClock::ParseIso8601(const std::string& text) {
  // By hand: sscanf would take "2026-1-1T1:1:1Z", signs, spaces and "nan" seconds.
  size_t at = 0;
  auto digits = [&](size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
      char c = text[at + i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    at += count;
    return true;
  };
  // Moves on only when the character matches, so a caller can try another one at the same place.
  auto literal = [&](char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!digits(4, y) || !literal('-') || !digits(2, mo) || !literal('-') || !digits(2, d) || !literal('T') ||
      !digits(2, h) || !literal(':') || !digits(2, mi) || !literal(':') || !digits(2, s))
    return std::nullopt;
  int64_t fraction = 0;  // ticks
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t first = at;
    int64_t scale = kTicksPerSecond / 10;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // ".25" gives 2 * 1,000,000 + 5 * 100,000 = 2,500,000 ticks; after seven digits scale is 0.
      fraction += (text[at] - '0') * scale;  // digits past 100 ns are dropped
      scale /= 10;
      ++at;
    }
    if (at == first) return std::nullopt;
  }
  int offset = 0;
  if (literal('Z') || literal('z')) {
    offset = 0;
  } else {
    // A zone is required: at the end of the text sign becomes 0 and the parse fails.
    char sign = at < text.size() ? text[at++] : 0;
    int oh, om;
    if ((sign != '+' && sign != '-') || !digits(2, oh) || !literal(':') || !digits(2, om) || oh > 14 || om > 59)
      return std::nullopt;
    offset = (sign == '-' ? -1 : 1) * (oh * 60 + om);
  }
  if (at != text.size()) return std::nullopt;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  int64_t local = FromCivil(y, mo, d, h, mi, s) + fraction;
  // 31 February 2026 comes back as 3 March, so the day differs.
  if (ToCivil(local).day != d) return std::nullopt;  // 2026-02-31 and the like
  // Local time is ahead of UTC for a positive offset: 00:30 at +02:00 is 22:30 UTC the day before.
  int64_t utc = local - static_cast<int64_t>(offset) * 60 * kTicksPerSecond;
  if (utc < kMinTicks || utc > kMaxTicks) return std::nullopt;
  return FixedTime{utc, offset};
}

}  // namespace platform
