// The nimlet's main-room behaviour: the per-second roll table, the order of the action
// step, reach by scale, the steering rule and the contact table.
#include <gtest/gtest.h>

#include "pet/pet_fixture.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs_store.h"

namespace {
using nimlet::FollowObj;
using pet_test::PetTest;
using pet_test::SteppedFollow;

TEST(FollowObjRules, ReachGrowsWithScaleBetweenLimits) {
  const std::pair<float, float> cases[] = {{0.4f, 0.8f}, {0.5f, 0.8f}, {1.0f, 1.2f}, {1.5f, 1.6f}, {2.0f, 1.6f}};
  for (auto [scale, reach] : cases) EXPECT_FLOAT_EQ(FollowObj::ReachDistance(scale), reach) << scale;
}

// Ahead of the nimlet the result is the sideways part of the unit direction to the target,
// positive to the right; behind it the result is a full 1 or -1. A target at (1, 0, 1) is 45
// degrees to the right, so sin 45° ≈ 0.707 comes back.
TEST(FollowObjRules, SteeringTurnsFullyWhenTheTargetIsBehind) {
  const glm::quat facingZ(1, 0, 0, 0);
  const glm::vec3 o(0);
  EXPECT_NEAR(FollowObj::SteerDirection(facingZ, o, {1, 0, 1}), std::sqrt(0.5f), 1e-5);   // ahead right: cross
  EXPECT_NEAR(FollowObj::SteerDirection(facingZ, o, {-1, 0, 1}), -std::sqrt(0.5f), 1e-5); // ahead left
  EXPECT_FLOAT_EQ(FollowObj::SteerDirection(facingZ, o, {0, 0, 5}), 0);                   // straight ahead
  EXPECT_FLOAT_EQ(FollowObj::SteerDirection(facingZ, o, {1, 0, 0}), 1);                   // square right
  EXPECT_FLOAT_EQ(FollowObj::SteerDirection(facingZ, o, {-1, 0, -1}), -1);                // behind left
  // Exactly behind, the sideways part is zero and names no side, so the tie goes to the left. With
  // 0 the nimlet would get no turn at all.
  EXPECT_FLOAT_EQ(FollowObj::SteerDirection(facingZ, o, {0, 0, -1}), -1);                 // dead behind
  EXPECT_FLOAT_EQ(FollowObj::SteerDirection(facingZ, o, {0, 0, 0}), -1);                  // on the spot
  // Turned to face +x, a target at +z lies to the left.
  const glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(FollowObj::SteerDirection(facingX, o, {0, 0, 1}), -1, 1e-5);
  // The zero vector stands for no target, so the origin itself cannot be a target point; a
  // millimetre of offset is enough to count as one.
  EXPECT_TRUE(FollowObj::IsNoTarget({0, 0, 0}));
  EXPECT_FALSE(FollowObj::IsNoTarget({0.001f, 0, 0}));
}

struct RollCase {
  int roll;
  int age;
  const char* trigger;  // expected trigger, or null for none
};

// Each case makes its own nimlet, so a trigger left from an earlier roll cannot be mistaken for
// this one. The age is written after the nimlet is made, so it has to be read when the roll is
// applied.
TEST_F(PetTest, RollTableFiresItsTriggersByAgeLoveAndKind) {
  // The pairs stand on both sides of each age limit: 3 for Jump and Dive, 7 for LookAround, 5 for
  // Salsa. Rolls 13 and 17 give none of these even at age 9.
  const RollCase cases[] = {{11, 3, "Jump"},   {11, 2, nullptr},     {12, 3, "Dive"},     {12, 2, nullptr},
                            {15, 7, "LookAround"}, {15, 6, nullptr}, {16, 5, "Salsa"},    {16, 4, nullptr},
                            {13, 9, nullptr},  {17, 9, nullptr}};
  for (const RollCase& c : cases) {
    SteppedFollow& f = MakeNimlet(true);
    dm->myNimletAge = c.age;
    f.ApplyRoll(c.roll);
    for (const char* t : {"Jump", "Dive", "LookAround", "Salsa"})
      EXPECT_EQ(f.anim().IsTriggerSet(t), c.trigger && std::string(c.trigger) == t) << c.roll << " age " << c.age << " " << t;
  }
  // Love decides the mood trick; kind lists decide the dances.
  const std::pair<float, const char*> love[] = {{81, "Happiness"}, {80, "Bored"}, {21, "Bored"}, {20, "Spanking"}};
  // The values sit at the edges of the bands: 80 still belongs to the middle one and 20 already to
  // the lowest.
  for (auto [value, trigger] : love) {
    SteppedFollow& f = MakeNimlet(true);
    dm->myLovePt = value;
    f.ApplyRoll(80);
    EXPECT_TRUE(f.anim().IsTriggerSet(trigger)) << value;
  }
  const std::pair<int, const char*> kinds[] = {{8, "RocknRoll"}, {44, "RocknRoll"}, {7, "CatWalk"}, {35, "CatWalk"}};
  for (auto [kind, trigger] : kinds) {
    SteppedFollow& f = MakeNimlet(true);
    dm->myNimletNo = kind;
    f.ApplyRoll(91);
    EXPECT_TRUE(f.anim().IsTriggerSet(trigger)) << kind;
  }
  SteppedFollow& other = MakeNimlet(true);
  dm->myNimletNo = 6;
  other.ApplyRoll(90);
  EXPECT_FALSE(other.anim().IsTriggerSet("RocknRoll") || other.anim().IsTriggerSet("CatWalk"));
  // A chasing nimlet dives on 13 and 14 at any age; a sleeping one keeps no trick for later.
  dm->myNimletAge = 1;
  SteppedFollow& chaser = MakeNimlet(true);
  chaser.isChasing = true;
  chaser.ApplyRoll(14);
  EXPECT_TRUE(chaser.anim().IsTriggerSet("Dive"));
  // At age 9 an awake nimlet would jump on 11, so sleep is what stops it. A trigger waits until a
  // transition uses it, so one set now could make the nimlet jump on waking.
  dm->myNimletAge = 9;
  SteppedFollow& sleeper = MakeNimlet(true);
  sleeper.isSleep = true;
  sleeper.ApplyRoll(11);
  EXPECT_FALSE(sleeper.anim().IsTriggerSet("Jump"));
}

TEST_F(PetTest, RollTablePosesRespectEachOther) {
  dm->myNimletAge = 7;
  SteppedFollow& f = MakeNimlet(true);
  f.isSit = true;
  f.ApplyRoll(1);
  EXPECT_FALSE(f.isRelax);  // no relaxing while seated
  f.isSit = false;
  f.ApplyRoll(1);
  EXPECT_TRUE(f.isRelax);
  // isRelax is still true from the roll before, and it has to block both the sit roll 2 and the
  // sit-up roll 5 until it is cleared by hand.
  f.ApplyRoll(2);
  EXPECT_FALSE(f.isSit);  // no sitting while relaxing
  f.ApplyRoll(5);
  EXPECT_FALSE(f.isSitUp);
  f.isRelax = false;
  f.ApplyRoll(5);
  EXPECT_TRUE(f.isSitUp);
  dm->myNimletAge = 6;
  SteppedFollow& young = MakeNimlet(true);
  young.ApplyRoll(5);
  EXPECT_FALSE(young.isSitUp);
  // Chasing starts only for the player's nimlet from age 3.
  dm->myNimletAge = 3;
  SteppedFollow& visitor = MakeNimlet(false);
  SteppedFollow& mine = MakeNimlet(true);
  visitor.ApplyRoll(21);
  mine.ApplyRoll(21);
  EXPECT_FALSE(visitor.isChasing);
  EXPECT_TRUE(mine.isChasing);
}

TEST_F(PetTest, GoingToSitTakesTheFirstChairTheOtherNimletHasNotTaken) {
  platform::GameObject& table = MakeThing("Interior", {1, 0, 0});
  platform::GameObject& chairA = MakeThing("Interior", {2, 0, 0});
  platform::GameObject& chairB = MakeThing("Interior", {3, 0, 0});
  // The list starts with an empty handle and a table, so the search must pass over both before it
  // comes to a chair; after that the list order decides.
  ms->myInterior = {platform::ObjectHandle(), table.handle(), chairA.handle(), chairB.handle()};
  ms->interiorCategory = {{table.handle(), "table"}, {chairA.handle(), "chair"}, {chairB.handle(), "chair"}};
  SteppedFollow& visitor = MakeNimlet(false);
  SteppedFollow& mine = MakeNimlet(true);
  // The visitor's TargetObj is what marks chairA as taken, so the player's nimlet has to move on
  // to chairB.
  visitor.TargetObj = chairA.handle();
  mine.isRelax = true;
  mine.ApplyRoll(3);
  EXPECT_TRUE(mine.TargetObj == chairB.handle());
  EXPECT_TRUE(mine.isSit);
  EXPECT_FALSE(mine.isRelax);
  // With every chair taken it sits where it stands.
  visitor.TargetObj = chairB.handle();
  mine.TargetObj = chairA.handle();
  SteppedFollow& third = MakeNimlet(true);  // the new player's nimlet; only the visitor's chair counts as taken
  third.ApplyRoll(4);
  EXPECT_TRUE(third.TargetObj == chairA.handle());
  // No chair is left in the room. The one from the previous roll must be dropped along with its
  // position, or the nimlet would still head for it instead of sitting on the spot.
  ms->myInterior = {table.handle()};
  third.ApplyRoll(4);
  EXPECT_FALSE(third.TargetObj);
  EXPECT_TRUE(FollowObj::IsNoTarget(third.TargetPos));
  EXPECT_TRUE(third.isSit);
}

TEST_F(PetTest, WanderingStartsStrollsOnLowRollsAndEndsThemWithinOneMetre) {
  SteppedFollow& f = MakeNimlet(true, {0, 0, 0});
  dm->myNimletAge = 5;
  f.moveSpeed = 0.4f;
  f.ActionPer1sec(150);
  EXPECT_EQ(f.moveSpeed, 0);  // standing without a point
  EXPECT_TRUE(FollowObj::IsNoTarget(f.TargetPos));
  f.ActionPer1sec(10);
  EXPECT_FALSE(FollowObj::IsNoTarget(f.TargetPos));
  EXPECT_GE(f.moveSpeed, 0.1f);
  EXPECT_LE(f.moveSpeed, 0.5f);
  // The point is random, so the test checks its range: at room scale 1 the limit is 6 - 1 = 5
  // metres.
  const float room = 6 * platform::PrefsStore::GetFloat(nimlet::DataManager::MY_ROOM_SCALE) - 1;
  EXPECT_LE(std::abs(f.TargetPos.x), room);
  EXPECT_EQ(f.TargetPos.y, 0);
  f.TargetPos = {1.0f, 0, 0};
  f.ActionPer1sec(150);
  EXPECT_TRUE(FollowObj::IsNoTarget(f.TargetPos));  // reached at exactly 1.0
  f.TargetPos = {1.01f, 0, 0};
  f.ActionPer1sec(150);
  EXPECT_FALSE(FollowObj::IsNoTarget(f.TargetPos));
  // With a target object no roll applies.
  platform::GameObject& food = MakeThing("Food", {4, 0, 0});
  // TargetPos still holds a point, but the target object decides. Roll 1 makes an idle nimlet
  // relax, so a false isRelax is what a skipped roll looks like.
  f.TargetObj = food.handle();
  f.ActionPer1sec(1);
  EXPECT_FALSE(f.isRelax);
}

TEST_F(PetTest, ActionStepResolvesSleepThenChaseThenSit) {
  SteppedFollow& visitor = MakeNimlet(false, {5, 0, 5});
  SteppedFollow& f = MakeNimlet(true);
  // With these five flags raised together the priority shows: sleep wins and clears the other
  // four. There is no bed as a target, so the nimlet sleeps where it is, and the visitor is not
  // told to flee.
  f.isSleep = f.isChasing = f.isSit = f.isRelax = f.isJoy = true;
  f.ActionStep();
  EXPECT_FALSE(f.isChasing || f.isSit || f.isRelax || f.isJoy);
  EXPECT_TRUE(f.anim().GetBool("Sleep"));
  EXPECT_FALSE(f.anim().GetBool("Sit"));
  EXPECT_FALSE(visitor.isChasing);

  // Awake and chasing: it runs at the visitor, who is told to flee; seated poses end.
  f.isSleep = false;
  f.isChasing = f.isSit = true;
  f.ActionStep();
  EXPECT_FALSE(f.anim().GetBool("Sleep"));
  EXPECT_EQ(f.moveSpeed, 1.0f);
  EXPECT_EQ(f.TargetPos, glm::vec3(5, 0, 5));
  // On the visitor the same isChasing flag means that it is being chased. The chaser's step raises
  // it, and the visitor's own step keeps it while the player's nimlet is still chasing.
  EXPECT_TRUE(visitor.isChasing);
  EXPECT_FALSE(f.isSit);
  visitor.ActionStep();
  EXPECT_TRUE(visitor.isChasing);  // the player's nimlet is still after it
  f.isChasing = false;
  visitor.ActionStep();
  EXPECT_FALSE(visitor.isChasing);

  // Evolution clears the moods and poses after writing them.
  ms->isEvolutionTime = true;
  f.isSleep = f.isJoy = f.isSit = true;
  f.ActionStep();
  EXPECT_FALSE(f.isSleep || f.isJoy || f.isSit);
}

TEST_F(PetTest, BedAndChairAreReachedByScale) {
  struct Case {
    float scale, distance;
    bool reached;
  };
  // The distances are chosen around ReachDistance, which is 1.2 at scale 1.0, 1.6 at 2.0 and 0.8
  // at 0.4. A distance equal to the reach counts as arrived, while 5 cm more does not.
  const Case cases[] = {{1.0f, 1.2f, true}, {1.0f, 1.25f, false}, {2.0f, 1.6f, true}, {0.4f, 0.8f, true}, {0.4f, 0.85f, false}};
  for (const Case& c : cases) {
    SteppedFollow& f = MakeNimlet(true, {0, 0, 0}, c.scale);
    platform::GameObject& bed = MakeThing("Interior", {c.distance, 0, 0});
    f.TargetObj = bed.handle();
    f.TargetPos = bed.transform().position();
    f.isSleep = true;
    f.ActionStep();
    // The animator's Sleep waits for arrival even though isSleep is already true; until then the
    // nimlet walks at 0.8, against 0.3 on the way to a seat.
    EXPECT_EQ(f.anim().GetBool("Sleep"), c.reached) << c.scale << " at " << c.distance;
    EXPECT_EQ(f.moveSpeed, c.reached ? 0.0f : 0.8f);
    f.isSleep = false;
    f.isSit = true;
    f.ActionStep();
    EXPECT_EQ(f.anim().GetBool("Sit"), c.reached);
    EXPECT_EQ(f.moveSpeed, c.reached ? 0.0f : 0.3f);
  }
}

TEST_F(PetTest, SittingEndedDropsTheChair) {
  platform::GameObject& chair = MakeThing("Interior", {3, 0, 0});
  ms->interiorCategory = {{chair.handle(), "chair"}};
  SteppedFollow& f = MakeNimlet(true);
  f.TargetObj = chair.handle();
  f.TargetPos = {3, 0, 0};
  f.isSit = false;
  f.ActionStep();
  EXPECT_FALSE(f.TargetObj);
  EXPECT_TRUE(FollowObj::IsNoTarget(f.TargetPos));
}

// ---- contacts ----

class ContactTest : public PetTest {
 protected:
  void Touch(FollowObj& f, platform::GameObject& other) {
    platform::ControllerColliderHit hit;
    hit.gameObject = &other;
    f.OnControllerColliderHit(hit);
  }
  int meals = 0;
  void SetUp() override {
    PetTest::SetUp();
    // A counter takes the place of the real meal, and the same food object can be touched again
    // and again.
    ms->eat = ([this](platform::GameObject&) { ++meals; });
  }
};

TEST_F(ContactTest, FoodIsEatenOnlyByTheHungryAwakePlayersNimlet) {
  platform::GameObject& food = MakeThing("Food", {1, 0, 0});
  SteppedFollow& visitor = MakeNimlet(false);
  SteppedFollow& f = MakeNimlet(true);
  platform::PrefsStore::SetInt(nimlet::DataManager::COMPLETE_TUTORIAL_NUMBER, 3);
  ms->hungryTime = 0;  // full: cannot eat
  Touch(f, food);
  EXPECT_EQ(meals, 0);
  ms->hungryTime = 20000;
  // Stops the test if the nimlet cannot eat, because the next two touches expect no meal and would
  // then pass for the wrong reason.
  ASSERT_TRUE(ms->CheckCanEat());
  f.isSleep = true;
  Touch(f, food);
  Touch(visitor, food);
  EXPECT_EQ(meals, 0);
  f.isSleep = false;
  Touch(f, food);
  EXPECT_EQ(meals, 1);
  EXPECT_EQ(dm->getAchievement[1], 1);
}

TEST_F(ContactTest, FirstMealAdvancesTheTutorialWithoutAnAchievement) {
  platform::GameObject& food = MakeThing("Food", {1, 0, 0});
  SteppedFollow& f = MakeNimlet(true);
  ms->hungryTime = 20000;
  int menus = 0;
  ms->firstMeal = ([&] { ++menus; });
  // A meal at step 0 or 1 moves the tutorial to 2 and calls firstMeal; at 2 it changes neither.
  // The achievement is still withheld at 2, whereas the test above gets it at 3.
  const std::pair<int, int> steps[] = {{0, 2}, {1, 2}, {2, 2}};  // step before → after
  for (auto [before, after] : steps) {
    platform::PrefsStore::SetInt(nimlet::DataManager::COMPLETE_TUTORIAL_NUMBER, before);
    Touch(f, food);
    EXPECT_EQ(platform::PrefsStore::GetInt(nimlet::DataManager::COMPLETE_TUTORIAL_NUMBER), after);
  }
  EXPECT_EQ(menus, 2);  // only the two steps below 2
  EXPECT_EQ(meals, 3);
  EXPECT_EQ(dm->getAchievement[1], 0);
}

TEST_F(ContactTest, ChaseEndsInACatchAndItemsNeedASettledGauge) {
  SteppedFollow& visitor = MakeNimlet(false, {1, 0, 0});
  SteppedFollow& f = MakeNimlet(true);
  f.isChasing = visitor.isChasing = true;
  f.moveSpeed = visitor.moveSpeed = 1;
  Touch(f, visitor.gameObject());
  Touch(visitor, f.gameObject());
  EXPECT_EQ(f.anim().GetInteger("Touch"), 12);
  EXPECT_EQ(visitor.anim().GetInteger("Touch"), 11);
  EXPECT_FALSE(f.isChasing || visitor.isChasing);
  EXPECT_EQ(f.moveSpeed, 0);

  int used = 0;
  ms->isDrink = ([](platform::GameObject& o) { return o.name() == "drink"; });
  ms->use = ([&](platform::GameObject&) { ++used; });
  platform::GameObject& drink = MakeThing("Item", {1, 0, 0});
  drink.SetName("drink");
  // The drink stays the target after the refused touch, so a later contact can still use it once
  // tempMyPoint has caught up with myPoint: 30 against 40 is refused, 40 against 40 is used.
  f.TargetObj = drink.handle();
  dm->myPoint = 40;
  dm->tempMyPoint = 30;  // still counting up
  Touch(f, drink);
  EXPECT_EQ(used, 0);
  EXPECT_TRUE(f.TargetObj == drink.handle());
  dm->tempMyPoint = 40;
  Touch(f, drink);
  EXPECT_EQ(used, 1);
  EXPECT_FALSE(f.TargetObj);
}

TEST_F(PetTest, TumblesCountAndGrantTheirThreeAchievementsOnce) {
  SteppedFollow& f = MakeNimlet(true);
  // Indexed by achievement number, with 0 for not yet granted. The loop notes the first tumble at
  // which each one shows up, so an early grant fails as well as a late one.
  int grantedAt[9] = {0};
  for (int n = 1; n <= 120; ++n) {
    f.TumbleSound();
    for (int a : {6, 7, 8})
      if (dm->getAchievement[a] != 0 && grantedAt[a] == 0) grantedAt[a] = n;
  }
  EXPECT_EQ(grantedAt[6], 10);
  EXPECT_EQ(grantedAt[7], 50);
  EXPECT_EQ(grantedAt[8], 100);
  EXPECT_EQ(platform::PrefsStore::GetInt(nimlet::DataManager::ACHIEVEMENT_TUMBLE_COUNT), 120);
}

TEST_F(PetTest, MoodsFollowHungerAndRest) {
  dm->myNimletAge = 5;  // a newborn's frame ends before the moods
  SteppedFollow& f = MakeNimlet(true);
  // Moods are worked out as frames run, so the component has to be enabled here, while the tests
  // above call its methods themselves.
  f.SetEnabled(true);
  // The limits are inclusive: hunger begins at 24000 and unhappiness at 43200. Sadness has two
  // separate causes, hunger or a sleepPoint of 0, so {0, 0} is sad without being hungry.
  const struct {
    int hungry, sleep;
    bool feelHungry, unhappy, sad;
  } cases[] = {{23999, 50, false, false, false}, {24000, 50, true, false, true},
               {43199, 50, true, false, true},   {43200, 50, true, true, true},
               {0, 0, false, false, true},       {0, 1, false, false, false}};
  for (const auto& c : cases) {
    ms->hungryTime = c.hungry;
    dm->sleepPoint = c.sleep;
    Frames(1);
    EXPECT_EQ(f.feelHungry, c.feelHungry) << c.hungry;
    EXPECT_EQ(f.isUnHappy, c.unhappy) << c.hungry;
    EXPECT_EQ(f.isSad, c.sad) << c.hungry << "/" << c.sleep;
  }
  f.isSleep = true;
  Frames(1);
  EXPECT_FALSE(f.isSad);  // asleep: never sad
}

}  // namespace
