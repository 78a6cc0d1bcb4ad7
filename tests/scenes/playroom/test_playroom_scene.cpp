// The play room played headless: the star display, the loose coins, today's visitor and
// its drops, starting and paying a game, and the scene's operations for scripts.
#include <gtest/gtest.h>

#include "core/prefs_ex.h"
#include "platform/services/prefs_store.h"
#include "scenes/playroom/minigame.h"
#include "story/text_manager.h"
#include "playroom_fixture.h"

using namespace nimlet;
using platform::GameObject;
using platform::PrefsStore;

namespace {

// Drives the loaded room through RoomScript's methods and script commands, then compares scene
// objects, texts and saved values. Saved values and the clock are set before LoadRoom when a test
// is about how the room opens. Every LoadRoom fetches room and dm anew, so pointers taken from an
// earlier load must not be used after it. The tests about paying swap the escape game for a
// recorder, which keeps them independent of real play.
class PlayroomSceneTest : public playroom_test::PlayroomTest {};

bool StarShown(RoomScript& r, int i) {
  // A star whose image is missing counts as not shown.
  platform::ui::Image* s = r.gameCountStar[i].Get();
  return s && s->gameObject().activeSelf();
}

TEST_F(PlayroomSceneTest, StarsAndCountdownFollowTheFullTimeOncePerSecond) {
  LoadRoom();
  // A star takes 900 s. With 1000 s left two stars are missing, so one shows, and the next comes
  // in 1000 - 900 = 100 s, or 01:40. At exactly 900 s only one is missing. 2800 s exceeds the 2700
  // s of three stars, so none shows, and the text reads 00:00 rather than a remainder.
  const struct { int64_t left; const char* text; int stars; } cases[] = {
      {1000, "01:40", 1}, {900, "00:00", 2}, {-5, "MAX", 3}, {2800, "00:00", 0}};
  for (const auto& c : cases) {
    dm->fullGameTime = Now() + Secs(c.left);
    room->UpdateGameCount();
    EXPECT_EQ(room->gameCountText->text, c.text) << c.left;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StarShown(*room, i), i < c.stars) << c.left << " star " << i;
  }
  // The display refreshes by itself once per second, and stands still while paused.
  dm->fullGameTime = Now() + Secs(1000);
  // Slightly more than a second guarantees that the once-per-second refresh has come round.
  Seconds(1.05);
  EXPECT_EQ(room->playValue, 1);
  // With the time scale at 0 the full time is moved into the past, yet playValue must stay at 1
  // until time runs again.
  platform::Time::SetTimeScale(0);
  dm->fullGameTime = Now() - Secs(1);
  Seconds(2);
  EXPECT_EQ(room->playValue, 1);
  platform::Time::SetTimeScale(1);
  Seconds(1.05);
  EXPECT_EQ(room->playValue, 3);
  EXPECT_EQ(room->gameCountText->text, "MAX");
}

TEST_F(PlayroomSceneTest, FiveLooseCoinsEachGiveOneCoin) {
  LoadRoom();
  // Drops returns its own list, so collecting the coins while walking through it does not disturb
  // the loop.
  std::vector<GameObject*> coins = Drops("coin");
  ASSERT_EQ(coins.size(), 5u);
  const int before = dm->myCoin;
  for (GameObject* c : coins) {
    EXPECT_EQ(c->tag(), "DropItem");
    room->CollectDropItem(*c);
  }
  Frames(2);
  EXPECT_EQ(dm->myCoin, before + 5);
  EXPECT_TRUE(Drops("coin").empty());
  EXPECT_EQ(room->myCoinText->text, std::to_string(before + 5));
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 0);  // single coins are not the visitor's
}

// Three generations recorded; generations 1 and 2 are kind `kind`, the current one is 5.
void StoreGenerations(int kind) {
  // Generation 3 is the current one, so only 1 and 2 can come to visit. Both have the same kind
  // and name, so the label and the favourite food are the same whichever is drawn.
  PrefsStore::SetInt(DataManager::LATEST_NIMLET_GENERATION, 3);
  PrefsStore::SetInt(DataManager::NOW_NIMLET_GENERATION, 3);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 5);
  const std::string k = std::to_string(kind);
  // Records are divided by bars and fields by commas; a record begins with its generation, kind
  // and name. The kind in the third record matches the current nimlet number stored above.
  PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION, "|1," + k + ",モモ,2026/01/01,10,0.8,10,10,10,60,100|2," + k +
                                                                   ",モモ,2026/02/01,10,0.7,1,1,1,50,100|3,5,ナナ,2026/03/01,3,0.6,0,0,0,50,100");
}

TEST_F(PlayroomSceneTest, TheVisitorWalksInLeavesItsFavouriteFoodAndStaysForTheDay) {
  StoreGenerations(3);  // likes corn (food 7)
  LoadRoom();
  GameObject* visitor = room->myPreviousNimlet.Get();
  ASSERT_NE(visitor, nullptr);
  EXPECT_EQ(visitor->tag(), "Nimlet");
  platform::ui::Text* label = room->presentText.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->gameObject().activeSelf());
  EXPECT_EQ(label->text, "「モモ」& とうもろこし x3個 出現中");
  // The drawn generation is noted to show that a second load on the same day does not draw again.
  const int generation = PrefsStore::GetInt(DataManager::PREVIOUS_NIMLET_GENERATION);

  std::vector<GameObject*> food = Drops("food");
  ASSERT_EQ(food.size(), 3u);
  const int stock = dm->foodValue[7];
  room->CollectDropItem(*food[0]);
  EXPECT_EQ(label->text, "「モモ」& とうもろこし x2個 出現中");
  room->CollectDropItem(*food[1]);
  room->CollectDropItem(*food[2]);
  Frames(2);
  EXPECT_EQ(dm->foodValue[7], stock + 3);
  // This saved count outlives the scene. At 3 the visitor has nothing left to give, so the label
  // loses its food part and the next load lays out no drops.
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 3);
  EXPECT_EQ(label->text, "「モモ」出現中");

  // The same day: the same visitor, its drops already gathered.
  LoadRoom();
  EXPECT_NE(room->myPreviousNimlet.Get(), nullptr);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::PREVIOUS_NIMLET_GENERATION), generation);
  EXPECT_TRUE(Drops("food").empty());
  // The text is read through room again because label belongs to the scene that was replaced.
  EXPECT_EQ(room->presentText->text, "「モモ」出現中");

  // The next day draws again and the drops come back.
  platform::WallClock::Set(platform::WallClock::UtcTicks() + Secs(24 * 3600), kOffsetMinutes);
  LoadRoom();
  // The fixture's clock stands on the 14th, so a day later the saved date begins with 15. The
  // generation is not compared, since the new draw may pick either one.
  EXPECT_EQ(PrefsStore::GetString(DataManager::PREVIOUS_NIMLET_DATE).substr(0, 3), "15,");
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 0);
}

TEST_F(PlayroomSceneTest, AVisitorWhoLikesCoinsLeavesTenCoinPieces) {
  StoreGenerations(45);  // kind 45 likes coins
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  LoadRoom();
  std::vector<GameObject*> pieces = Drops("10coin");
  ASSERT_EQ(pieces.size(), 3u);
  // The words and the coin name follow the language setting, while the visitor's name stays as it
  // was recorded.
  EXPECT_EQ(room->presentText->text, "“モモ” & 10 coins x3 are here");
  const int coins = dm->myCoin;
  for (GameObject* p : pieces) room->CollectDropItem(*p);
  // Three pieces of ten coins give 30, and unlike single coins each one counts toward the
  // visitor's drops.
  EXPECT_EQ(dm->myCoin, coins + 30);
  EXPECT_EQ(PrefsStore::GetInt(DataManager::GET_DROP_ITEM_VALUE), 3);
}

TEST_F(PlayroomSceneTest, AVisitorOfTheCurrentKindStaysAway) {
  // Both past generations now have the current kind, so whichever is drawn has to be turned away.
  StoreGenerations(5);
  LoadRoom();
  EXPECT_EQ(room->myPreviousNimlet.Get(), nullptr);
  EXPECT_FALSE(room->presentText->gameObject().activeSelf());
  EXPECT_TRUE(Drops("food").empty());
  // The log line shows that a visitor was drawn and rejected for the match, not merely absent for
  // some other reason.
  EXPECT_EQ(CountLogs("現在と名前がかぶった"), 1);
}

// A minigame that only records that it was started.
class RecordingGame : public platform::Component, public Minigame {
 public:
  // The room creates the game through the registered factory, so the tests count starts in a
  // static member instead of looking for the instance.
  static inline int started = 0;
  void StartGame() override { ++started; }
  bool IsPlaying() const override { return true; }
  bool IsPaused() const override { return false; }
  void PauseGame() override {}
  void ResumeGame() override {}
  // Because this returns false, the room switches its own camera off during the game, which the
  // ticket test checks.
  bool UsesRoomCamera() const override { return false; }
  int CollectedCoins() const override { return 0; }
  void ClearCollectedCoins() override {}
};

class PlayGameTest : public PlayroomSceneTest {
 protected:
  void SetUp() override {
    PlayroomSceneTest::SetUp();
    // The counter is static and keeps its value from one test to the next, so it is cleared here.
    RecordingGame::started = 0;
    // The factory adds the recorder to the camera object it is handed, and that object then owns
    // the component.
    RegisterMinigame(kEscapeGame, [](GameObject& camera) -> Minigame& { return camera.AddComponent<RecordingGame>(); });
  }
  void TearDown() override {
    // An empty factory withdraws the recorder, so it does not stay registered after the test.
    RegisterMinigame(kEscapeGame, {});
    PlayroomSceneTest::TearDown();
  }
};

TEST_F(PlayGameTest, NoStarAndNoTicketSpendsNothingAndShakesTheUnits) {
  LoadRoom();
  // Exactly three times 900 s are missing, so there is no star, and no ticket has been given
  // either.
  dm->fullGameTime = Now() + Secs(2700);
  const int64_t full = dm->fullGameTime;
  ASSERT_TRUE(Command("ui", {"PlayGame", "1"}));
  Frames(5);
  EXPECT_EQ(RecordingGame::started, 0);
  EXPECT_EQ(dm->fullGameTime, full);
  EXPECT_EQ(Tickets(), 0);
  EXPECT_TRUE(room->roomPanel->activeSelf());
  // The shake is visible only as running tweens, so it is checked just a few frames after the
  // refusal.
  EXPECT_TRUE(platform::Tween::HasTweens(*room->starUnit.Get()));
  EXPECT_TRUE(platform::Tween::HasTweens(*room->gameTicketUnit.Get()));
  // With the add-ticket button showing, the refusal opens the panel instead.
  room->btnAddTicket->SetActive(true);
  room->PlayGame(1);
  Frames(40);
  EXPECT_TRUE(room->addTicketPanel->activeSelf());
}

TEST_F(PlayGameTest, ATicketPaysWhenNoStarIsLeftAndOnlyAtTheEnd) {
  LoadRoom();
  // With 2000 s left, more than two times 900, all three stars are missing and the ticket is the
  // only way to pay.
  dm->fullGameTime = Now() + Secs(2000);
  const int64_t full = dm->fullGameTime;
  dm->AddGameTicket(1);
  room->PlayGame(1);
  Seconds(1.5);  // the start animation
  EXPECT_EQ(RecordingGame::started, 1);
  EXPECT_FALSE(room->roomPanel->activeSelf());
  EXPECT_FALSE(room->dropItemBox->activeSelf());
  EXPECT_FALSE(room->roomCamera->enabled());  // the escape game moves the camera itself
  EXPECT_FALSE(room->isUseStar);
  // Starting a game only settles how it will be paid; the ticket is taken in PayForGame.
  EXPECT_EQ(Tickets(), 1);  // nothing spent while playing
  room->PayForGame();
  EXPECT_EQ(Tickets(), 0);
  EXPECT_EQ(dm->fullGameTime, full);
}

TEST_F(PlayGameTest, AStarPaysFirstAndMovesTheFullTime) {
  LoadRoom();
  dm->fullGameTime = Now() - Secs(10);  // all three there
  dm->AddGameTicket(1);
  room->PlayGame(1);
  Seconds(1.5);
  EXPECT_TRUE(room->isUseStar);
  room->PayForGame();
  EXPECT_FALSE(room->isUseStar);
  EXPECT_EQ(Tickets(), 1);
  // The new full time counts from now, not from the old one. Adding 900 s to the past value would
  // give under 890 s, outside the 2 s tolerance.
  EXPECT_NEAR(static_cast<double>(dm->fullGameTime - Now()), static_cast<double>(Secs(900)), Secs(2));
  EXPECT_EQ(room->playValue, 2);
}

TEST_F(PlayGameTest, AGameNotInTheBuildIsRefusedWithNothingSpent) {
  LoadRoom();
  dm->fullGameTime = Now() - Secs(10);
  // This replaces the recorder registered in SetUp, leaving the room without a factory for the
  // game.
  RegisterMinigame(kEscapeGame, {});
  room->PlayGame(kEscapeGame);
  // The usual start time is waited out, so a game that merely began late would still be noticed.
  Seconds(1.5);
  EXPECT_EQ(room->gameNo, 0);
  EXPECT_FALSE(room->isUseStar);
  EXPECT_TRUE(room->roomPanel->activeSelf());
  EXPECT_EQ(CountLogs("is not in this build yet"), 1);
}

TEST_F(PlayroomSceneTest, ScriptsReachTheRoomsOperationsWithTheirArgument) {
  LoadRoom();
  EXPECT_TRUE(Command("ui", {"OpenSelecetGame", "1"}));
  EXPECT_TRUE(room->isOpenSelectGamePanel);
  EXPECT_TRUE(room->selectGamePanel->activeSelf());
  EXPECT_TRUE(Command("ui", {"OpenSelecetGame", "0"}));
  EXPECT_FALSE(room->selectGamePanel->activeSelf());
  dm->fullGameTime = Now() + Secs(1000);
  EXPECT_TRUE(Command("ui", {"AddStar"}));
  // One star showed at 1000 s. Adding a star brings the full time 900 s nearer, and the 100 s left
  // mean only one is missing.
  EXPECT_EQ(room->playValue, 2);
  // An argument that is not a number and an unknown operation are both reported as failures to the
  // script.
  EXPECT_FALSE(Command("ui", {"PlayGame", "x"}));
  EXPECT_FALSE(Command("ui", {"NoSuchOperation"}));
}

TEST_F(PlayroomSceneTest, TheTicketAdvertisementPaysOneTicketAndClosesThePanel) {
  LoadRoom();
  room->OpenAddTicketPanel(true);
  Frames(40);
  // The reward is called directly, in place of watching an advertisement.
  room->AddGameTicketReward();
  Frames(60);
  EXPECT_EQ(Tickets(), 1);
  EXPECT_FALSE(room->addTicketPanel->activeSelf());
  EXPECT_EQ(dm->lastWatchMovieAdTime, PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_GAME));
  EXPECT_FALSE(room->btnAddTicket->activeSelf());
}

TEST_F(PlayroomSceneTest, ThePrologueAndTheBirthStageTheirOwnStart) {
  // This overrides the finished tutorial that SetUp stored and must come before LoadRoom, which
  // chooses the room's opening by it.
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 0);
  LoadRoom();
  EXPECT_TRUE(room->prologueBox->activeSelf());
  EXPECT_FALSE(room->box->activeSelf());
  EXPECT_FALSE(room->roomPanel->activeSelf());
  EXPECT_TRUE(room->isStopCam);
  ASSERT_NE(room->god.Get(), nullptr);
  EXPECT_EQ(room->camParent->GetComponent<platform::Rigidbody>(), nullptr);
  EXPECT_TRUE(Drops("coin").empty());

  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
  PrefsEx::SetBool(DataManager::NEW_NIMLET_BIRTH_TIME, true);
  LoadRoom();
  EXPECT_TRUE(room->isNewNimletBirthTime);
  // The flag is used up by the load: the room keeps its own copy and the saved one is cleared, so
  // the next visit does not stage the birth again.
  EXPECT_FALSE(PrefsEx::GetBool(DataManager::NEW_NIMLET_BIRTH_TIME));
  EXPECT_TRUE(room->flowerPot->activeSelf());
  EXPECT_TRUE(room->box->activeSelf());
  EXPECT_NEAR(room->roomCamera->cameraAngle, 10, 1e-4);
  ASSERT_NE(room->god.Get(), nullptr);
  // Hanging under camParent, the god moves along with the camera.
  EXPECT_EQ(room->god->transform().parent(), &room->camParent->transform());
}

}  // namespace

namespace {

TEST_F(PlayroomSceneTest, TheBackKeyClosesTheSelectionThenLeavesAndWaitsDuringTheStory) {
  LoadRoom();
  room->OpenSelecetGame(true);
  // The first press may only close the selection; leaving the room takes a second one.
  PressKey("escape");
  EXPECT_FALSE(room->isOpenSelectGamePanel);
  EXPECT_EQ(Active(), "Room");
  PressKey("escape");
  Seconds(1.5);
  EXPECT_EQ(Active(), "Main");

  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 3);
  LoadRoom();
  PressKey("escape");
  // The wait is as long as the one that reached Main above, so still being in the room means the
  // key was ignored, not that the change was slow.
  Seconds(1.5);
  EXPECT_EQ(Active(), "Room");
}

TEST_F(PlayroomSceneTest, ASpecialVisitorGivesItsItemsAndStaysAwayForTheHour) {
  LoadRoom();
  GameObject* special = Find("SpecialNimlet_MofuRangerPink");
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->transform().parent(), &room->dropItemBox->transform());
  room->OpenSpecialNimlet(*special);
  Frames(2);
  EXPECT_EQ(Find("SpecialNimlet_MofuRangerPink"), nullptr);
  std::vector<GameObject*> gifts = Drops("10coin");
  ASSERT_EQ(gifts.size(), 3u);
  for (GameObject* g : gifts) {
    EXPECT_EQ(g->tag(), "DropItem");
    auto* body = g->GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->useGravity());  // the gifts fall
  }
  // The local hour of the touch is saved, 10 on the fixture's clock. A load within that hour hides
  // both special visitors, and at 11 they may return.
  EXPECT_EQ(PrefsStore::GetInt(DataManager::SPECIAL_NIMLET_TOUCH_HOUR), 10);
  // Back in the same hour, neither special visitor shows.
  LoadRoom();
  EXPECT_EQ(Find("SpecialNimlet_MofuRangerPink"), nullptr);
  EXPECT_EQ(Find("SpecialNimlet_MofuRangerBlue"), nullptr);
  // An hour later they are back.
  platform::WallClock::Set(platform::WallClock::UtcTicks() + Secs(3600), kOffsetMinutes);
  LoadRoom();
  EXPECT_NE(Find("SpecialNimlet_MofuRangerPink"), nullptr);
}

}  // namespace

#include "scenes/playroom/flower_animation.h"

namespace {

TEST_F(PlayroomSceneTest, SpraysGrowTheBirthFlowerThroughItsThreeEvents) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
  PrefsEx::SetBool(DataManager::NEW_NIMLET_BIRTH_TIME, true);
  LoadRoom();
  // What the story reaches by name.
  for (const char* path : {"CamToGod", "CamToFlower", "CamToFlowerTop", "CamToBox", "BabyToBox"})
    EXPECT_NE(platform::TweenPath::Find(path), nullptr) << path;
  ASSERT_NE(room->baby.Get(), nullptr);
  ASSERT_NE(room->flowerCol.Get(), nullptr);
  EXPECT_EQ(room->flowerCol->tag(), "Flower");
  // The collider that takes the taps sits below the object with the animation, so the component is
  // looked up through the parents.
  auto* flower = room->flowerCol->GetComponentInParent<FlowerAnimation>();
  ASSERT_NE(flower, nullptr);
  EXPECT_FALSE(room->baby->activeSelf());

  // Without sprays nothing grows.
  Seconds(2);
  EXPECT_FALSE(flower->isAnim);
  // A tap on the flower sprays it: a second of growth and darker soil.
  const glm::vec4 white = room->mudMat->color;
  platform::Camera* cam = platform::Camera::main();
  const glm::vec3 at = cam->WorldToCanvasPoint(room->flowerCol->transform().position());
  const glm::vec2 px = platform::Screen::CanvasToScreen({at.x, at.y});
  platform::Input::InjectPointerDown(0, px);
  Frames();
  platform::Input::InjectPointerUp(0, px);
  Frames();
  // One spray adds a second to the timer, and the couple of frames since the tap have used up a
  // little of it, hence 0.9 rather than 1.
  EXPECT_GT(flower->timer, 0.9f);
  EXPECT_LT(room->mudMat->color.r, white.r);
  EXPECT_LT(room->mudMat->color.g, white.g);
  // Each spray buys a second; the flower's own animation reaches its events as it grows.
  for (int i = 0; i < 12; ++i) {
    // The timer is raised directly instead of tapping twelve times, and the second that follows
    // uses up what was added.
    flower->timer += 1;
    Seconds(1);
  }
  EXPECT_TRUE(flower->isAfterBloom);
  EXPECT_TRUE(flower->isAfterApperNimlet);
  // Speak41: at a later birth, Satoko marvels at the growth.
  TextManager* tm = TextManager::InstanceIfAny();
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->nextName, TextManager::kSatoko);
  Seconds(2);  // 1.5 s after the nimlet appeared
  EXPECT_TRUE(room->baby->activeSelf());
  // Speak44: the baby's music, the later birth's talk (row 160), the flower no longer taps.
  EXPECT_EQ(tm->startNo, 160);
  EXPECT_FALSE(room->flowerCol->GetComponent<platform::Collider>()->enabled());
}

}  // namespace
