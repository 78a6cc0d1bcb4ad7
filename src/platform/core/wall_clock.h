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
  static void Advance(double seconds);
  // Back to the system clock with nothing advanced.
  static void Reset();
  static bool IsFixed();

  // "2026-12-23T10:00:00+09:00", "...Z", fractional seconds allowed. Empty on bad text.
  static std::optional<FixedTime> ParseIso8601(const std::string& text);
  static CivilTime ToCivil(int64_t ticks);
  static int64_t FromCivil(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace platform
