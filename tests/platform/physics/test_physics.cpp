// Physics: resting and stacking, contact and trigger messages, layers, rays, the
// character capsule, transforms moved by code, and the world's lifetime.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "physics_scene.h"
#include "platform/assets/assets.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

using namespace platform;
using namespace physicstest;

namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartEmptyScene(); }
  void TearDown() override {
    Engine::Shutdown();
    Physics::ResetSettings();
  }
};

int LayerOf(const char* name) { return Layers::NameToLayer(name); }

// ---- resting and stacking ----

TEST_F(PhysicsTest, BodiesDroppedFromThreeUnitsRestOnTheFloorWithinTwoSeconds) {
  MakeFloor();
  struct Case {
    const char* name;
    float restHeight;  // of the object's origin
  };
  // Each shape sized through its settings and the object's scale.
  GameObject& box = MakeBox("box", {-3, 3, 0}, {0.3f, 0.3f, 0.3f}, 1);
  GameObject& ball = MakeBall("ball", {-1, 3, 0}, 0.5f, 1);
  ball.transform().SetLocalScale(glm::vec3(0.4f));  // radius 0.2
  GameObject& capsule = GameObject::Create("capsule");
  capsule.transform().SetPosition({1, 3, 0});
  auto& cap = capsule.AddComponent<CapsuleCollider>();
  cap.SetRadius(0.2f);
  cap.SetHeight(1.0f);
  cap.SetDirection(0);  // lies along x, so it rests on its side at its radius
  capsule.AddComponent<Rigidbody>();
  GameObject& hull = GameObject::Create("hull");
  hull.transform().SetPosition({3, 3, 0});
  hull.transform().SetLocalScale({1, 0.5f, 1});
  hull.AddComponent<MeshCollider>().SetPoints(
      {{-0.2f, -0.2f, -0.2f}, {0.2f, -0.2f, -0.2f}, {-0.2f, -0.2f, 0.2f}, {0.2f, -0.2f, 0.2f},
       {-0.2f, 0.2f, -0.2f}, {0.2f, 0.2f, -0.2f}, {-0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}});
  hull.AddComponent<Rigidbody>();
  GameObject& scaledBox = MakeBox("scaledBox", {5, 3, 0}, {1, 1, 1}, 1);
  scaledBox.transform().SetLocalScale({0.5f, 0.2f, 0.5f});

  Case cases[] = {{"box", 0.15f}, {"ball", 0.2f}, {"capsule", 0.2f}, {"hull", 0.1f}, {"scaledBox", 0.1f}};
  Frames(120);
  for (const Case& c : cases) {
    GameObject* o = GameObject::Find(c.name);
    ASSERT_NE(o, nullptr) << c.name;
    auto* body = o->GetComponent<Rigidbody>();
    EXPECT_NEAR(o->transform().position().y, c.restHeight, 0.02f) << c.name;
    EXPECT_LT(glm::length(body->velocity()), 0.05f) << c.name;
  }
  (void)box;
}

TEST_F(PhysicsTest, FiveStackedSmallBoxesStayStandingForTenSeconds) {
  MakeFloor();
  const float size = 0.25f;
  std::vector<GameObject*> stack;
  for (int i = 0; i < 5; ++i)
    stack.push_back(&MakeBox("crate" + std::to_string(i), {0, size * (i + 0.5f), 0}, glm::vec3(size), 0.5f));
  Frames(600);
  for (int i = 0; i < 5; ++i) {
    glm::vec3 p = stack[static_cast<size_t>(i)]->transform().position();
    EXPECT_NEAR(p.y, size * (i + 0.5f), 0.01f) << "crate " << i;
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 0.02f) << "crate " << i;
    glm::vec3 up = stack[static_cast<size_t>(i)]->transform().up();
    EXPECT_GT(up.y, 0.999f) << "crate " << i;
  }
}

TEST_F(PhysicsTest, RestingBodiesFallAsleepAndForcesWakeThem) {
  MakeFloor();
  GameObject& box = MakeBox("box", {0, 0.15f, 0}, glm::vec3(0.3f), 1);
  auto& body = *box.GetComponent<Rigidbody>();
  Frames(240);
  EXPECT_TRUE(body.IsSleeping());
  body.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  Frames(1);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(box.transform().position().y, 0.2f);
}

// ---- rigid body settings ----

TEST_F(PhysicsTest, ForceModesGravityAndConstraints) {
  GameObject& a = MakeBall("a", {0, 10, 0}, 0.2f, 2);
  GameObject& b = MakeBall("b", {2, 10, 0}, 0.2f, 2);
  GameObject& c = MakeBall("c", {4, 10, 0}, 0.2f, 2);
  auto& ra = *a.GetComponent<Rigidbody>();
  auto& rb = *b.GetComponent<Rigidbody>();
  auto& rc = *c.GetComponent<Rigidbody>();
  ra.SetUseGravity(false);
  rb.SetUseGravity(false);
  ra.AddForce({4, 0, 0}, ForceMode::Impulse);       // 4 N s on 2 kg: 2 m/s
  rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);  // mass ignored
  rc.SetConstraints(kFreezePositionY | kFreezeRotation);
  rc.AddForce({0, 0, 1}, ForceMode::VelocityChange);
  Frames(60);
  EXPECT_NEAR(ra.velocity().x, 2, 1e-3);
  EXPECT_NEAR(a.transform().position().y, 10, 1e-4);  // no gravity
  EXPECT_NEAR(rb.velocity().x, 3, 1e-3);
  EXPECT_NEAR(c.transform().position().y, 10, 1e-4);  // frozen against gravity
  EXPECT_NEAR(c.transform().position().z, 1, 0.02f);
  // A force acts over one step: 120 N for 1/60 s on 2 kg gives 1 m/s.
  ra.AddForce({0, 120, 0});
  Frames(1);
  EXPECT_NEAR(ra.velocity().y, 1, 1e-3);
  // Kinematic bodies ignore forces and follow their transform.
  rb.SetKinematic(true);
  rb.AddForce({0, 100, 0}, ForceMode::VelocityChange);
  b.transform().SetPosition({2, 5, 0});
  Frames(2);
  EXPECT_NEAR(b.transform().position().y, 5, 1e-5);
}

// ---- contacts ----

TEST_F(PhysicsTest, CollisionMessagesReachBothObjectsOncePerStepAndExitWhenApart) {
  GameObject& floor = MakeFloor();
  auto& floorLog = floor.AddComponent<ContactRecorder>();
  GameObject& box = MakeBox("box", {0, 0.5f, 0}, glm::vec3(0.3f), 1);
  auto& boxLog = box.AddComponent<ContactRecorder>();
  Frames(60);
  ASSERT_EQ(boxLog.Count("collisionEnter", "Floor"), 1);
  EXPECT_EQ(floorLog.Count("collisionEnter", "box"), 1);
  int stays = boxLog.Count("collisionStay", "Floor");
  EXPECT_GT(stays, 10);
  EXPECT_EQ(floorLog.Count("collisionStay", "box"), stays);
  // At most one message per pair and step.
  EXPECT_LE(stays + 1, 60);
  // Lifted away by code: the pair ends.
  box.transform().SetPosition({0, 3, 0});
  box.GetComponent<Rigidbody>()->SetUseGravity(false);
  box.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  Frames(3);
  EXPECT_EQ(boxLog.Count("collisionExit", "Floor"), 1);
  EXPECT_EQ(floorLog.Count("collisionExit", "box"), 1);
  EXPECT_EQ(boxLog.log, (std::vector<std::string>{"collisionEnter:Floor", "collisionExit:Floor"}));
}

TEST_F(PhysicsTest, ContactPointsFaceTheReceiver) {
  MakeFloor();
  GameObject& box = MakeBox("box", {0, 0.4f, 0}, glm::vec3(0.3f), 1);
  struct Probe : Component {
    glm::vec3 normal{0};
    float speed = 0;
    void OnCollisionEnter(const Collision& c) override {
      if (!c.contacts.empty()) normal = c.contacts[0].normal;
      speed = glm::length(c.relativeVelocity);
    }
  };
  auto& probe = box.AddComponent<Probe>();
  Frames(60);
  EXPECT_GT(probe.normal.y, 0.99f);  // from the floor up towards the box
  EXPECT_GT(probe.speed, 1.0f);      // it landed after falling 0.25 m
}

TEST_F(PhysicsTest, TriggerEnterAndExitFireExactlyOnceEachForBothSides) {
  MakeFloor();
  GameObject& zone = MakeTrigger("zone", {0, 0.5f, 0}, {1, 1, 1});
  auto& zoneLog = zone.AddComponent<ContactRecorder>();
  GameObject& ball = MakeBall("ball", {-2, 0.5f, 0}, 0.2f, 1);
  auto& ballLog = ball.AddComponent<ContactRecorder>();
  auto& body = *ball.GetComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({2, 0, 0});
  Frames(150);
  EXPECT_GT(ball.transform().position().x, 2);
  EXPECT_EQ(zoneLog.log, (std::vector<std::string>{"triggerEnter:ball", "triggerExit:ball"}));
  EXPECT_EQ(ballLog.log, (std::vector<std::string>{"triggerEnter:zone", "triggerExit:zone"}));
  // The pass through 1.4 m at 2 m/s takes about 42 steps, one stay each.
  EXPECT_NEAR(zoneLog.Count("triggerStay", "ball"), 41, 3);
  // A static trigger resting on the static floor is no pair at all.
  EXPECT_EQ(zoneLog.Count("triggerEnter", "Floor"), 0);
  // The trigger let the ball through untouched.
  EXPECT_NEAR(body.velocity().x, 2, 1e-3);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsPairsAndLetsThingsThrough) {
  GameObject& floor = MakeFloor();
  GameObject& zone = MakeTrigger("zone", {0, 0.5f, 0}, {2, 1, 2});
  auto& zoneLog = zone.AddComponent<ContactRecorder>();
  GameObject& box = MakeBox("box", {0, 0.15f, 0}, glm::vec3(0.3f), 1);
  auto& boxLog = box.AddComponent<ContactRecorder>();
  Frames(30);
  ASSERT_EQ(zoneLog.Count("triggerEnter", "box"), 1);
  ASSERT_EQ(boxLog.Count("collisionEnter", "Floor"), 1);
  floor.GetComponent<BoxCollider>()->SetEnabled(false);
  zone.GetComponent<BoxCollider>()->SetEnabled(false);
  Frames(60);
  EXPECT_LT(box.transform().position().y, -2);  // fell through the floor
  EXPECT_EQ(boxLog.Count("collisionExit", "Floor"), 1);
  EXPECT_EQ(boxLog.Count("triggerExit", "zone"), 1);
  EXPECT_EQ(zoneLog.Count("triggerExit", "box"), 1);  // its other components still hear it
  // Enabled again, the floor catches what falls next.
  floor.GetComponent<BoxCollider>()->SetEnabled(true);
  box.transform().SetPosition({0, 1, 0});
  box.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  Frames(90);
  EXPECT_NEAR(box.transform().position().y, 0.15f, 0.02f);
}

TEST_F(PhysicsTest, DestroyingObjectsInsideContactCallbacksIsSafe) {
  MakeFloor();
  struct Eater : Component {
    int bites = 0;
    void OnTriggerEnter(GameObject& other) override {
      ++bites;
      GameObject::Destroy(other);
      GameObject::Destroy(gameObject());
    }
  };
  struct SelfDestruct : Component {
    void OnCollisionEnter(const Collision&) override { GameObject::Destroy(gameObject()); }
  };
  GameObject& zone = MakeTrigger("zone", {0, 0.5f, 0}, {1, 1, 1});
  auto& eater = zone.AddComponent<Eater>();
  ObjectHandle zoneHandle = zone.handle();
  for (int i = 0; i < 3; ++i) MakeBall("food" + std::to_string(i), {0.1f * i, 1.5f + 0.3f * i, 0}, 0.1f, 0.2f);
  GameObject& crate = MakeBox("crate", {3, 0.5f, 0}, glm::vec3(0.3f), 1);
  crate.AddComponent<SelfDestruct>();
  ObjectHandle crateHandle = crate.handle();
  Frames(120);
  EXPECT_FALSE(zoneHandle);
  EXPECT_FALSE(crateHandle);
  EXPECT_EQ(GameObject::Find("food0"), nullptr);
  (void)eater;
  // The world keeps working after its objects went from inside callbacks.
  GameObject& late = MakeBox("late", {0, 1, 0}, glm::vec3(0.3f), 1);
  Frames(90);
  EXPECT_NEAR(late.transform().position().y, 0.15f, 0.02f);
}

// ---- layers and rays ----

TEST_F(PhysicsTest, RaysSeeOnlyTheLayersOfTheirMask) {
  GameObject& coin = MakeBox("coin", {0, 0.5f, 0}, {1, 1, 1}, 0);
  coin.SetLayer(LayerOf("Coin"));
  GameObject& wall = MakeBox("wall", {3, 0.5f, 0}, {1, 1, 1}, 0);
  GameObject& zone = MakeTrigger("zone", {-2, 0.5f, 0}, {1, 1, 1});
  const glm::vec3 origin(-5, 0.5f, 0), dir(1, 0, 0);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(origin, dir, &hit, 100, Layers::Mask({"Default"}), QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject, &wall);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3);

  ASSERT_TRUE(Physics::Raycast(origin, dir, &hit, 100, Layers::Mask({"Coin"})));
  EXPECT_EQ(hit.gameObject, &coin);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  // Triggers are hit unless the query says otherwise.
  ASSERT_TRUE(Physics::Raycast(origin, dir, &hit, 100, kAllLayers));
  EXPECT_EQ(hit.gameObject, &zone);
  // Too short, or a mask that names nothing there.
  EXPECT_FALSE(Physics::Raycast(origin, dir, &hit, 2, kAllLayers));
  EXPECT_FALSE(Physics::Raycast(origin, dir, &hit, 100, Layers::Mask({"Hunter"})));

  std::vector<RaycastHit> all = Physics::RaycastAll(origin, dir, 100, kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject, &zone);
  EXPECT_EQ(all[1].gameObject, &coin);
  EXPECT_EQ(all[2].gameObject, &wall);

  // Layer 2 ("Ignore Raycast") is out of the default mask.
  wall.SetLayer(2);
  EXPECT_FALSE(Physics::Raycast({1.5f, 0.5f, 0}, dir, &hit));
  std::vector<Collider*> around = Physics::OverlapSphere({0, 0.5f, 0}, 0.6f);
  ASSERT_EQ(around.size(), 1u);
  EXPECT_EQ(&around[0]->gameObject(), &coin);
}

TEST_F(PhysicsTest, IgnoringTwoLayersStopsTheirContacts) {
  GameObject& floor = MakeFloor();  // on "Floor"
  GameObject& hunter = MakeBox("hunter", {0, 0.5f, 0}, glm::vec3(0.3f), 1);
  hunter.SetLayer(LayerOf("Hunter"));
  auto& log = hunter.AddComponent<ContactRecorder>();
  GameObject& coin = MakeBox("coin", {2, 0.5f, 0}, glm::vec3(0.3f), 1);
  coin.SetLayer(LayerOf("Coin"));
  Physics::IgnoreLayerCollision(LayerOf("Hunter"), LayerOf("Coin"));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerOf("Coin"), LayerOf("Hunter")));
  Frames(60);
  ASSERT_EQ(log.Count("collisionEnter", "Floor"), 1);
  // Ignore the floor at run time: the resting pair ends and the hunter falls through.
  Physics::IgnoreLayerCollision(LayerOf("Hunter"), floor.layer());
  Frames(60);
  EXPECT_EQ(log.Count("collisionExit", "Floor"), 1);
  EXPECT_LT(hunter.transform().position().y, -1);
  EXPECT_NEAR(coin.transform().position().y, 0.15f, 0.02f);  // coins still rest on it
  // A coin dropped onto a (kinematic) hunter passes through it to the floor.
  hunter.transform().SetPosition({2, 0.15f, 0});
  hunter.GetComponent<Rigidbody>()->SetKinematic(true);
  coin.transform().SetPosition({2, 1, 0});
  Frames(60);
  EXPECT_EQ(log.Count("collisionEnter", "coin"), 0);
  EXPECT_NEAR(coin.transform().position().y, 0.15f, 0.02f);  // passed through to the floor
  // Physics stays as configured: the rule holds until lifted.
  Physics::IgnoreLayerCollision(LayerOf("Hunter"), LayerOf("Coin"), false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerOf("Hunter"), LayerOf("Coin")));
}

// ---- transforms moved by code, parenting ----

TEST_F(PhysicsTest, CollidersFollowTransformsAndChildrenUseTheirWorldPose) {
  GameObject& shelf = MakeBox("shelf", {0, 0, 0}, {1, 1, 1}, 0);
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = MakeBox("child", {0, 0, 0}, {1, 1, 1}, 0);
  child.transform().SetParent(&parent.transform());
  child.transform().SetLocalPosition({0, 0, 4});
  parent.transform().SetPosition({10, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 5, 4}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.gameObject, &child);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  // Parent turns a quarter about y: the child swings to x = 14, z = 0.
  parent.transform().SetEulerAngles({0, 90, 0});
  ASSERT_TRUE(Physics::Raycast({14, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.gameObject, &child);
  // A static collider moved by code; no step in between.
  shelf.transform().SetPosition({0, 2, 0});
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3);
  // A dynamic body set by code is teleported and simulated on from there.
  MakeFloor();
  GameObject& box = MakeBox("box", {-3, 0.15f, 0}, glm::vec3(0.3f), 1);
  Frames(10);
  box.transform().SetPosition({-3, 2, 0});
  Frames(1);
  EXPECT_GT(box.transform().position().y, 1.9f);
  Frames(90);
  EXPECT_NEAR(box.transform().position().y, 0.15f, 0.02f);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneBodyWithTheirRigidbody) {
  MakeFloor();
  // A dumbbell: two balls on children of one body, added before and after it.
  GameObject& bell = GameObject::Create("bell");
  bell.transform().SetPosition({0, 2, 0});
  GameObject& left = MakeBall("left", {0, 0, 0}, 0.2f, 0);
  left.transform().SetParent(&bell.transform());
  left.transform().SetLocalPosition({-0.5f, 0, 0});
  bell.AddComponent<Rigidbody>();
  GameObject& right = MakeBall("right", {0, 0, 0}, 0.2f, 0);
  right.transform().SetParent(&bell.transform());
  right.transform().SetLocalPosition({0.5f, 0, 0});
  auto& log = bell.AddComponent<ContactRecorder>();
  Frames(120);
  EXPECT_EQ(Physics::objectCount(), 2);  // the floor and the one body
  EXPECT_NEAR(bell.transform().position().y, 0.2f, 0.02f);
  EXPECT_NEAR(left.transform().position().y, 0.2f, 0.02f);
  EXPECT_NEAR(right.transform().position().y, 0.2f, 0.02f);
  EXPECT_EQ(left.GetComponent<SphereCollider>()->attachedRigidbody(), bell.GetComponent<Rigidbody>());
  // Messages about child colliders reach the rigidbody's object too.
  EXPECT_GE(log.Count("collisionEnter", "Floor"), 1);
}

// ---- character controller ----

// Walks its controller at a fixed velocity every frame.
struct Walker : Component {
  CharacterController* cc = nullptr;
  glm::vec3 velocity{0};
  void Update() override { cc->Move(velocity * Time::deltaTime()); }
};

TEST_F(PhysicsTest, CapsuleSlidesAlongAWallAndReportsIt) {
  MakeFloor();
  MakeBox("wall", {1.25f, 1, 0}, {0.5f, 2, 20}, 0);  // its face at x = 1
  auto& cc = MakeCharacter("walker", {0, 0, 0});
  auto& log = cc.gameObject().AddComponent<ContactRecorder>();
  auto& walker = cc.gameObject().AddComponent<Walker>();
  walker.cc = &cc;
  walker.velocity = glm::normalize(glm::vec3(1, 0, 1)) * 2.0f;
  Frames(120);
  glm::vec3 p = cc.transform().position();
  EXPECT_LE(p.x, 1 - 0.3f + 1e-3f);  // never into the wall
  EXPECT_GT(p.x, 1 - 0.3f - 0.05f);  // pressed against it
  EXPECT_GT(p.z, 2.2f);              // slid along it
  EXPECT_NEAR(p.y, cc.skinWidth(), 0.01f);  // on the floor
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_TRUE(cc.collisionFlags() & kCollidedSides);
  EXPECT_GT(log.Count("hit", "wall"), 50);
  EXPECT_GT(log.Count("hit", "Floor"), 50);
  // One report per collider and Move.
  EXPECT_LE(log.Count("hit", "wall"), 120);
}

TEST_F(PhysicsTest, CapsuleClimbsLowStepsFallsAndIsHeldByTallOnes) {
  MakeFloor();
  MakeBox("step", {2, 0.1f, 0}, {2, 0.2f, 4}, 0);    // 0.2 high: climbed
  MakeBox("ledge", {2, 0.3f, 6}, {2, 0.6f, 4}, 0);   // 0.6 high: blocks
  auto& a = MakeCharacter("a", {0, 0, 0});
  auto& b = MakeCharacter("b", {0, 0, 6});
  auto& c = MakeCharacter("c", {-5, 3, 0});          // starts in the air
  for (auto* cc : {&a, &b, &c}) {
    auto& w = cc->gameObject().AddComponent<Walker>();
    w.cc = cc;
    w.velocity = cc == &c ? glm::vec3(0) : glm::vec3(1, 0, 0);
    cc->SetMinMoveDistance(0);
  }
  Frames(120);
  EXPECT_NEAR(a.transform().position().y, 0.2f + a.skinWidth(), 0.02f);
  EXPECT_GT(a.transform().position().x, 1.5f);
  EXPECT_LT(b.transform().position().x, 1 - 0.3f + 1e-3f);
  EXPECT_NEAR(b.transform().position().y, b.skinWidth(), 0.02f);
  EXPECT_NEAR(c.transform().position().y, c.skinWidth(), 0.02f);
  EXPECT_TRUE(c.isGrounded());
}

TEST_F(PhysicsTest, CharacterEntersTriggersAndStopsWhenDisabled) {
  MakeFloor();
  GameObject& zone = MakeTrigger("zone", {2, 0.5f, 0}, {1, 1, 1});
  auto& zoneLog = zone.AddComponent<ContactRecorder>();
  auto& cc = MakeCharacter("walker", {0, 0, 0});
  auto& log = cc.gameObject().AddComponent<ContactRecorder>();
  auto& walker = cc.gameObject().AddComponent<Walker>();
  walker.cc = &cc;
  walker.velocity = {2, 0, 0};
  Frames(120);
  EXPECT_EQ(zoneLog.log, (std::vector<std::string>{"triggerEnter:walker", "triggerExit:walker"}));
  EXPECT_EQ(log.Count("triggerEnter", "zone"), 1);
  EXPECT_EQ(log.Count("hit", "zone"), 0);  // triggers do not stop or touch it
  // Disabled: Move does nothing and the capsule leaves the world.
  float x = cc.transform().position().x;
  int objects = Physics::objectCount();
  cc.SetEnabled(false);
  Frames(30);
  EXPECT_EQ(cc.transform().position().x, x);
  EXPECT_EQ(Physics::objectCount(), objects - 1);
  EXPECT_FALSE(Physics::Raycast(cc.worldCenter() + glm::vec3(0, 0, -2), {0, 0, 1}, nullptr, 4));
}

// ---- the world's lifetime ----

TEST_F(PhysicsTest, TheWorldGoesWithItsSceneAndKeptObjectsMoveOn) {
  SceneManager::Register("Busy", [] {
    MakeFloor();
    MakeBox("box", {0, 1, 0}, glm::vec3(0.3f), 1);
    MakeTrigger("zone", {3, 0, 0}, glm::vec3(1));
  });
  SceneManager::Register("Bare", [] {});
  SceneManager::LoadSceneNow("Busy");
  GameObject& keeper = MakeBox("keeper", {0, 5, 0}, glm::vec3(0.3f), 1);
  GameObject::DontDestroyOnLoad(keeper);
  keeper.GetComponent<Rigidbody>()->SetUseGravity(false);
  Frames(5);
  EXPECT_EQ(Physics::objectCount(), 4);
  SceneManager::LoadSceneNow("Bare");
  EXPECT_EQ(Physics::objectCount(), 0);
  Frames(1);
  EXPECT_EQ(Physics::objectCount(), 1);  // the kept box, in the new world
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.gameObject, &keeper);
  // Back to the busy scene: a fresh world with fresh objects.
  SceneManager::LoadSceneNow("Busy");
  Frames(60);
  EXPECT_EQ(Physics::objectCount(), 4);
  EXPECT_NEAR(GameObject::Find("box")->transform().position().y, 0.15f, 0.02f);
}

TEST_F(PhysicsTest, InstantiatedCopiesGetTheirOwnBodies) {
  MakeFloor();
  GameObject& original = MakeBox("crate", {0, 0.15f, 0}, glm::vec3(0.3f), 1);
  Frames(2);
  GameObject& copy = GameObject::Instantiate(original, {2, 1, 0}, glm::quat(1, 0, 0, 0));
  Frames(60);
  EXPECT_EQ(Physics::objectCount(), 3);
  EXPECT_NEAR(copy.transform().position().y, 0.15f, 0.02f);
  EXPECT_NEAR(copy.transform().position().x, 2, 0.01f);
  GameObject::Destroy(copy);
  Frames(30);
  EXPECT_EQ(Physics::objectCount(), 2);
  EXPECT_NEAR(original.transform().position().y, 0.15f, 0.02f);
}

// ---- prefab data ----

TEST_F(PhysicsTest, PrefabDataMakesBodiesAndRefusesMalformedFields) {
  MakeFloor();
  auto crate = Prefab::FromJson("test/crate", nlohmann::json::parse(R"({
    "name": "crate", "position": [0, 1, 0],
    "components": [ {"type": "BoxCollider", "size": 0.3, "friction": 0.8},
                    {"type": "Rigidbody", "mass": 0.5, "constraints": ["FreezeRotationY"]} ] })"));
  ASSERT_TRUE(crate) << crate.message;
  GameObject& made = crate.value->Instantiate();
  Frames(90);
  EXPECT_NEAR(made.transform().position().y, 0.15f, 0.02f);
  ASSERT_NE(made.GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(made.GetComponent<Rigidbody>()->constraints(), static_cast<unsigned>(kFreezeRotationY));

  int errors = 0;
  SetLogSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
  const char* bad[] = {
      R"({"type": "Rigidbody", "mass": -1})",
      R"({"type": "Rigidbody", "constraints": ["FreezeEverything"]})",
      R"({"type": "BoxCollider", "size": "big"})",
      R"({"type": "CapsuleCollider", "direction": "w"})",
      R"({"type": "MeshCollider", "points": [[1, 2]]})",
      R"({"type": "CharacterController", "radius": [1]})",
  };
  for (const char* entry : bad) {
    errors = 0;
    auto p = Prefab::FromJson("test/bad", nlohmann::json::parse(std::string(R"({"name": "bad", "components": [)") +
                                                                 entry + "]}"));
    ASSERT_TRUE(p) << entry;
    GameObject& o = p.value->Instantiate();
    EXPECT_TRUE(o.components().empty()) << entry;
    EXPECT_GE(errors, 1) << entry;
  }
  SetLogSink(nullptr);
}

}  // namespace
