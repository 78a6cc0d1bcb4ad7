// The item cards' counts (room-size steps in use and left), drink points, frame colours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/item_rules.h"

namespace nimlet {
namespace {

TEST(ItemRules, RoomStepsCountEveryTenthAboveTheSmallestRoom) {
  // Each stored tenth counts, though 1.0f - 0.7f is a hair under 0.3.
  float scale = 0.7f;
  for (int steps = 0; steps <= kRoomSteps; ++steps) {
    EXPECT_EQ(RoomStepsInUse(scale), steps) << "scale " << scale;
    scale += 0.1f;
  }
  // Values outside the range (a corrupt store) stay within 0 .. 8.
  EXPECT_EQ(RoomStepsInUse(0.0f), 0);
  EXPECT_EQ(RoomStepsInUse(3.0f), kRoomSteps);
  EXPECT_EQ(RoomStepsInUse(NAN), 0);
}

TEST(ItemRules, CardCountsBySlot) {
  std::vector<int> items(10, 0);
  items[kItemDrinkEX] = 2;
  items[kItemDrink] = 7;
  items[kItemBoxExtension] = 5;
  items[kItemBubble] = 4;
  items[9] = 3;
  struct Case {
    int myID;
    float scale;
    int shown;
  };
  const Case cases[] = {
      {kItemDrinkEX, 1.0f, 2},       {kItemDrink, 1.0f, 7},         {kItemBubble, 1.0f, 4},
      // Five bought at 1.0: three in use, two left.
      {kItemBoxExtension, 1.0f, 2},  {kItemBoxReduction, 1.0f, 3},
      // One used: four in use, one left.
      {kItemBoxExtension, 1.1f, 1},  {kItemBoxReduction, 1.1f, 4},
      {kItemBoxExtension, 0.7f, 5},  {kItemBoxReduction, 0.7f, 0},
      {9, 1.0f, 3},                  {12, 1.0f, 0},  {-1, 1.0f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemCardCount(c.myID, items, c.scale), c.shown) << "card " << c.myID;
  // A short stock list (an old save) reads as none.
  EXPECT_EQ(ItemCardCount(kItemBubble, std::vector<int>(3, 1), 0.7f), 0);
}

TEST(ItemRules, DrinkPointsAndFrame) {
  EXPECT_EQ(DrinkPoints(kItemDrinkEX), 500);
  EXPECT_EQ(DrinkPoints(kItemDrink), 150);
  for (int other : {2, 4, 5, 6, -1}) {
    EXPECT_EQ(DrinkPoints(other), 0);
    EXPECT_FALSE(IsDrink(other));
  }
  EXPECT_EQ(ItemFrameColor(1), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(ItemFrameColor(0), glm::vec4(0, 0, 0, 0.47058824f));
  EXPECT_EQ(ItemFrameColor(-2), glm::vec4(0, 0, 0, 0.47058824f));
}

TEST(ItemRules, TheDrawerHasTheFiveCardsOnTheirSlots) {
  const std::vector<ItemCardSpec>& cards = ItemCards();
  ASSERT_EQ(cards.size(), 5u);
  const std::pair<const char*, int> expected[] = {{"itemCard_DrinkEX", 0}, {"itemCard_Drink", 1},
                                                  {"itemCard_BoxExtension", 4}, {"itemCard_BoxReduction", 5},
                                                  {"itemCard_Bubble", 6}};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_STREQ(cards[i].objectName, expected[i].first);
    EXPECT_EQ(cards[i].myID, expected[i].second);
    EXPECT_NE(std::string(cards[i].nameId).find("ITEM_"), std::string::npos);
  }
}

}  // namespace
}  // namespace nimlet
