// Wall clock service: UTC and local time as "ticks" (100 ns since 0001-01-01 00:00).
// Runs on the system clock until Set() fixes it (--now); from then on it advances with
// the engine's unscaled time, so fixed-step runs are reproducible. Advance() jumps ahead
// without waiting (scripts, tests). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Ticks at 1970-01-01 00:00 UTC.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The clock's range: 0001-01-01 00:00 to the last tick of 9999-12-31. A stamp outside
// it can not be written back as a date.
constexpr int64_t kMinTicks = 0;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

struct CivilTime {
  int year = 1, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 1;  // 0 Sunday .. 6 Saturday
};

struct FixedTime {
  int64_t utcTicks = 0;
  int offsetMinutes = 0;  // local time = UTC + offset
};

class WallClock {
 public:
  static int64_t UtcTicks();
  static int64_t LocalTicks();
  // Minutes that local time is ahead of UTC right now.
  static int LocalOffsetMinutes();
  static CivilTime Local();
  static CivilTime Utc();

  // Fixes the clock at a UTC instant with a local offset.
  static void Set(int64_t utcTicks, int offsetMinutes);
  // False (and the clock unchanged) when the jump is not finite or would take UTC or
  // local time outside kMinTicks..kMaxTicks.
  static bool Advance(double seconds);
  // Back to the system clock with nothing advanced.
  static void Reset();
  static bool IsFixed();

  // Exactly YYYY-MM-DDTHH:MM:SS[.fraction] then Z or +HH:MM / -HH:MM, a real date in
  // years 1..9999 (also after the offset is applied). Empty on any other text.
  static std::optional<FixedTime> ParseIso8601(const std::string& text);
  static CivilTime ToCivil(int64_t ticks);
  static int64_t FromCivil(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace platform
