// The escape game played headless: its cast and pickups, the god in a sleeper's place,
// taps that steer the runner onto coins, the catch and the pay-out, certificate 28 at
// exactly 77 coins, the dash and the drinks, pause and retire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/analytics_hook.h"
#include "core/escape_rules.h"
#include "core/hide_and_seek_rules.h"
#include "pet/freewalk.h"
#include "pet/nimlet_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/core/screen.h"
#include "scenes/playroom/escape/escape_actors.h"
#include "scenes/playroom/escape/escape_game.h"
#include "playroom_fixture.h"

using namespace nimlet;
using platform::GameObject;

namespace {

// Plays the escape game inside a loaded room and checks each stage from the cast's arrival to the
// pay-out. LoadRoom has to come first, because it fills the room and dm pointers that Start uses.
// Start then launches the game through the room's own PlayGame, and Run waits until play has
// begun. From there the tests place actors by hand and let Seconds or Frames carry the game on,
// holding the rangers still wherever a catch would spoil the result.
class EscapeGameTest : public playroom_test::PlayroomTest {
 protected:
  // A three-year-old awake nimlet of kind 3 runs unless a test says otherwise.
  void SetUp() override {
    PlayroomTest::SetUp();
    // These values are saved before LoadRoom, so a test that needs another age overwrites them
    // between SetUp and LoadRoom, as the god's test does with age 0.
    SetInt(DataManager::MY_NIMLET_AGE, 3);
    SetInt(DataManager::MY_NIMLET_NO, 3);
  }

  EscapeGame& Start() {
    // A full time already in the past means no star is missing, so PlayGame finds a payment and
    // does not refuse the game.
    dm->fullGameTime = Now() - Secs(10);  // three stars
    room->PlayGame(kEscapeGame);
    Seconds(1.2);  // the start animation
    auto* game = dynamic_cast<EscapeGame*>(room->runningGame());
    EXPECT_NE(game, nullptr);
    return *game;
  }
  // Until the runner runs and the rangers have set off.
  void Run(EscapeGame& g) {
    // Counted from the end of Start, play begins within 2 s and the rangers move within 3 s, so
    // 3.2 s leaves a small margin. ASSERT returns from the enclosing function, which is why it
    // fits this void helper, while Start, which returns a reference, uses EXPECT.
    Seconds(3.2);
    ASSERT_TRUE(g.isPlayingGame);
  }

  EscaperScript& Runner(EscapeGame& g) { return *g.runner(); }
  HunterScript& Ranger(EscapeGame& g, int i) { return *g.hunters[static_cast<size_t>(i)]->GetComponent<HunterScript>(); }
  // Every ranger stands still in a far corner, out of the chase.
  void ParkRangers(EscapeGame& g) {
    // There is one corner per ranger, indexed by the loop below, so a larger kHunterCount needs
    // more entries here.
    const glm::vec3 corners[] = {{-4, 0, -4}, {4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {0, 0, -4}};
    for (int i = 0; i < kHunterCount; ++i) {
      HunterScript& h = Ranger(g, i);
      // Position and speed are both reset, and tests repeat the call inside their loops so that
      // whatever the game changed in between is undone.
      h.moveSpeed = 0;
      h.transform().SetPosition(corners[i]);
    }
  }
  std::vector<GameObject*> Pickups(EscapeGame& g, const std::string& name) {
    std::vector<GameObject*> out;
    // Objects already marked for destruction can still hang under coinBox, so they are skipped to
    // keep the counts right. The five-coin pieces carry the name "coin" too.
    for (platform::Transform* c : g.coinBox->transform().children())
      if (c->gameObject().name() == name && !c->gameObject().destroyPending()) out.push_back(&c->gameObject());
    return out;
  }
  // A tap on the screen where the world point is seen.
  void TapWorld(EscapeGame& g, const glm::vec3& p) {
    auto* cam = g.gameObject().GetComponent<platform::Camera>();
    // The point goes from world to canvas and then to screen pixels, which is what the injected
    // pointer takes. A frame passes after the press and another after the release, so the game
    // sees them as two separate events.
    const glm::vec3 c = cam->WorldToCanvasPoint(p);
    const glm::vec2 px = platform::Screen::CanvasToScreen({c.x, c.y});
    platform::Input::InjectPointerDown(0, px);
    Frames();
    platform::Input::InjectPointerUp(0, px);
    Frames();
  }
  // The coin most nearly ahead of the runner, within reach of a turn.
  GameObject* CoinAhead(EscapeGame& g) {
    const glm::vec3 at = Runner(g).transform().position();
    glm::vec3 f = Runner(g).transform().forward();
    // Height is dropped from both the heading and the offset to the coin, so only the direction on
    // the floor counts.
    f = glm::normalize(glm::vec3(f.x, 0, f.z));
    GameObject* best = nullptr;
    float bestScore = -1e9f;
    for (GameObject* c : Pickups(g, "coin")) {
      glm::vec3 d = c->transform().position() - at;
      d.y = 0;
      const float len = glm::length(d);
      // The lower limit skips coins the runner is practically on and also keeps the division by
      // len away from zero.
      if (len < 0.4f || len > 2.2f) continue;
      // The score is twice the cosine of the angle to the heading, minus the distance. A coin 1
      // unit straight ahead scores 2 - 1 = 1, and one 1 unit to the side scores 0 - 1 = -1.
      const float score = glm::dot(d / len, f) * 2 - len;
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
    // Only a positive score is accepted, so a coin dead ahead must be nearer than 2 units: at 2.1
    // it scores -0.1. With no candidate the score stays at -1e9 and the result is null.
    return bestScore > 0 ? best : nullptr;
  }
};

TEST_F(EscapeGameTest, TheRunnerFiveRangersAndAllThePickupsTakeTheFloor) {
  LoadRoom();
  EscapeGame& g = Start();
  ASSERT_NE(g.myNimlet.Get(), nullptr);
  EXPECT_EQ(g.myNimlet->name(), dm->myNimletCodeName);
  for (const char* ranger : kRangerNames) {
    GameObject* r = Find(ranger);
    ASSERT_NE(r, nullptr) << ranger;
    EXPECT_EQ(r->layer(), 13);
    // The gap is measured before play starts, while the spawn positions still hold; the 0.01
    // absorbs rounding.
    EXPECT_GE(FlatDistance(r->transform().position(), g.myNimlet->transform().position()), kHunterSpawnGap - 0.01f);
  }
  EXPECT_EQ(Pickups(g, "coin").size(), 125u);  // 120 coins and 5 five-coin pieces
  EXPECT_EQ(Pickups(g, "drink").size(), 8u);
  EXPECT_TRUE(g.explainPanel->activeSelf());
  EXPECT_FALSE(g.isPlayingGame);
  EXPECT_EQ(g.getCoinText->text, "0");
  Seconds(2.0);
  EXPECT_TRUE(g.isPlayingGame);  // two seconds after the start
  EXPECT_TRUE(room->escapePanel->activeSelf());
  EXPECT_EQ(Ranger(g, 0).moveSpeed, 0);  // the rangers wait a second longer
  Seconds(1.0);
  EXPECT_EQ(Ranger(g, 0).moveSpeed, kHunterSpeed);
  EXPECT_EQ(Runner(g).moveSpeed, kEscaperSpeed);
  EXPECT_FALSE(g.explainPanel->activeSelf());
}

TEST_F(EscapeGameTest, TheGodRunsForABabyWithOneOfHisLinesAndCertificateSixteen) {
  SetInt(DataManager::MY_NIMLET_AGE, 0);
  LoadRoom();
  EscapeGame& g = Start();
  ASSERT_NE(g.myNimlet.Get(), nullptr);
  EXPECT_EQ(g.myNimlet->name(), "god");
  EXPECT_EQ(dm->getAchievement[16], 1);
  EXPECT_FALSE(g.explainPanel->activeSelf());
}

TEST_F(EscapeGameTest, TapsSteerTheRunnerOntoCoinsUntilARangerCatchesItAndTheResultPays) {
  LoadRoom();
  const int before = dm->myCoin;
  EscapeGame& g = Start();
  Run(g);
  ParkRangers(g);
  int touched = 0;
  // At most 80 tries of up to 30 frames each, so a runner that never reaches a coin fails the test
  // instead of hanging it. When no coin lies ahead, the runner simply runs on and the next try
  // looks again.
  for (int step = 0; step < 80 && touched < 3; ++step) {
    ParkRangers(g);
    const int had = g.getCoin;
    if (GameObject* coin = CoinAhead(g)) {
      TapWorld(g, coin->transform().position() - glm::vec3(0, 0.1f, 0));
      ASSERT_TRUE(g.pointer->activeSelf());
      EXPECT_NE(Runner(g).TargetPos, glm::vec3(0));
    }
    for (int f = 0; f < 30 && g.getCoin == had; ++f) Frames();
    if (g.getCoin > had) {
      // This counts touches, not coins: a five-coin piece is one touch but raises getCoin by more,
      // hence the "at least 3" below.
      ++touched;
      EXPECT_EQ(g.getCoinText->text, std::to_string(g.getCoin));  // the counter rises with each
    }
  }
  ASSERT_EQ(touched, 3);
  EXPECT_GE(g.getCoin, 3);
  const int score = g.getCoin;

  // Red sets off from just ahead of the runner.
  HunterScript& red = Ranger(g, 0);
  const glm::vec3 at = Runner(g).transform().position();
  red.transform().SetPosition(at + Runner(g).transform().forward() * 1.2f);
  red.transform().LookAt(at);
  red.moveSpeed = kHunterSpeed;
  for (int f = 0; f < 600 && g.isPlayingGame; ++f) {
    // Only Red chases, and the player steers straight at it.
    for (int i = 1; i < kHunterCount; ++i) Ranger(g, i).moveSpeed = 0;
    // Red keeps moving, so the target is renewed every 20 frames; a single tap would send the
    // runner to where Red used to be.
    if (f % 20 == 0) TapWorld(g, red.transform().position());
    Frames();
    if (g.isPlayingGame) EXPECT_EQ(red.myMark->activeSelf(), red.chasing());
  }
  ASSERT_FALSE(g.isPlayingGame);
  EXPECT_TRUE(Runner(g).isTumble);
  EXPECT_EQ(Runner(g).moveSpeed, 0);
  const int caughtWith = g.getCoin;
  // The runner may cross more coins on its way to Red, so the final count can exceed the score
  // noted earlier.
  EXPECT_GE(caughtWith, score);
  // The pay-out is the coins collected plus 30 for taking part: a catch with 5 coins adds 35 to
  // the purse.
  EXPECT_EQ(dm->myCoin, before + caughtWith + 30);
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::MY_BEST_ESCAPE_COIN), caughtWith);
  EXPECT_EQ(room->resultScoreText->text, std::to_string(caughtWith));
  EXPECT_EQ(room->resultParticipationText->text, "+ 30");
  EXPECT_EQ(room->resultGetCoinText->text, std::to_string(caughtWith + 30));
  Seconds(7.5);  // the pop-up and its boxes
  EXPECT_TRUE(room->resultPopUp->activeSelf());
  EXPECT_TRUE(room->resultParticipationBox->activeSelf());
  EXPECT_FALSE(room->resultTimeBonusBox->activeSelf());
  // The wait grows with the amount counted up: for 35 coins it is 2.1 s plus 4 s.
  Seconds(0.06 * (caughtWith + 30) + 4);  // the count-up
  EXPECT_EQ(room->myCoinText->text, std::to_string(before + caughtWith + 30));
}

TEST_F(EscapeGameTest, ExactlySeventySevenCoinsGrantOnlyCertificateTwentyEight) {
  // A stored best above 77 lets the end of the test show that a lower result does not overwrite
  // it.
  platform::PrefsStore::SetInt(DataManager::MY_BEST_ESCAPE_COIN, 90);
  LoadRoom();
  EscapeGame& g = Start();
  Run(g);
  ParkRangers(g);
  g.getCoin = 76;
  // One more coin, laid in the runner's way.
  GameObject* coin = g.CreateCoin();
  ASSERT_NE(coin, nullptr);
  const glm::vec3 at = Runner(g).transform().position();
  coin->transform().SetPosition({at.x, 0.2f, at.z});
  for (int f = 0; f < 10 && g.getCoin == 76; ++f) Frames();
  ASSERT_EQ(g.getCoin, 77);
  std::vector<std::string> events;
  // The sender is installed after the last pickup, so it records only what follows. It holds a
  // reference to the local events vector and must be cleared before the test returns.
  SetAnalyticsSender([&](const std::string& c, const std::string& l, const std::string& a, int32_t v) {
    events.push_back(c + "/" + l + "/" + a + "/" + std::to_string(v));
  });
  // No ranger makes the catch here, so the flag is lowered by hand before the game is finished
  // directly.
  g.isPlayingGame = false;
  g.FinishGame();
  g.FinishGame();  // a second report of the same catch changes nothing
  SetAnalyticsSender({});
  EXPECT_EQ(std::count(events.begin(), events.end(), "Game/77pt/GetCoin/0"), 1);
  EXPECT_EQ(dm->myCoin - platform::PrefsStore::GetInt(DataManager::MY_COIN), 0);
  EXPECT_EQ(dm->getAchievement[28], 1);
  for (int other : {27, 29, 30}) EXPECT_EQ(dm->getAchievement[static_cast<size_t>(other)], 0) << other;
  EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::MY_BEST_ESCAPE_COIN), 90);  // not beaten
}

TEST_F(EscapeGameTest, RetryPlaysAgainWithAFreshCastAndFloor) {
  LoadRoom();
  EscapeGame& g = Start();
  Run(g);
  // A handle yields null once its object is destroyed, which lets the test prove that the first
  // runner is gone; a raw pointer could not show that.
  const platform::ObjectHandle first = g.myNimlet;
  g.getCoin = 4;
  g.isPlayingGame = false;
  g.FinishGame();
  Seconds(8);
  ASSERT_TRUE(Command("ui", {"RetryGame"}));
  Seconds(1.2);
  EXPECT_EQ(first.Get(), nullptr);
  ASSERT_NE(g.myNimlet.Get(), nullptr);
  EXPECT_EQ(g.getCoin, 0);
  EXPECT_EQ(g.getCoinText->text, "0");
  EXPECT_EQ(g.bestCoinText->text, "4");
  EXPECT_EQ(Pickups(g, "coin").size(), 125u);
  int rangers = 0;
  // Finding the prefix at position 0 matches every ranger whatever its colour, and each match adds
  // 1. Rangers left over from the first round would push the sum above kHunterCount.
  for (platform::Transform* c : NimletManager::InstanceIfAny()->nimletBox->transform().children())
    rangers += c->gameObject().name().rfind("MofuRanger", 0) == 0 && !c->gameObject().destroyPending();
  EXPECT_EQ(rangers, kHunterCount);
  Seconds(2.2);
  EXPECT_TRUE(g.isPlayingGame);
  EXPECT_FALSE(Runner(g).isTumble);
}

TEST_F(EscapeGameTest, AVisitorInTheWayIsEatenAndTheRunnerGrowsForFiveSeconds) {
  LoadRoom();
  EscapeGame& g = Start();
  Run(g);
  ParkRangers(g);
  const float small = Runner(g).transform().localScale().x;
  const glm::vec3 at = Runner(g).transform().position();
  const glm::vec3 ahead = at + Runner(g).transform().forward() * 0.6f;
  NimletManager* nm = NimletManager::InstanceIfAny();
  GameObject& visitor = nm->CreateNimlet("Acorn", *room->freewalk_model.Get(), 1.0f);
  if (auto* walk = visitor.GetComponent<freewalk>()) walk->SetEnabled(false);  // it stands
  visitor.transform().SetPosition({ahead.x, at.y, ahead.z});
  // The expected size is worked out now, because the visitor no longer exists once it has been
  // eaten.
  const float big = visitor.transform().localScale().x * kEscapeBodySize;
  const platform::ObjectHandle v = visitor.handle();
  g.SteerTo(ahead);
  for (int f = 0; f < 120 && v.Get(); ++f) {
    ParkRangers(g);
    if (GameObject* o = v.Get()) g.SteerTo(o->transform().position());  // the player keeps on at it
    Frames();
  }
  ASSERT_EQ(v.Get(), nullptr);
  EXPECT_TRUE(Runner(g).isScaleUp);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Runner(g).transform().localScale().x, big);
  // Five seconds are stepped frame by frame so that the rangers can be parked each time; one long
  // wait would leave them free to end the game.
  for (int f = 0; f < 60 * 5; ++f) {
    ParkRangers(g);
    Frames();
  }
  EXPECT_FALSE(Runner(g).isScaleUp);
  EXPECT_FLOAT_EQ(Runner(g).transform().localScale().x, small);
}

TEST_F(EscapeGameTest, TheDashWorksOnceAfterTheStartAndDrinksStackTheBoost) {
  LoadRoom();
  EscapeGame& g = Start();
  ASSERT_TRUE(Command("ui", {"UseDashItem"}));  // before the start: nothing
  EXPECT_EQ(g.dashCount, 1);
  Run(g);
  ParkRangers(g);
  ASSERT_TRUE(Command("ui", {"UseDashItem"}));
  EXPECT_EQ(g.dashCount, 0);
  EXPECT_FALSE(g.btnDash->activeSelf());
  Frames(2);
  EXPECT_TRUE(Runner(g).isSpeedUp);
  EXPECT_EQ(Runner(g).moveSpeed, kBoostSpeed);
  EXPECT_TRUE(Runner(g).sweatParticle->activeSelf());
  g.UseDashItem();  // once per game
  // Two frames have already run off the boost, so a second dash that counted would lift the time
  // above kBoostSeconds.
  EXPECT_LT(Runner(g).SpeedUpTime, kBoostSeconds);
  GameObject* drink = g.CreateDrink();
  ASSERT_NE(drink, nullptr);
  const glm::vec3 at = Runner(g).transform().position();
  drink->transform().SetPosition({at.x, 0, at.z});
  const float left = Runner(g).SpeedUpTime;
  Frames(3);
  // The drink adds a whole boost to what was left. Three frames use up a little of it, which the
  // 0.2 s allows for.
  EXPECT_GT(Runner(g).SpeedUpTime, left + kBoostSeconds - 0.2f);
  // The extra drink made nine, and drinking it brings the floor back to eight.
  EXPECT_EQ(Pickups(g, "drink").size(), 8u);  // the one drunk does not come back
  // The remaining drinks are removed so that the runner cannot prolong the boost during the long
  // wait.
  for (GameObject* d : Pickups(g, "drink")) GameObject::Destroy(*d);
  Seconds(11);
  EXPECT_FALSE(Runner(g).isSpeedUp);
  EXPECT_EQ(Runner(g).moveSpeed, kEscaperSpeed);
}

TEST_F(EscapeGameTest, PauseHoldsTheChaseAndRetirePaysTheCoinsSoFar) {
  LoadRoom();
  const int before = dm->myCoin;
  EscapeGame& g = Start();
  Run(g);
  room->PauseGame();
  const glm::vec3 runnerAt = Runner(g).transform().position();
  const glm::vec3 redAt = Ranger(g, 0).transform().position();
  Seconds(1);
  EXPECT_EQ(Runner(g).transform().position(), runnerAt);
  EXPECT_EQ(Ranger(g, 0).transform().position(), redAt);
  EXPECT_TRUE(g.isPlayingGame);
  // A fixed value replaces whatever the runner picked up during Run, so the expected payment is
  // exact.
  g.getCoin = 12;
  room->RetireGame();
  // Retiring pays only the coins, without the 30 that a finished game adds.
  EXPECT_EQ(dm->myCoin, before + 12);
  // Retiring from a paused game must also set time going again.
  EXPECT_EQ(platform::Time::timeScale(), 1);
}

}  // namespace
