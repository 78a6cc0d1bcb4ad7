// Feeding rules: points with the favourite and disliked food, the carousel order, the
// stored stock taken by a meal, and the stacking challenge's chain and timer.
#include <gtest/gtest.h>

#include <vector>

#include "common/game_fixture.h"
#include "core/data_manager.h"
#include "core/food_rules.h"
#include "core/prefs_ex.h"
#include "scenes/main/feeding/food_info.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::PrefsStore;

TEST(FoodPoints, BaseTableWithFavouriteAndDislike) {
  struct Case {
    int food, like, dislike, points;
  };
  const Case cases[] = {
      {0, -1, -1, 20},  {1, -1, -1, 25},  {4, -1, -1, 40}, {5, -1, -1, 20},  {14, -1, -1, 40},
      {7, -1, -1, 30},  {7, 7, -1, 45},   {7, -1, 7, 15},  {1, -1, 1, 12},   {1, 1, -1, 37},
      {7, 7, 7, 45},    // loved wins over refused
      {15, -1, -1, 0},  {-1, -1, -1, 0},  // no such food
  };
  for (const Case& c : cases)
    EXPECT_EQ(FoodPoints(c.food, c.like, c.dislike), c.points)
        << "food " << c.food << " like " << c.like << " dislike " << c.dislike;
}

TEST(FoodCards, CarouselFromStartFoodEight) {
  std::vector<int> shown;
  for (int index = 0; index < kFoodCardCount; ++index) shown.push_back(CardFoodId(index, 8));
  EXPECT_EQ(shown, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7}));
  // Positions before the start (a list scrolled left) continue the cycle backwards.
  EXPECT_EQ(CardFoodId(-1, 8), 7);
  EXPECT_EQ(CardFoodId(-15, 0), 0);
}

TEST(FoodLooks, ColoursAndStockFrame) {
  EXPECT_EQ(CategoryColor(2), *HtmlColor("#84c530"));
  EXPECT_EQ(CategoryColor(0), glm::vec4(1));
  EXPECT_EQ(StockFrameColor(1), glm::vec4(1));
  EXPECT_EQ(StockFrameColor(0), glm::vec4(0, 0, 0, 120.0f / 255.0f));
  EXPECT_FALSE(HtmlColor("#12345").has_value());
  EXPECT_FALSE(HtmlColor("#GG0000").has_value());
  const FoodTint jelly = FoodTintOf("jelly", 3);
  EXPECT_NEAR(jelly.color.r, 1, 1e-6);
  EXPECT_NEAR(jelly.color.a, 100.0f / 255.0f, 1e-6);
  ASSERT_TRUE(jelly.emission.has_value());
  EXPECT_NEAR(jelly.emission->r, 0x3D / 255.0f, 1e-6);
  EXPECT_EQ(FoodTintCount("macaron"), 6);
  EXPECT_FALSE(FoodTintOf("macaron", 5).emission.has_value());
  EXPECT_EQ(FoodTintCount("carrot"), 0);
}

class FoodStore : public shelltest::ShellTest {};

TEST_F(FoodStore, MealTakesOneFromTheStoredStockOnly) {
  PrefsStore::SetString(DataManager::ARRAY_FOOD_VALUE, "3,0,7,1,1,1,1,1,1,1,1,1,1,1,2");
  EXPECT_EQ(TakeStoredFood(2), 6);
  EXPECT_EQ(TakeStoredFood(1), -1);  // what was stored, minus one, as the meal found it
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_FOOD_VALUE), "3,-1,6,1,1,1,1,1,1,1,1,1,1,1,2");

  // Damaged stock: nothing is written, and the game goes on.
  PrefsStore::SetString(DataManager::ARRAY_FOOD_VALUE, "3,x,7");
  EXPECT_FALSE(TakeStoredFood(1).has_value());
  EXPECT_FALSE(TakeStoredFood(9).has_value());
  EXPECT_EQ(PrefsStore::GetString(DataManager::ARRAY_FOOD_VALUE), "3,x,7");
  PrefsStore::DeleteKey(DataManager::ARRAY_FOOD_VALUE);
  EXPECT_FALSE(TakeStoredFood(0).has_value());
  EXPECT_FALSE(PrefsStore::HasKey(DataManager::ARRAY_FOOD_VALUE));
}

class FoodStack : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    dm = &GameObject::Create("DataManager").AddComponent<DataManager>();
  }
  // A column of pieces, bottom first, each naming the one above.
  std::vector<FoodInfo*> Column(std::vector<int> ids) {
    std::vector<FoodInfo*> out;
    for (int id : ids) {
      GameObject& o = GameObject::Create("Food_" + std::to_string(id));
      o.SetTag("Food");
      FoodInfo& f = o.AddComponent<FoodInfo>();
      f.foodId = id;
      if (!out.empty()) out.back()->upperFood = o;
      out.push_back(&f);
    }
    return out;
  }
  DataManager* dm = nullptr;
};

TEST_F(FoodStack, ChainCountsOnlyTheSameFoodOffTheFloor) {
  EXPECT_EQ(Column({9, 9, 9})[0]->StackHeight(), 3);
  EXPECT_EQ(Column({9, 9})[0]->StackHeight(), 2);
  EXPECT_EQ(Column({9, 8, 9})[0]->StackHeight(), 1);  // a different food breaks the chain
  auto leaning = Column({4, 4, 4, 4});
  leaning[2]->isWall = true;  // the third piece leans on the floor
  EXPECT_EQ(leaning[0]->StackHeight(), 2);
  EXPECT_EQ(StackTarget(9), 3);
  EXPECT_EQ(StackTarget(12), 4);
  EXPECT_EQ(StackTarget(13), 5);
  EXPECT_EQ(StackTarget(0), 0);
}

TEST_F(FoodStack, StackThatStandsFiveSecondsEarnsItsAchievementOnce) {
  auto column = Column({9, 9, 9});
  FoodInfo& bottom = *column[0];
  for (int i = 0; i < 29; ++i) bottom.JudgeStack(1.0f / 6);  // 4.83 s
  EXPECT_EQ(dm->getAchievement[35], 0);
  EXPECT_TRUE(bottom.upperFood.Get());
  bottom.JudgeStack(0.2f);  // past 5 s
  EXPECT_EQ(dm->getAchievement[35], 1);
  EXPECT_FALSE(bottom.upperFood.Get()) << "the stack is judged once";
  EXPECT_EQ(bottom.stackTimer(), 0);
}

}  // namespace
}  // namespace nimlet
