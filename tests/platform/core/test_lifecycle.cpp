// Object and component lifecycle, deferred destruction, weak handles, instantiate, find.
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/singleton_component.h"

using namespace platform;

namespace {

// Checks when component callbacks run, when destroyed objects really go, and what handles, copies,
// lookups, singletons and world poses yield afterwards. The recording component appends
// "id.Callback" strings to this one shared vector, and tests compare it as a whole, so a missing,
// extra or misplaced callback fails. Tests step the engine with Frames and clear the vector
// between phases, so each comparison covers one phase only.
std::vector<std::string> calls;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string name = "r") : id(std::move(name)) {}
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
  void Update() override { calls.push_back(id + ".Update"); }
  void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

struct Counter : Component {
  int value = 0;
  Ref<Counter> buddy;
};

class LifecycleTest : public coretest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The vector outlives each test, so it is emptied here. Doing it after the base setup also
    // drops anything logged while that setup runs.
    calls.clear();
  }
};

TEST_F(LifecycleTest, CallbacksComeInEngineOrder) {
  GameObject& o = GameObject::Create("o");
  o.AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  // Start is held back from AddComponent to the first frame, where it precedes the first
  // FixedUpdate. This frame holds exactly one fixed step.
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  calls.clear();
  GameObject::Destroy(o);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  // An object waiting for destruction still gets a full round of updates in its last frame.
  // OnDisable and OnDestroy follow only after LateUpdate.
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndSkipUpdates) {
  GameObject& parent = GameObject::Create("p");
  GameObject& child = GameObject::Create("c");
  child.transform().SetParent(&parent.transform());
  parent.SetActive(false);
  // The child's own active flag was never cleared; it is inactive only through its parent. That is
  // enough to postpone Awake, not just the updates.
  child.AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // No frame ran since SetActive, so Awake and OnEnable must have been called from inside it.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  parent.SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
  calls.clear();
  // Disabling the component itself while active stops updates but keeps the object.
  parent.SetActive(true);
  child.GetComponent<Recorder>()->SetEnabled(false);
  Frames(1);
  // Awake is missing because it already ran on the first activation. Start is missing because the
  // component was disabled again before it saw a frame while enabled.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.OnDisable"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyOnceDestroyedEvenWhenTheSlotIsReused) {
  GameObject& a = GameObject::Create("a");
  Counter& counter = a.AddComponent<Counter>();
  ObjectHandle handle = a;
  Ref<Counter> ref = counter;
  GameObject::Destroy(a);
  EXPECT_TRUE(handle) << "still there until the end of the frame";
  EXPECT_TRUE(a.destroyPending());
  // From here on the references a and counter dangle; only handle and ref may still be asked about
  // the old object.
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(ref);
  GameObject& b = GameObject::Create("b");  // takes the freed slot
  b.AddComponent<Counter>();
  // The old handle must stay empty rather than resolve to the new occupant of the slot. The last
  // check shows that a fresh handle to b does resolve.
  EXPECT_FALSE(handle);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ObjectHandle(b).Get(), &b);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndDelayedDestroyWaits) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Recorder>("child");
  ObjectHandle childHandle = child;
  GameObject::Destroy(parent, 0.5);
  Frames(20);  // 0.33 s
  EXPECT_TRUE(childHandle);
  // Frames last 1/60 s, so 40 frames in total make 0.67 s, past the 0.5 s delay, while the first
  // 20 stayed below it.
  Frames(20);
  EXPECT_FALSE(childHandle);
  // Only the last entry is compared, since the recorder also logged its updates in all the frames
  // before. The destroy request named the parent alone.
  EXPECT_EQ(calls.back(), "child.OnDestroy");
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
  GameObject& o = GameObject::Create("o");
  Counter& c = o.AddComponent<Counter>();
  Ref<Counter> ref = c;
  // Passing a component instead of an object removes just that component. It too lasts until the
  // end of the frame.
  GameObject::Destroy(c);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ObjectHandle(o));
  EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
}

// Asks for another destruction while the end-of-frame destruction is already under way. The victim
// is held by handle, so one that has already gone reads as null and is skipped.
struct DestroysOthers : Component {
  ObjectHandle victim;
  void OnDestroy() override {
    if (GameObject* v = victim.Get()) GameObject::Destroy(*v);
  }
};

TEST_F(LifecycleTest, DestroyInsideOnDestroyIsHonouredInTheSameFrame) {
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  a.AddComponent<DestroysOthers>().victim = b;
  ObjectHandle hb = b;
  GameObject::Destroy(a);
  // One frame has to remove both: a goes at its end, a's OnDestroy then requests b, and that late
  // request must not be left for the next frame.
  Frames(1);
  EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, InstantiateDeepCopiesTheTreeWithComponents) {
  GameObject& original = GameObject::Create("Template");
  original.SetTag("Food");
  original.SetLayer(8);
  original.transform().SetLocalPosition({1, 2, 3});
  original.AddComponent<Counter>().value = 7;
  GameObject& child = GameObject::Create("Leaf");
  child.transform().SetParent(&original.transform(), false);
  child.transform().SetLocalPosition({0, 1, 0});
  child.AddComponent<Recorder>("leaf");
  // Drops the template leaf's own Awake and OnEnable, so that the later comparison sees only what
  // the copy triggers.
  calls.clear();

  GameObject& copy = GameObject::Instantiate(original);
  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.name(), "Template");
  EXPECT_EQ(copy.tag(), "Food");
  EXPECT_EQ(copy.layer(), 8);
  EXPECT_EQ(copy.GetComponent<Counter>()->value, 7);
  // Must stop the test on failure, because the next line dereferences child 0.
  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& leaf = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(leaf.name(), "Leaf");
  EXPECT_NE(leaf.GetComponent<Recorder>(), child.GetComponent<Recorder>());
  // The copied root sits at y = 2 and the leaf at local y = 1, so the world height is 2 + 1 = 3.
  EXPECT_FLOAT_EQ(leaf.transform().position().y, 3);
  // The "leaf" id shows that the recorder's fields were copied; a default-built one would log "r".
  // Both callbacks ran within Instantiate, before any frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"leaf.Awake", "leaf.OnEnable"}));
  // Changing the copy leaves the template alone.
  copy.GetComponent<Counter>()->value = 1;
  EXPECT_EQ(original.GetComponent<Counter>()->value, 7);
}

TEST_F(LifecycleTest, FindByNameTagTypeAndPath) {
  GameObject& room = GameObject::Create("RoomBox");
  GameObject& food = GameObject::Create("FoodBox");
  food.transform().SetParent(&room.transform());
  food.SetTag("Food");
  food.AddComponent<Counter>();
  GameObject& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  EXPECT_EQ(GameObject::Find("FoodBox"), &food);
  EXPECT_EQ(GameObject::Find("RoomBox/FoodBox"), &food);
  // The plain lookup skips inactive objects; finding them takes the separate call below.
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::FindIncludingInactive("Hidden"), &hidden);
  EXPECT_EQ(GameObject::FindWithTag("Food"), &food);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Food").size(), 1u);
  EXPECT_EQ(FindObjectOfType<Counter>(), food.GetComponent<Counter>());
  // The room has no Counter itself, so this result comes from its child. The parent search below
  // starts at the object itself and therefore finds food's own component.
  EXPECT_EQ(room.GetComponentInChildren<Counter>(), food.GetComponent<Counter>());
  EXPECT_EQ(food.GetComponentInParent<Counter>(), food.GetComponent<Counter>());
}

struct TestManager : SingletonComponent<TestManager> {};

TEST_F(LifecycleTest, SingletonFindsTheLiveInstanceOrLogsThatItIsNothing) {
  std::vector<std::string> errors;
  SetLogSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Error) errors.push_back(m);
  });
  EXPECT_EQ(TestManager::Instance(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "TestManager is nothing");
  GameObject& o = GameObject::Create("Manager");
  TestManager& m = o.AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), &m);
  GameObject::Destroy(o);
  // The first manager is really gone only after this frame. Until then the instance found earlier
  // would still be alive.
  Frames(1);
  GameObject& again = GameObject::Create("Manager");
  TestManager& m2 = again.AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), &m2) << "a dead cached instance is looked up again";
  // Removes the sink while the errors vector, which it captures by reference, still exists.
  SetLogSink(nullptr);
}

TEST_F(LifecycleTest, TransformWorldPoseFollowsParents) {
  GameObject& parent = GameObject::Create("p");
  GameObject& child = GameObject::Create("c");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({1, 0, 0});
  glm::vec3 p = child.transform().position();
  // The child's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about y to (0, 0,
  // -2), then moved by the parent to (10, 0, -2).
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, -2, 1e-4);
  // Reparenting with worldPositionStays keeps the world pose.
  child.transform().SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().z, -2, 1e-4);
  // With no parent left, the factor 2 must have moved into the child's own scale.
  EXPECT_NEAR(child.transform().lossyScale().x, 2, 1e-4);
  // Euler angles read back as set.
  child.transform().SetEulerAngles({10, 200, 30});
  glm::vec3 e = child.transform().eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  // The angle must come back as 200, not as the equal turn of -160.
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

}  // namespace
