// The choice of the next kind and the level gifts, as tables of cases.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/growth_rules.h"

namespace nimlet {
namespace {

// One row of the table. When a pair is open to the coin, the expected set holds both kinds;
// otherwise it holds one, which both coins must then give.
struct KindCase {
  const char* what;
  int current, age, snack, vegetable, sweets;
  float love;
  std::vector<int> obtained;           // kinds already reached (besides 0)
  std::vector<std::string> interior;   // furniture slots
  std::set<int> expected;              // every result the coin may give
};

// Builds the list of reached kinds, indexed by kind number with 1 for reached. Kind 0 is marked in
// every case, so rows name just the others; a number of 70 or more would write past the end.
std::vector<int32_t> Obtained(const std::vector<int>& kinds) {
  std::vector<int32_t> got(70, 0);
  got[0] = 1;
  for (int k : kinds) got[k] = 1;
  return got;
}

class NextKind : public ::testing::TestWithParam<KindCase> {};

// Runs the rule once with each side of the coin on the same facts. The check inside the loop names
// the coin that gave a wrong kind; comparing the whole set afterwards also fails when a listed
// kind is never given, as when the coin is ignored.
TEST_P(NextKind, BothCoinsGiveAnExpectedKind) {
  const KindCase& c = GetParam();
  const std::vector<int32_t> got = Obtained(c.obtained);
  GrowthFacts f;
  f.current = c.current;
  f.age = c.age;
  f.snack = c.snack;
  f.vegetable = c.vegetable;
  f.sweets = c.sweets;
  f.love = c.love;
  f.obtained = got;
  f.interior = c.interior;
  std::set<int> seen;
  for (bool coin : {false, true}) {
    const int r = GrowthRules::NextNimletNo(f, coin);
    EXPECT_TRUE(c.expected.count(r)) << c.what << ": got " << r << " with coin " << coin;
    seen.insert(r);
  }
  // A free choice of a pair must really be able to give either kind.
  EXPECT_EQ(seen, c.expected) << c.what;
}

// Slot names of the furniture that counts as picture books; other slots, such as a table or an
// empty one, are passed over when a book is looked for.
const std::string kMomo = "other_picturebook_momo";
const std::string kUrashima = "other_picturebook_urashima";
const std::string kKinta = "other_picturebook_kinta";

// Rows sit on the limits because the comparisons differ in strictness. At age 3 a share of 7 / (7
// + 3) = 0.7 already gives kind 1, yet 0.3 still gives 4. At age 7 love must exceed 95 and the
// smallest share must exceed 0.25, so 2, 3, 3 with 2 / 8 = 0.25 is unbalanced. A book outranks
// love and diet and leaves nothing to the coin: momo with neither kind reached gives 51 both
// times. From age 10, love above 150 or from -45 up to but not including -20 causes a change; -50
// does not.
INSTANTIATE_TEST_SUITE_P(
    Table, NextKind,
    ::testing::Values(
        // Age 3: the snack share of snacks and vegetables; sweets do not count.
        KindCase{"share exactly 0.7", 0, 3, 7, 3, 0, 50, {}, {}, {1}},
        KindCase{"share 0.5", 0, 3, 5, 5, 0, 50, {}, {}, {2}},
        KindCase{"share 0.4", 0, 3, 4, 6, 9, 50, {}, {}, {3}},
        KindCase{"share exactly 0.3 is not above", 0, 3, 3, 7, 0, 50, {}, {}, {4}},
        KindCase{"nothing eaten", 0, 3, 0, 0, 0, 50, {}, {}, {4}},
        KindCase{"only sweets", 0, 3, 0, 0, 20, 50, {}, {}, {4}},
        KindCase{"share 0.69 (large counts)", 0, 3, 6999999, 3000001, 0, 50, {}, {}, {2}},
        // Age 7: rank from love and balance, the pair from the diet.
        KindCase{"well loved, balanced", 2, 7, 5, 5, 5, 100, {}, {}, {15, 16}},
        KindCase{"loved, snacks dominate", 2, 7, 10, 2, 2, 100, {}, {}, {19, 20}},
        KindCase{"little love", 2, 7, 10, 2, 2, 10, {}, {}, {23, 24}},
        KindCase{"love exactly 20 is little", 1, 7, 10, 2, 2, 20, {}, {}, {13, 14}},
        KindCase{"love exactly 95 is not well loved", 1, 7, 5, 5, 5, 95, {}, {}, {7, 8}},
        KindCase{"min share exactly 0.25 is not balanced", 3, 7, 2, 3, 3, 100, {}, {}, {27, 28}},
        KindCase{"sweets and snacks tied: sweets", 4, 7, 6, 1, 6, 50, {}, {}, {37, 38}},
        KindCase{"snacks and vegetables tied: snacks", 4, 7, 6, 6, 1, 50, {}, {}, {39, 40}},
        KindCase{"vegetables dominate", 1, 7, 1, 9, 2, 50, {}, {}, {11, 12}},
        KindCase{"nothing eaten, loved", 1, 7, 0, 0, 0, 50, {}, {}, {7, 8}},
        // The pair rule.
        KindCase{"16 obtained, 15 not", 2, 7, 5, 5, 5, 100, {16}, {}, {15}},
        KindCase{"15 obtained, 16 not", 2, 7, 5, 5, 5, 100, {15}, {}, {16}},
        KindCase{"both obtained", 2, 7, 5, 5, 5, 100, {15, 16}, {}, {15, 16}},
        // Picture books: the first book in slot order whose pair is not complete.
        KindCase{"momo, 51 obtained", 2, 7, 10, 2, 2, 100, {51}, {"", kMomo}, {52}},
        KindCase{"momo, none obtained", 1, 7, 0, 9, 0, 0, {}, {kMomo}, {51}},
        KindCase{"complete book passed over", 2, 7, 10, 2, 2, 100, {49, 43}, {kUrashima, "table_wood", kKinta}, {50}},
        KindCase{"every book complete", 2, 7, 10, 2, 2, 100, {51, 52}, {kMomo}, {19, 20}},
        KindCase{"a book changes even a kind outside 1 to 4", 30, 7, 1, 1, 1, 0, {}, {kKinta}, {50}},
        KindCase{"no book: outside 1 to 4 stays", 30, 7, 1, 1, 1, 100, {}, {"table_wood"}, {30}},
        // Age 10 and beyond: love.
        KindCase{"kind 41, love 160", 41, 12, 0, 0, 0, 160, {}, {}, {45}},
        KindCase{"love 160, 47 obtained", 30, 12, 0, 0, 0, 160, {47}, {}, {48}},
        KindCase{"love 160, neither obtained", 30, 10, 0, 0, 0, 160, {}, {}, {47, 48}},
        KindCase{"love exactly 150 no change", 30, 10, 0, 0, 0, 150, {}, {}, {30}},
        KindCase{"love -30", 12, 11, 0, 0, 0, -30, {}, {}, {46}},
        KindCase{"love exactly -20 no change", 12, 11, 0, 0, 0, -20, {}, {}, {12}},
        KindCase{"love exactly -45", 12, 11, 0, 0, 0, -45, {}, {}, {46}},
        KindCase{"love -50 no change", 12, 11, 0, 0, 0, -50, {}, {}, {12}},
        KindCase{"a kind above 44 never changes", 46, 13, 0, 0, 0, 160, {}, {}, {46}},
        KindCase{"a book has no say at age 10", 12, 10, 0, 0, 0, 50, {}, {kMomo}, {12}},
        // Any other age.
        KindCase{"age 5", 2, 5, 10, 0, 0, 160, {}, {kMomo}, {2}},
        KindCase{"age 9", 17, 9, 0, 0, 0, 160, {}, {}, {17}}));

// Levels divisible by ten are decided before the roll is looked at, so all three rolls give the
// same slot at 10 and 20. At 21 the roll picks the gift, and 0 to 2 each lead to a different one.
TEST(LevelGift, EveryTenthLevelIsTheSuperDrinkWhateverTheRoll) {
  for (int roll = 0; roll < 3; ++roll) {
    EXPECT_EQ(GrowthRules::GiftSlot(20, roll), kSlotSuperEnergyDrink);
    EXPECT_EQ(GrowthRules::GiftSlot(10, roll), kSlotSuperEnergyDrink);
  }
  EXPECT_EQ(GrowthRules::GiftSlot(21, 0), kSlotGrowthRegulator);
  EXPECT_EQ(GrowthRules::GiftSlot(21, 1), kSlotGameTicket);
  EXPECT_EQ(GrowthRules::GiftSlot(21, 2), kSlotEnergyDrink);
  EXPECT_EQ(GrowthRules::GiftName(kSlotSuperEnergyDrink).en, "Super Energy Drink");
  EXPECT_EQ(GrowthRules::GiftName(kSlotGrowthRegulator).cn, "植物生长调节剂");
}

// Row 0 is given level 5 so that a search starting there would wrongly report goods for that
// level. Rows 1 and 2 are the real ones, so 8, in the last row, must be found.
TEST(LevelGift, NewGoodsOnlyForARowOfThatLevelPastTheHeader) {
  ShopData table;
  table.param.resize(3);
  table.param[0].level = 5;  // the header row never counts
  table.param[1].level = 3;
  table.param[2].level = 8;
  EXPECT_FALSE(GrowthRules::IsCheckItemLevel(table, 5));
  EXPECT_TRUE(GrowthRules::IsCheckItemLevel(table, 8));
  // Just the floor table is filled and the others stay at their defaults, so a match in a single
  // table must be enough for level 3, while 4 matches nowhere.
  MasterData data;
  data.shopData_Floor = table;
  EXPECT_TRUE(GrowthRules::HasNewGoods(data, 3));
  EXPECT_FALSE(GrowthRules::HasNewGoods(data, 4));
}

}  // namespace
}  // namespace nimlet
