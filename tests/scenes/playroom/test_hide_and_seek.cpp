// Hide-and-seek played headless: six hiders at six places, the two-tap catch, the coins
// that arrive at the counter, the compass, the end by the last catch (with the time bonus)
// or by the clock (without it, the hiders gone).
#include <gtest/gtest.h>

#include <set>

#include "pet/point_to_nimlet.h"
#include "platform/tween/tween.h"
#include "scenes/playroom/hide_and_seek/hide_and_seek_game.h"
#include "playroom_fixture.h"

using namespace nimlet;
using platform::GameObject;

namespace {

class HideAndSeekTest : public playroom_test::PlayroomTest {
 protected:
  HideAndSeekGame& Start(int mode) {
    dm->fullGameTime = Now() - Secs(10);  // three stars
    room->PlayGame(kHideAndSeekGame);
    Seconds(1.5);
    auto* game = dynamic_cast<HideAndSeekGame*>(room->runningGame());
    EXPECT_NE(game, nullptr);
    if (mode) game->SelectMode(mode);
    Frames(2);
    return *game;
  }
  MoveCamera& Cam() { return *room->roomCamera.Get(); }
  // Two taps on the hider, as the room camera passes them.
  void CatchHider(HideAndSeekGame& g, int i) {
    GameObject* h = g.nimlets[i].Get();
    ASSERT_NE(h, nullptr);
    g.TapHider(*h);
    g.TapHider(*h);
  }
};

TEST_F(HideAndSeekTest, SixHidersAtSixDifferentPlacesAndTheModeChoice) {
  LoadRoom();
  HideAndSeekGame& g = Start(0);
  EXPECT_TRUE(g.ModeSelectPanel->activeSelf());
  EXPECT_FALSE(g.isPlayingGame);
  std::set<int> places(g.hidePosNo.begin(), g.hidePosNo.end());
  EXPECT_EQ(places.size(), 6u);
  for (int i = 1; i < kHiderCount; ++i) ASSERT_NE(Find(kRangerNames[i - 1]), nullptr);
  EXPECT_TRUE(Find(kRangerNames[0])->CompareTag("HideNimlet"));
  ASSERT_TRUE(Command("ui", {"SelectMode", "1"}));
  EXPECT_TRUE(g.isPlayingGame);
  EXPECT_FALSE(g.ModeSelectPanel->activeSelf());
  EXPECT_FALSE(Command("ui", {"SelectMode", "3"}));
}

TEST_F(HideAndSeekTest, TheFirstTapLocksOnAndOnlyTheSecondCatches) {
  LoadRoom();
  HideAndSeekGame& g = Start(1);
  GameObject* red = g.nimlets[1].Get();
  GameObject* blue = g.nimlets[2].Get();
  g.TapHider(*red);
  EXPECT_EQ(Cam().camTarget.Get(), red);
  EXPECT_NE(g.nimlets[1].Get(), nullptr);
  g.TapHider(*blue);  // another hider moves the lock
  EXPECT_EQ(Cam().camTarget.Get(), blue);
  g.TapHider(*blue);
  EXPECT_EQ(g.nimlets[2].Get(), nullptr);
  EXPECT_EQ(Cam().camTarget.Get(), nullptr);
  EXPECT_EQ(g.getCoin, 0);
  Seconds(1.7);  // the ten coins fly to the counter
  EXPECT_EQ(g.getCoin, 10);
  EXPECT_EQ(g.getCoinText->text, "10");
  Seconds(1.2);
  EXPECT_EQ(g.nimletCount, 5);
  EXPECT_FALSE(g.nimletMark[2]->activeSelf());
}

TEST_F(HideAndSeekTest, TheCompassCostsTenAndPointsAtTheLastOneHidden) {
  LoadRoom();
  HideAndSeekGame& g = Start(2);
  g.getCoin = 9;
  g.UseCompass();
  EXPECT_FALSE(g.compass->activeSelf());
  EXPECT_EQ(g.getCoin, 9);
  EXPECT_TRUE(platform::Tween::HasTweens(*room->scoreUnit.Get()));
  g.getCoin = 25;
  ASSERT_TRUE(Command("ui", {"UseCompass"}));
  EXPECT_TRUE(g.compass->activeSelf());
  EXPECT_EQ(g.getCoin, 15);
  EXPECT_EQ(g.compass->GetComponent<PointToNimlet>()->targetNimlet, g.nimlets[5]);  // Pink
  g.UseCompass();  // already shown: nothing more is spent
  EXPECT_EQ(g.getCoin, 15);
  Seconds(2);
  EXPECT_EQ(g.getCoin, 15);  // the compass's coins add nothing on arrival
}

TEST_F(HideAndSeekTest, AllSixCaughtInTheTimeAttackPayTheCatchesAndTheWholeSecondsLeft) {
  LoadRoom();
  HideAndSeekGame& g = Start(1);
  const int before = dm->myCoin;
  for (int i = 0; i < kHiderCount; ++i) CatchHider(g, i);
  Seconds(1.7);
  EXPECT_EQ(g.getCoin, 100);
  g.UseCompass();  // nobody left to point at: no charge
  EXPECT_EQ(g.getCoin, 100);
  g.getCoin -= 10;  // as if one compass was bought earlier
  g.countDownTimer = 37.4f + 0.8f;  // the removal takes 0.8 s more
  Seconds(1.0);
  EXPECT_FALSE(g.isPlayingGame);
  EXPECT_EQ(g.timeBonus, 37);
  Seconds(2);
  EXPECT_EQ(dm->myCoin, before + 90 + 37);
  EXPECT_EQ(room->resultGetCoinText->text, "127");
  EXPECT_EQ(room->resultTimeBonusText->text, "+ 37");
  Seconds(16);
  EXPECT_EQ(room->myCoinText->text, std::to_string(before + 127));
}

TEST_F(HideAndSeekTest, TheClockRunningOutPaysNoBonusAndTheHidersVanish) {
  LoadRoom();
  HideAndSeekGame& g = Start(1);
  const int before = dm->myCoin;
  CatchHider(g, 1);  // just before the end: its coins still arrive
  g.countDownTimer = 0.05f;
  Frames(6);
  EXPECT_FALSE(g.isPlayingGame);
  EXPECT_EQ(g.timeBonus, 0);
  Frames(2);
  for (const char* ranger : kRangerNames) EXPECT_EQ(Find(ranger), nullptr) << ranger;
  Seconds(3);
  EXPECT_EQ(dm->myCoin, before + 10);
  EXPECT_EQ(room->resultTimeBonusText->text, "+ 0");
}

TEST_F(HideAndSeekTest, PauseHoldsTheClock) {
  LoadRoom();
  HideAndSeekGame& g = Start(1);
  room->PauseGame();
  const float left = g.countDownTimer;
  Seconds(1);
  EXPECT_FLOAT_EQ(g.countDownTimer, left);
  room->ResumeGame();
  Seconds(1);
  EXPECT_LT(g.countDownTimer, left - 0.9f);
}

}  // namespace
