// The end of a game headless: the result screen pays the play once and counts the coins
// up (a skip lands on the total), pause holds the clock, retire pays the play and the
// coins so far, retry is refused as the room refuses, and every return reloads the room.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "scenes/playroom/minigame.h"
#include "playroom_fixture.h"

using namespace nimlet;
using platform::GameObject;

namespace {

// A game that runs until told to end, holding the coins it collected.
class FakeGame : public platform::Component, public Minigame {
 public:
  static inline int started = 0;
  int getCoin = 0;
  bool playing = false, paused = false;
  void StartGame() override {
    ++started;
    playing = true;
  }
  bool IsPlaying() const override { return playing; }
  bool IsPaused() const override { return paused; }
  void PauseGame() override { paused = true; }
  void ResumeGame() override { paused = false; }
  bool UsesRoomCamera() const override { return true; }
  int CollectedCoins() const override { return getCoin; }
  void ClearCollectedCoins() override { getCoin = 0; }
};

class ResultScreenTest : public playroom_test::PlayroomTest {
 protected:
  void SetUp() override {
    PlayroomTest::SetUp();
    FakeGame::started = 0;
    if (const MinigameFactory* f = FindMinigame(kHideAndSeekGame)) real_ = *f;
    RegisterMinigame(kHideAndSeekGame, [](GameObject& camera) -> Minigame& { return camera.AddComponent<FakeGame>(); });
  }
  void TearDown() override {
    RegisterMinigame(kHideAndSeekGame, real_);
    PlayroomTest::TearDown();
  }
  MinigameFactory real_;

  // Starts the game paid with a ticket (no star left).
  FakeGame& StartWithTicket() {
    dm->fullGameTime = Now() + Secs(2000);
    dm->AddGameTicket(1);
    room->PlayGame(kHideAndSeekGame);
    Seconds(1.5);
    EXPECT_EQ(FakeGame::started, 1);
    return *dynamic_cast<FakeGame*>(room->runningGame());
  }

  // The game ends having won `won` coins, as a game does: total first, then the screen.
  void EndGame(FakeGame& game, int won) {
    game.playing = false;
    dm->AddCoin(won);
    room->resultGetCoinText->text = std::to_string(won);
    room->ShowResultScreen(1.6f);
  }
  std::string ShownCoins() const { return room->myCoinText->text; }
};

TEST_F(ResultScreenTest, TheResultPaysOnceAndCountsTheCoinsUpToTheTotal) {
  LoadRoom();
  FakeGame& game = StartWithTicket();
  const int before = dm->myCoin;
  EndGame(game, 37);
  Frames(2);
  EXPECT_EQ(Tickets(), 0);  // paid at the first step
  EXPECT_EQ(ShownCoins(), std::to_string(before));
  Seconds(1.6 + 1.2 + 0.3 + 0.3 + 1.0 + 0.2);
  EXPECT_TRUE(room->resultPopUp->activeSelf());
  EXPECT_TRUE(room->resultScoreBox->activeSelf());
  EXPECT_TRUE(room->resultTimeBonusBox->activeSelf());  // hide-and-seek's bonus box
  EXPECT_FALSE(room->resultParticipationBox->activeSelf());
  EXPECT_TRUE(room->canSkipCoinCount);
  const int mid = room->instantMyCoin;
  EXPECT_GT(mid, before);
  EXPECT_LT(mid, before + 37);
  Seconds(6);  // 37 coins at about one per 0.08 s
  EXPECT_EQ(room->instantMyCoin, before + 37);
  EXPECT_EQ(ShownCoins(), std::to_string(before + 37));
  EXPECT_EQ(Tickets(), 0);
}

TEST_F(ResultScreenTest, ASkipShowsTheTotalWithTheNextStepButNotBeforeTheCount) {
  LoadRoom();
  FakeGame& game = StartWithTicket();
  const int before = dm->myCoin;
  EndGame(game, 50);
  Frames(2);
  ASSERT_TRUE(Command("ui", {"SkipCoinCount"}));
  EXPECT_EQ(room->instantMyCoin, before);  // the count-up has not started
  Seconds(1.6 + 1.2 + 0.3 + 0.3 + 1.0 + 0.3);
  ASSERT_LT(room->instantMyCoin, before + 50);
  ASSERT_TRUE(Command("ui", {"SkipCoinCount"}));
  Frames(8);
  EXPECT_EQ(ShownCoins(), std::to_string(before + 50));
}

TEST_F(ResultScreenTest, PauseHoldsTheClockAndResumeLetsItRun) {
  LoadRoom();
  FakeGame& game = StartWithTicket();
  ASSERT_TRUE(Command("ui", {"PauseGame"}));
  EXPECT_TRUE(game.paused);
  EXPECT_EQ(platform::Time::timeScale(), 0.0f);
  EXPECT_TRUE(room->pausePopUp->activeSelf());
  ASSERT_TRUE(Command("ui", {"ResumeGame"}));
  EXPECT_FALSE(game.paused);
  EXPECT_EQ(platform::Time::timeScale(), 1.0f);
  EXPECT_FALSE(room->pausePopUp->activeSelf());
  // The back key pauses a running game too.
  PressKey("escape");
  EXPECT_TRUE(game.paused);
}

TEST_F(ResultScreenTest, RetiringPaysThePlayAndTheCoinsSoFarThenReloadsTheRoom) {
  LoadRoom();
  FakeGame& game = StartWithTicket();
  const int before = dm->myCoin;
  game.getCoin = 23;
  room->PauseGame();
  ASSERT_TRUE(Command("ui", {"RetireGame"}));
  EXPECT_EQ(Tickets(), 0);
  EXPECT_EQ(dm->myCoin, before + 23);
  EXPECT_EQ(platform::Time::timeScale(), 1.0f);
  Seconds(2);
  EXPECT_EQ(Active(), "Room");
  EXPECT_NE(nimlet::RoomScript::InstanceIfAny(), nullptr);
  EXPECT_EQ(nimlet::RoomScript::InstanceIfAny()->runningGame(), nullptr);  // a fresh room
}

TEST_F(ResultScreenTest, RetryWithoutStarOrTicketOpensTheAddTicketPanel) {
  LoadRoom();
  FakeGame& game = StartWithTicket();
  EndGame(game, 0);
  Seconds(6);
  ASSERT_EQ(Tickets(), 0);
  room->btnAddTicket->SetActive(true);
  ASSERT_TRUE(Command("ui", {"RetryGame"}));
  Frames(40);
  EXPECT_EQ(FakeGame::started, 1);
  EXPECT_TRUE(room->addTicketPanel->activeSelf());
  // With a ticket the same game starts again.
  dm->AddGameTicket(1);
  room->RetryGame();
  Seconds(1.5);
  EXPECT_EQ(FakeGame::started, 2);
  EXPECT_FALSE(room->resultPopUp->activeSelf());
}

}  // namespace
