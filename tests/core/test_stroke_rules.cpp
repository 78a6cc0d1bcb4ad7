// The stroke rule, the first step of the road of one stroke: steps make a heart, the
// heart takes loneliness and gives love, the last point counts a completed petting.
// (The heart then flies to the gauge and adds a point on arrival: DataManager::AddPoint;
// the gauge climbs and fills: UpdatePointGauge; the level-up rule runs: RaiseLevel.)
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "core/stroke_rules.h"
#include "game_state_fixture.h"

using namespace nimlet;
using platform::PrefsStore;

namespace {

TEST(StrokeRules, StepsPerHeartByLonelinessBand) {
  struct Case { int lonely, steps; };
  for (Case c : {Case{100, 8}, {21, 8}, {20, 10}, {12, 10}, {11, 10}, {10, 12}, {1, 12}, {0, 12}})
    EXPECT_EQ(StrokeRules::StepsPerHeart(c.lonely), c.steps) << "lonely " << c.lonely;
}

TEST(StrokeRules, CompletedPettingsGrantTheirAchievementsOnce) {
  struct Case { int before, no; };
  for (Case c : {Case{0, 2}, {1, 0}, {9, 9}, {10, 0}, {99, 10}, {100, 0}, {299, 11}, {300, 0}})
    EXPECT_EQ(StrokeRules::PettingAchievement(c.before), c.no) << "count " << c.before;
}

class StrokeTest : public gamestate_test::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    dm = &CreateDataManager();
  }
  DataManager* dm = nullptr;
};

TEST_F(StrokeTest, TwelveStepsMakeOneHeartThatTakesLonelinessAndGivesLove) {
  StrokeState s{0, 5};
  const float love = dm->myLovePt;
  for (int i = 0; i < 11; ++i) {
    const StrokeResult r = StrokeStep(s, dm);
    EXPECT_FALSE(r.petted) << "step " << i + 1;
    EXPECT_EQ(r.hearts, 0);
  }
  const StrokeResult r = StrokeStep(s, dm);
  EXPECT_TRUE(r.petted);
  EXPECT_EQ(r.hearts, 1);
  EXPECT_EQ(s.lonelyPoint, 4);
  EXPECT_EQ(s.pettingDist, 0) << "the count starts again after a heart";
  EXPECT_FLOAT_EQ(dm->myLovePt, love + 0.1f);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::ACHIEVEMENT_PETTING_COUNT), 0) << "loneliness is left";
}

TEST_F(StrokeTest, TheLastPointCountsAPettingAndItsAchievementThenStrokesGiveNothing) {
  StrokeState s{11, 1};
  StrokeResult r = StrokeStep(s, dm);
  EXPECT_EQ(r.hearts, 1);
  EXPECT_EQ(r.achievement, 2) << "the first completed petting";
  EXPECT_EQ(PrefsStore::GetInt(DataManager::ACHIEVEMENT_PETTING_COUNT), 1);
  EXPECT_EQ(dm->getAchievement[2], 1);

  const float love = dm->myLovePt;
  for (int i = 0; i < 12; ++i) r = StrokeStep(s, dm);
  EXPECT_TRUE(r.petted) << "the sound still plays";
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(r.hearts, 0);
  EXPECT_EQ(s.lonelyPoint, 0);
  EXPECT_FLOAT_EQ(dm->myLovePt, love);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::ACHIEVEMENT_PETTING_COUNT), 1);
}

TEST_F(StrokeTest, TheGaugeClimbsToTheThresholdAndHoldsForTheLevelUp) {
  dm->maxMyPoint = 3;
  for (int i = 0; i < 5; ++i) dm->AddPoint();
  EXPECT_EQ(dm->myPoint, 3);
  EXPECT_EQ(dm->extraPoint, 2) << "points beyond a full gauge wait for the next level";
  for (int i = 0; i < 10; ++i) dm->UpdatePointGauge();
  EXPECT_EQ(dm->tempMyPoint, 2) << "one point a frame, up to one short of the threshold";
  EXPECT_TRUE(dm->levelUpDue);
  EXPECT_EQ(dm->myPoint, 3) << "nothing is lost while the level-up waits";
}

}  // namespace
