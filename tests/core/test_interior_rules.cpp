// Furnishing rules: the footprint's turn, the grid snap, how far a carried piece may go,
// where it may stand and when a wall turns it, what a card may pull out, and cutting a
// saved arrangement to the room's slots.
#include <gtest/gtest.h>

#include <string>

#include "core/interior_rules.h"

namespace nimlet {
namespace {

TEST(InteriorRules, FootprintSwapsAtQuarterTurns) {
  struct Case {
    float yaw;
    Footprint expect;
  };
  const Case cases[] = {
      {0, {3, 2}}, {90, {2, 3}}, {180, {3, 2}}, {270, {2, 3}},
      {89.6f, {2, 3}},   // to the nearest whole degree
      {-90, {2, 3}},     // wrapped: 270
      {450, {2, 3}},     // wrapped: 90
      {45, {3, 2}},
  };
  for (const Case& c : cases) {
    const Footprint f = FootprintAt(3, 2, c.yaw);
    EXPECT_EQ(f.w, c.expect.w) << c.yaw;
    EXPECT_EQ(f.d, c.expect.d) << c.yaw;
  }
}

TEST(InteriorRules, GridSnapPutsEdgesOnWholeUnits) {
  // A 3 x 2 piece: odd width on a cell centre, even depth on a line.
  EXPECT_EQ(GridSnap({1.3f, -0.6f}, {3, 2}, true), glm::vec2(1.5f, -1));
  // Turned to 90 the footprint swaps: x snaps as even, z as odd.
  EXPECT_EQ(GridSnap({1.3f, -0.6f}, FootprintAt(3, 2, 90), true), glm::vec2(1, -0.5f));
  // Halves go to the even neighbour; negative points floor downwards.
  EXPECT_EQ(GridSnap({2.5f, -1.5f}, {2, 2}, true), glm::vec2(2, -2));
  EXPECT_EQ(GridSnap({-0.2f, -2.7f}, {1, 1}, true), glm::vec2(-0.5f, -2.5f));
  // A size like 1.9 counts as 2.
  EXPECT_EQ(GridSnap({0.4f, 0.6f}, {1.9f, 1.9f}, true), glm::vec2(0, 1));
  // Pieces off the grid stay where the finger is.
  EXPECT_EQ(GridSnap({1.3f, -0.6f}, {3, 2}, false), glm::vec2(1.3f, -0.6f));
}

TEST(InteriorRules, ACarriedPieceStopsOneUnitIntoAWall) {
  // Walls at 7 (a floor of half extent 7): a piece 2 wide goes up to centre 7, edge 8.
  EXPECT_EQ(ClampCarry({9, 0}, {2, 2}, 7, 7), glm::vec2(7, 0));
  EXPECT_EQ(ClampCarry({-9, -9}, {2, 4}, 7, 7), glm::vec2(-7, -6));
  EXPECT_EQ(ClampCarry({3, 2}, {2, 2}, 7, 7), glm::vec2(3, 2));
  // Wider than the room: it stays in the middle rather than flipping the range.
  EXPECT_EQ(ClampCarry({5, 0}, {20, 1}, 7, 7).x, 0);
}

TEST(InteriorRules, PlaceChecksAndWallTurns) {
  struct Case {
    const char* what;
    glm::vec2 p;
    Footprint f;
    bool hit;
    bool valid;
    std::optional<float> turn;
  };
  // Walls at 7.
  const Case cases[] = {
      {"edge on the wall", {6, 0}, {2, 2}, false, true, {}},
      {"edge past the right wall", {6.5f, 0}, {2, 2}, false, false, 90.0f},
      {"past the front wall", {0, -6.5f}, {2, 2}, false, false, 180.0f},
      {"past the left wall", {-6.5f, 1}, {2, 2}, false, false, 270.0f},
      {"past the back wall", {1, 6.5f}, {2, 2}, false, false, 0.0f},
      {"into a corner keeps its turn", {6.5f, 6.5f}, {2, 2}, false, false, {}},
      {"overlapping something", {0, 0}, {2, 2}, true, false, {}},
      {"free floor", {-2, 3}, {3, 1}, false, true, {}},
  };
  for (const Case& c : cases) {
    const PlaceCheck r = CheckPlace(c.p, c.f, 7, 7, c.hit);
    EXPECT_EQ(r.valid, c.valid) << c.what;
    EXPECT_EQ(r.turnTo, c.turn) << c.what;
  }
}

TEST(InteriorRules, PullOutNeedsAFreePieceAndAFreeSlot) {
  EXPECT_TRUE(CanPullOut(2, 1, 3, true).allowed);
  const PullCheck allPlaced = CanPullOut(2, 2, 3, true);
  EXPECT_FALSE(allPlaced.allowed);
  EXPECT_FALSE(allPlaced.roomFull);
  const PullCheck full = CanPullOut(5, 0, kMaxInteriorValue, false);
  EXPECT_FALSE(full.allowed);
  EXPECT_TRUE(full.roomFull) << "the 16th piece: the counter shakes";
  EXPECT_FALSE(CanPullOut(1, 0, 4, false).allowed) << "no empty slot";
  EXPECT_EQ(CardValueText(2, 2), "0/2");
  EXPECT_EQ(CardValueText(3, 1), "2/3");
  EXPECT_EQ(CardValueText(1, 4), "0/1") << "a damaged count never shows below 0";
}

TEST(InteriorRules, SavedArrangementsAreCutToTheRoomsSlots) {
  std::string fifteen(kMaxInteriorValue - 1, '|');
  std::string text = fifteen;
  EXPECT_EQ(KeepInteriorSlots(text, kMaxInteriorValue), 0);
  EXPECT_EQ(text, fifteen);

  // 17 slots, the last two occupied: slots 0..14 stay, two are cut off.
  std::string longer = "table,t,0,1.0,0.0,1.0" + std::string(kMaxInteriorValue - 1, '|') + "|bed,b,0,0,0,0|bed,c,0,0,0,0";
  EXPECT_EQ(KeepInteriorSlots(longer, kMaxInteriorValue), 2);
  const InteriorArray slots = PrefsEx::ParseInteriorArray(longer);
  ASSERT_EQ(slots.size(), static_cast<size_t>(kMaxInteriorValue));
  ASSERT_TRUE(slots[0].has_value());
  EXPECT_EQ(slots[0]->assetName, "t");

  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += (i ? "|" : "") + std::string("chair,c,0,0.0,0.0,0.0");
  EXPECT_EQ(KeepInteriorSlots(thousand, kMaxInteriorValue), 1000 - kMaxInteriorValue);
  EXPECT_EQ(PrefsEx::ParseInteriorArray(thousand).size(), static_cast<size_t>(kMaxInteriorValue));

  std::string shorter = "||";
  EXPECT_EQ(KeepInteriorSlots(shorter, kMaxInteriorValue), 0);
  EXPECT_EQ(shorter, "||");
}

}  // namespace
}  // namespace nimlet
