// Today's visitor: the three-hour window, one schedule a day, a new one on a new day or
// from a damaged value.
#include "core/data_manager.h"
#include "core/visitor_rules.h"
#include "game_state_fixture.h"

using namespace nimlet;
using platform::PrefsStore;

namespace {

// Both arguments are hours and the end is exclusive: a start at 14 covers 14, 15 and 16.
TEST(VisitorRules, TheVisitorStaysThreeHours) {
  EXPECT_TRUE(VisitorRules::VisitorPresent(14, 14));
  EXPECT_TRUE(VisitorRules::VisitorPresent(14, 16));  // until 16:59
  EXPECT_FALSE(VisitorRules::VisitorPresent(14, 17));
  EXPECT_FALSE(VisitorRules::VisitorPresent(14, 13));
}

class VisitorTest : public gamestate_test::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    dm = &CreateDataManager();
    // With generation 4 as the latest, the candidates are the earlier ones, 1 to 3.
    dm->latestNimletGeneration = 4;
  }
  DataManager* dm = nullptr;
};

TEST_F(VisitorTest, NoVisitorBeforeTheSecondGeneration) {
  dm->latestNimletGeneration = 1;
  EXPECT_FALSE(TodaysVisitor(*dm).has_value());
  // No schedule may be stored either, or the day would already count as drawn.
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::PREVIOUS_NIMLET_DATE));
}

TEST_F(VisitorTest, OneScheduleADayThenANewOne) {
  // A leftover count of 3 makes the reset by a new schedule visible.
  PrefsStore::SetInt(DataManager::GET_DROP_ITEM_VALUE, 3);
  const std::optional<VisitorSchedule> first = TodaysVisitor(*dm);
  ASSERT_TRUE(first);
  EXPECT_GE(first->generation, 1);
  // The upper bound is exclusive, as the latest generation does not visit itself.
  EXPECT_LT(first->generation, 4);
  EXPECT_EQ(first->startHour, 10) << "the first schedule starts at the hour of the first start";
  EXPECT_TRUE(first->present);
  // The schedule is kept as day of the month and start hour, here the 14th at 10.
  EXPECT_EQ(PrefsStore::GetString(DataManager::PREVIOUS_NIMLET_DATE), "14,10");
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 0) << "a new visitor brings new drops";

  PrefsStore::SetInt(DataManager::GET_DROP_ITEM_VALUE, 2);
  // The window from 10 covers 10, 11 and 12, so at 15 the visitor is gone, but the unchanged day
  // keeps the schedule.
  platform::WallClock::Advance(5 * 3600);  // 15:00, same day
  const std::optional<VisitorSchedule> later = TodaysVisitor(*dm);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->generation, first->generation);
  EXPECT_EQ(later->startHour, 10);
  EXPECT_FALSE(later->present) << "gone after three hours";
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 2) << "the day's drops are kept";

  // A full day on, the stored 14 no longer matches the 15th, so a schedule is drawn and the drops
  // return to 0.
  platform::WallClock::Advance(24 * 3600);
  const std::optional<VisitorSchedule> tomorrow = TodaysVisitor(*dm);
  ASSERT_TRUE(tomorrow);
  EXPECT_EQ(tomorrow->day, 15);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 0);
}

TEST_F(VisitorTest, ADamagedScheduleIsDrawnAgain) {
  // The three faults are text that is no number, an hour beyond the day, and a missing hour. The
  // last two carry today's day, so a matching day alone must not be enough to accept a schedule.
  for (const char* bad : {"noon", "14,25", "14"}) {
    PrefsStore::SetString(DataManager::PREVIOUS_NIMLET_DATE, bad);
    // The stored generation is valid, which leaves the date text as the one fault.
    PrefsStore::SetInt(DataManager::PREVIOUS_NIMLET_GENERATION, 2);
    const std::optional<VisitorSchedule> v = TodaysVisitor(*dm);
    ASSERT_TRUE(v) << bad;
    EXPECT_GE(v->startHour, 0) << bad;
    EXPECT_LE(v->startHour, 22) << bad;
    // The new hour is random, so the stored text is compared with the hour that was returned.
    EXPECT_EQ(PrefsStore::GetString(DataManager::PREVIOUS_NIMLET_DATE),
              "14," + std::to_string(v->startHour)) << bad;
  }
}

}  // namespace
