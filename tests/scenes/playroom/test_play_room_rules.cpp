// The play room's rules: paying a game, adding a star, offering the ticket advertisement,
// the visit's window at the day's end, and what collecting a drop item gives. (The star
// table and the full time after a star are tested with the game clock, the visitor's
// schedule with its rule.)
#include <gtest/gtest.h>

#include "core/drop_items.h"
#include "core/play_allowance.h"
#include "core/prefs_ex.h"
#include "core/game_state_fixture.h"
#include "core/visitor_rules.h"

using namespace nimlet;
using gamestate_test::Seconds;
using platform::PrefsStore;

namespace {

TEST(PlayAllowanceRules, StarsFirstThenTicketsElseRefused) {
  const struct { int stars, tickets; PlayPayment pay; } cases[] = {
      {3, 0, PlayPayment::Star}, {1, 5, PlayPayment::Star}, {0, 1, PlayPayment::Ticket},
      {0, 0, PlayPayment::Refused}, {0, -2, PlayPayment::Refused},
  };
  for (const auto& c : cases) EXPECT_EQ(ChoosePayment(c.stars, c.tickets), c.pay) << c.stars << " " << c.tickets;
}

TEST(PlayAllowanceRules, AddingAStarBringsTheFullTime900SecondsNearer) {
  const int64_t t = platform::WallClock::FromCivil(2026, 3, 14, 1, 0, 0);
  EXPECT_EQ(FullGameTimeAfterAddedStar(t), t - Seconds(900));
  // With one star missing, a star added fills them all.
  const PlayAllowance a = DataManager::CalcPlayAllowance(FullGameTimeAfterAddedStar(t + Seconds(600)), t);
  EXPECT_EQ(a.playValue, 3);
}

TEST(PlayAllowanceRules, TicketAdvertisementOnlyWithoutStarsAndAfterFiveMinutes) {
  const int64_t now = platform::WallClock::FromCivil(2026, 3, 14, 1, 0, 0);
  EXPECT_TRUE(OffersTicketAdvertisement(0, true, now - Seconds(301), now));
  EXPECT_FALSE(OffersTicketAdvertisement(0, true, now - Seconds(300), now));  // more than 300 s
  EXPECT_FALSE(OffersTicketAdvertisement(1, true, now - Seconds(3600), now));
  EXPECT_FALSE(OffersTicketAdvertisement(0, false, now - Seconds(3600), now));
}

// ---- today's visitor ----

TEST(VisitorWindow, AVisitDrawnFor22EndsAtMidnight) {
  EXPECT_TRUE(VisitorRules::VisitorPresent(22, 22));
  EXPECT_TRUE(VisitorRules::VisitorPresent(22, 23));  // until 23:59
  EXPECT_FALSE(VisitorRules::VisitorPresent(22, 0));
  EXPECT_FALSE(VisitorRules::VisitorPresent(22, 21));
}

// ---- drop items ----

class DropItemTest : public gamestate_test::GameStateTest {};

TEST_F(DropItemTest, EachKindGivesItsOwnAndCountsTowardTheVisitor) {
  DataManager& dm = CreateDataManager();
  const int coins = dm.myCoin;
  const int food = dm.foodValue[4];

  CollectedDrop one = CollectDropItem(dm, "coin", 0);
  EXPECT_EQ(dm.myCoin, coins + 1);
  EXPECT_FALSE(one.counted);
  EXPECT_EQ(one.label, "コイン1枚");

  CollectedDrop ten = CollectDropItem(dm, "10coin", 0);
  EXPECT_EQ(dm.myCoin, coins + 11);
  EXPECT_TRUE(ten.counted);
  EXPECT_EQ(ten.label, "コイン10枚");

  CollectedDrop meal = CollectDropItem(dm, "food", 4);
  EXPECT_EQ(dm.foodValue[4], food + 1);
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_VALUE)[4], food + 1);
  EXPECT_TRUE(meal.counted);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 2);  // the single coin does not count

  CollectedDrop unknown = CollectDropItem(dm, "marble", 0);
  EXPECT_TRUE(unknown.label.empty());
  EXPECT_EQ(dm.myCoin, coins + 11);
  // A food number outside the stock adds nothing and does not crash.
  CollectDropItem(dm, "food", 99);
  EXPECT_EQ(CountLogs("has no stock slot"), 1);
}

TEST_F(DropItemTest, FoodStockSumsOf20_50_100_300GrantTheAchievements) {
  DataManager& dm = CreateDataManager();
  const struct { int before; int achievement; } cases[] = {{19, 23}, {49, 24}, {99, 25}, {299, 26}, {20, 0}};
  for (const auto& c : cases) {
    std::fill(dm.foodValue.begin(), dm.foodValue.end(), 0);
    dm.foodValue[0] = c.before;
    EXPECT_EQ(CollectDropItem(dm, "food", 1).achievement, c.achievement) << c.before;
  }
}

TEST_F(DropItemTest, VisitorLabelCountsDownAndFavouriteCoinsAreNamedPerLanguage) {
  CreateDataManager();
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  EXPECT_EQ(VisitorLabel("Momo", "Corn", 1), "“Momo” & Corn x2 are here");
  EXPECT_EQ(VisitorLabel("Momo", "Corn", 3), "“Momo” is here");
  EXPECT_EQ(VisitorLabel("Momo", "Corn", 5), "“Momo” is here");  // more than three never counts below zero
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "JP");
  EXPECT_EQ(VisitorLabel("モモ", "コイン10枚", 0), "「モモ」& コイン10枚 x3個 出現中");
  const struct { const char* lang; const char* name; } coins[] = {
      {"JP", "コイン10枚"}, {"EN", "10 coins"}, {"TW", "10枚硬幣"}, {"CN", "10枚硬币"}, {"FR", "コイン10枚"}};
  for (const auto& c : coins) EXPECT_EQ(FavouriteFoodName(NimletParam::kLikeCoins, c.lang), c.name) << c.lang;
  EXPECT_EQ(DropPopupText("コイン1枚"), "<color=#FFB83AFF>「 コイン1枚 」</color><size=30>発見！</size>");
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  EXPECT_EQ(DropPopupText("1 coin"), "<color=#FFB83AFF>“1 coin”</color><size=30> found!</size>");
  EXPECT_EQ(VisitorDropsLeft(1), 2);
  EXPECT_EQ(VisitorDropsLeft(4), 0);
}

TEST(DropItemRules, FoodRestsAtItsOwnHeight) {
  const struct { int food; float height; } cases[] = {{0, 0.01f}, {2, 0.07f}, {5, 0.03f}, {7, 0},    {10, 0},
                                                      {9, 0.06f}, {14, 0.042f}, {1, 0.04f}, {13, 0.04f}, {15, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(FoodDropHeight(c.food), c.height) << c.food;
}

}  // namespace
