// Wall clock ticks and local time, the ISO-8601 reader, and random ranges.
#include <cmath>

#include "core_fixture.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"

using namespace platform;

namespace {

// Pins down the edges of the calendar clock and the random generator. The clock tests fix a moment
// with WallClock::Set, usually from a parsed ISO-8601 text, then move it by Advance or by engine
// frames and read it back as UTC or local time. The fixed clock is shared by the whole process, so
// TearDown resets it along with the engine shutdown. The random test needs no engine and seeds the
// generator itself to get repeatable draws.
class ClockTest : public coretest::EngineTest {
 protected:
  void TearDown() override {
    WallClock::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(ClockTest, TicksCountFromYearOne) {
  EXPECT_EQ(WallClock::FromCivil(1970, 1, 1, 0, 0, 0), kUnixEpochTicks);
  EXPECT_EQ(WallClock::FromCivil(1, 1, 1, 0, 0, 0), 0);
  CivilTime c = WallClock::ToCivil(WallClock::FromCivil(2024, 2, 29, 23, 59, 58));
  EXPECT_EQ(c.year, 2024);
  EXPECT_EQ(c.month, 2);
  EXPECT_EQ(c.day, 29);
  EXPECT_EQ(c.hour, 23);
  EXPECT_EQ(c.second, 58);
  EXPECT_EQ(WallClock::ToCivil(WallClock::FromCivil(2026, 12, 23, 0, 0, 0)).dayOfWeek, 3);  // a Wednesday
}

TEST_F(ClockTest, FixedClockGivesLocalTimeByItsOffsetAndAdvances) {
  auto t = WallClock::ParseIso8601("2026-12-23T23:30:00+09:00");
  ASSERT_TRUE(t);
  // The moment is held in UTC with the offset beside it: 23:30 at +09:00 is 14:30 UTC. An hour
  // later the local date has moved on to the 24th while UTC is still on the 23rd.
  WallClock::Set(t->utcTicks, t->offsetMinutes);
  EXPECT_EQ(WallClock::Utc().hour, 14);
  EXPECT_EQ(WallClock::Local().hour, 23);
  EXPECT_EQ(WallClock::Local().day, 23);
  WallClock::Advance(3600);
  EXPECT_EQ(WallClock::Local().day, 24);
  EXPECT_EQ(WallClock::Local().hour, 0);
  EXPECT_EQ(WallClock::Local().minute, 30);
  // It moves with the engine's unscaled time, also at time scale 0.
  int64_t before = WallClock::UtcTicks();
  Time::SetTimeScale(0);
  Frames(60);
  // Sixty frames of 1/60 s make one second; the tolerance allows for rounding in each frame.
  EXPECT_NEAR(static_cast<double>(WallClock::UtcTicks() - before) / kTicksPerSecond, 1.0, 1e-3);
}

TEST_F(ClockTest, Iso8601Reader) {
  struct Case {
    const char* text;
    bool ok;
    int offset;
  } cases[] = {
      {"2026-12-23T10:00:00+09:00", true, 540}, {"2026-12-23T10:00:00Z", true, 0},
      {"2026-12-23T10:00:00.5-05:30", true, -330}, {"2026-12-23T10:00:00", false, 0},
      {"2026-02-30T10:00:00Z", false, 0},       {"yesterday", false, 0},
      {"2026-12-23T25:00:00Z", false, 0},       {"2026-12-23T10:00:00+09:00junk", false, 0},
      // Loose or impossible forms that once slipped through and saved garbage stamps.
      {"2026-12-23T10:00:nanZ", false, 0},      {"2026-12-23T10:00:infZ", false, 0},
      {"0000-01-01T00:00:00Z", false, 0},       {"-001-01-01T00:00:00Z", false, 0},
      {"2026-1-1T1:1:1Z", false, 0},            {"2026-01-01T01:01: 1Z", false, 0},
      {"2026-01-01T01:01:+1Z", false, 0},       {"2026-01-01T01:01:01.Z", false, 0},
      {"2026-01-01T01:01:60Z", false, 0},       {"0001-01-01T00:00:00+09:00", false, 0},
      {"9999-12-31T23:59:59-01:00", false, 0},  {"0001-01-01T00:00:00Z", true, 0},
      {"9999-12-31T23:59:59.9999999Z", true, 0}, {"2026-12-23T10:00:00+9:00", false, 0},
  };
  for (const Case& c : cases) {
    auto t = WallClock::ParseIso8601(c.text);
    EXPECT_EQ(t.has_value(), c.ok) << c.text;
    if (t && c.ok) {
      EXPECT_EQ(t->offsetMinutes, c.offset) << c.text;
    }
  }
  auto a = WallClock::ParseIso8601("2026-12-23T10:00:00+09:00");
  auto b = WallClock::ParseIso8601("2026-12-23T01:00:00Z");
  EXPECT_EQ(a->utcTicks, b->utcTicks);
}

TEST_F(ClockTest, AJumpOutOfTheCalendarIsRefusedAndChangesNothing) {
  auto t = WallClock::ParseIso8601("2026-12-23T10:00:00+09:00");
  WallClock::Set(t->utcTicks, t->offsetMinutes);
  const int64_t before = WallClock::UtcTicks();
  // The whole calendar spans about 3.2e11 seconds, so even the smallest of these leaves it. NaN,
  // infinity and 1e300 have no defined conversion to a 64-bit integer, so they have to be caught
  // while still a double.
  for (double seconds : {9.2e11, 1e12, -1e12, 1e300, std::nan(""), static_cast<double>(INFINITY)})
    EXPECT_FALSE(WallClock::Advance(seconds)) << seconds;
  EXPECT_EQ(WallClock::UtcTicks(), before);
  // To the last day there is, and not one second past it.
  const double toEnd = static_cast<double>(kMaxTicks - before) / kTicksPerSecond - 9 * 3600 - 1;
  EXPECT_TRUE(WallClock::Advance(toEnd));
  EXPECT_EQ(WallClock::Local().year, 9999);
  EXPECT_FALSE(WallClock::Advance(2));
}

TEST(RandomTest, IntegerRangesExcludeTheMaximumFloatsIncludeBothEnds) {
  Random::Seed(42);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty range returns its minimum.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(7);
  int first = Random::Range(0, 1000000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000000), first) << "seeded runs repeat";
}

}  // namespace
