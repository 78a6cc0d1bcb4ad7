// The nimlet body: its state machine (parameters, one-shot touch reactions), the factory's
// dressing and placement, and a nimlet of the main room walking to its target by root motion.
#include <gtest/gtest.h>

#include "pet/character_clamp_position.h"
#include "pet/freewalk.h"
#include "pet/nimlet_manager.h"
#include "pet/nimlet_state_behaviour.h"
#include "pet/pet_fixture.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"

namespace {
using nimlet::FollowObj;
using nimlet::NimletManager;
using pet_test::PetTest;

// A write to a parameter that the controller lacks only logs a warning and is otherwise lost, so a
// missing name would show up as a nimlet that does not react. ParameterIndex gives a negative
// number for such a name.
TEST(NimletController, HasEveryParameterItsControllersWrite) {
  auto ac = nimlet::NimletAnimatorController();
  ASSERT_TRUE(ac);
  std::string error;
  EXPECT_TRUE(ac->Validate(&error)) << error;
  for (const char* p : {"Speed", "Direction", "Crawl", "Sleep", "Sit", "SitUp", "Relax", "PickUp", "Joy", "UnHappy",
                        "Sad", "Evolve", "Touch", "RelaxNo", "Random", "Training", "BabyStart", "Jump", "Dive",
                        "LookAround", "Salsa", "Happiness", "Bored", "Spanking", "CatWalk", "RocknRoll", "JumpUp",
                        "WalkRun", "Tumble"})
    EXPECT_GE(ac->ParameterIndex(p), 0) << p;
  // Animation events reach the behaviour components.
  int relax = 0, tumble = 0, sitUp = 0;
  // Events name their methods as plain strings, which the compiler cannot check, so the counts
  // confirm that the clips carry the expected names.
  for (const auto& clip : ac->clips())
    for (const auto& e : clip.events) {
      relax += e.function == "SelectRelaxAction" || e.function == "QuitRelax";
      tumble += e.function == "TumbleSound";
      sitUp += e.function == "QuitSitUp";
    }
  EXPECT_GE(relax, 5);
  EXPECT_EQ(tumble, 3);  // two touch reactions and the escape game's trip
  EXPECT_EQ(sitUp, 1);
}

// The arguments are the start yaw, the goal and the fraction of the turn. 530 degrees is the same
// as 170; half way from 350 to 10 is 0, where a plain average would give 180 and swing the nimlet
// the long way round.
TEST(NimletController, SeatedTurnTakesTheShortWay) {
  EXPECT_NEAR(nimlet::ReviseSitPos::TurnYaw(0, 350 + 180, 1), 170, 1e-3);
  EXPECT_NEAR(nimlet::ReviseSitPos::TurnYaw(350, 10, 0.5f), 0, 1e-3);
  EXPECT_NEAR(nimlet::ReviseSitPos::TurnYaw(10, 350, 0.5f), 0, 1e-3);
}

class BodyTest : public PetTest {
 protected:
  void SetUp() override {
    PetTest::SetUp();
    platform::Renderer::Init(true);  // headless: registers the renderer's prefab components
    platform::Physics::Install();
    manager = &platform::GameObject::Create("NimletManager").AddComponent<NimletManager>();
    // The model is a template: CreateNimlet makes active nimlets from it and leaves the model
    // itself inactive, so one model serves the whole test.
    model = &NimletManager::BuildNimletModel();
  }
  NimletManager* manager = nullptr;
  platform::GameObject* model = nullptr;
};

TEST_F(BodyTest, TouchReactionPlaysOnceAndReturnsToLocomotion) {
  platform::GameObject& n = manager->CreateNimlet("Baby", *model, 1);
  auto* anim = n.GetComponent<platform::Animator>();
  // With FollowObj off its steps cannot write the animator's parameters, and without gravity the
  // nimlet does not fall, as this test makes no floor.
  n.GetComponent<FollowObj>()->SetEnabled(false);
  n.GetComponent<platform::CharacterController>()->SetGravityScale(0);
  Frames(2);
  anim->SetInteger("Touch", 3);
  Frames(10);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Touch3");
  int entries = 0;
  std::string last = "Touch3";
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    std::string now = anim->GetCurrentAnimatorStateInfo().name;
    // Counts a return to Touch3 after leaving it; last starts as Touch3, so the first run is not
    // counted. Touch has to go back to 0 along the way, or the value 3 would start the reaction
    // again.
    entries += now == "Touch3" && last != "Touch3";
    last = now;
  }
  EXPECT_EQ(last, "Locomotion");
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(anim->GetInteger("Touch"), 0);
}

TEST_F(BodyTest, CreateNimletDressesTheKindAndRecordsItsParts) {
  dm->myNimletAge = 0;
  platform::GameObject& bee = manager->CreateNimlet("Bee", *model, 0.5f);
  EXPECT_TRUE(bee.activeSelf());
  EXPECT_EQ(bee.name(), "Bee");
  EXPECT_EQ(bee.tag(), "Nimlet");
  EXPECT_EQ(bee.transform().position(), glm::vec3(0, 0.1f, 0));  // a newborn's spot
  EXPECT_FLOAT_EQ(bee.transform().localScale().x, 0.5f);
  auto* f = bee.GetComponent<FollowObj>();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->enabled());
  EXPECT_FALSE(bee.GetComponent<nimlet::freewalk>()->enabled());
  EXPECT_TRUE(f->headObj);
  EXPECT_TRUE(f->bodyObj);
  EXPECT_TRUE(f->wingObj);  // its own wing
  // The head part hangs on the head bone, so it follows the animation.
  EXPECT_EQ(f->headObj->transform().parent(), bee.transform().Find("metarig/hips/spine/neck/head"));
  auto* body = bee.transform().Find("BODY")->gameObject().GetComponent<platform::MeshRenderer>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->material().mainTexture, platform::LoadTexture("Prefab/Nimlet/Bee/tex"));
  EXPECT_TRUE(bee.transform().Find("metarig/hips/spine/neck/head/nose"));

  // A kind without its own wing wears the shared one, except the wingless kinds.
  platform::GameObject& baby = manager->CreateNimlet("Baby", *model, 1);
  EXPECT_TRUE(baby.GetComponent<FollowObj>()->wingObj);
  platform::GameObject& snail = manager->CreateNimlet("Snail", *model, 1);
  EXPECT_FALSE(snail.GetComponent<FollowObj>()->wingObj);
  // Grown nimlets appear inside the room, one metre from its clamp.
  dm->myNimletAge = 4;
  // The spot is random, hence twenty tries. At room scale 1 the limit is 6 - 1 = 5; at 2 the
  // product 12 is cut to 10 and leaves 9.
  for (int i = 0; i < 20; ++i) {
    glm::vec3 p = manager->CreateNimlet("Baby", *model, 1).transform().position();
    const float m = std::clamp(6 * platform::PrefsStore::GetFloat(nimlet::DataManager::MY_ROOM_SCALE), 4.0f, 10.0f) - 1;
    EXPECT_LE(std::abs(p.x), m);
    EXPECT_LE(std::abs(p.z), m);
  }
  // The template never runs.
  EXPECT_FALSE(model->activeSelf());
}

TEST_F(BodyTest, MissingTextureIsLoggedAndTheBodyStaysUsable) {
  platform::GameObject& n = manager->CreateNimlet("Nobody", *model, 1);
  EXPECT_EQ(CountLogs("Prefab/Nimlet/Nobody/texという名前のファイルは存在しません"), 1);
  EXPECT_TRUE(n.GetComponent<FollowObj>()->wingObj);  // the shared wing all the same
}

TEST_F(BodyTest, PlayersNimletWalksToItsTargetByRootMotion) {
  platform::GameObject& floor = platform::GameObject::Create("Floor");
  // A box one metre high centred at -0.5 has its top at y = 0, the height at which the nimlet is
  // placed.
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<platform::BoxCollider>().SetSize({30, 1, 30});
  dm->myNimletAge = 5;
  platform::GameObject& n = manager->CreateNimlet("Baby", *model, 1);
  n.transform().SetPosition({0, 0, 0});
  n.transform().SetRotation(glm::quat(1, 0, 0, 0));
  ms->myNimlet = n.handle();
  auto* f = n.GetComponent<FollowObj>();
  // This frame has to come before the test sets its own target, because the start would overwrite
  // it.
  Frames(1);  // start: a random point and speed
  f->TargetPos = {3, 0, -3};  // behind and to the right: it must turn round
  f->moveSpeed = 0.5f;
  float startDist = FollowObj::HorizontalDistance(n.transform().position(), f->TargetPos);
  float best = startDist;
  for (int i = 0; i < 60 * 12 && !FollowObj::IsNoTarget(f->TargetPos); ++i) {
    Frames(1);
    f->isSit = f->isRelax = f->isSitUp = false;  // keep it walking whatever it rolls
    // On arrival TargetPos becomes the zero marker, and measuring to that would record a false
    // distance.
    if (!FollowObj::IsNoTarget(f->TargetPos))
      best = std::min(best, FollowObj::HorizontalDistance(n.transform().position(), f->TargetPos));
  }
  // Arrival drops the target; if the frames run out first, having come within a metre also passes.
  EXPECT_TRUE(FollowObj::IsNoTarget(f->TargetPos) || best < 1.0f) << "closest " << best << " from " << startDist;
  EXPECT_GE(n.transform().position().y, -0.05f);
}

// Six metres times the scale, held between 4 and 10: 0.5 gives 3 and so 4, 2.0 gives 12 and so 10.
// Clamp keeps x and z within plus or minus the given limit and y between 0 and 5.
TEST(CharacterClamp, KeepsInsideTheBox) {
  EXPECT_FLOAT_EQ(nimlet::CharacterClampPosition::ClampDistForRoomScale(0.5f), 4);
  EXPECT_FLOAT_EQ(nimlet::CharacterClampPosition::ClampDistForRoomScale(1.0f), 6);
  EXPECT_FLOAT_EQ(nimlet::CharacterClampPosition::ClampDistForRoomScale(2.0f), 10);
  EXPECT_EQ(nimlet::CharacterClampPosition::Clamp({7, -1, -9}, 6), glm::vec3(6, 0, -6));
  EXPECT_EQ(nimlet::CharacterClampPosition::Clamp({1, 8, 2}, 6), glm::vec3(1, 5, 2));
}

}  // namespace
