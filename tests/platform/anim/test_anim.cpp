// Animator: parameters and transitions, exit time, damped floats, root motion, events,
// state behaviours, posing bones, enabling, and controllers as JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/anim/animator.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/time.h"
#include "platform/physics/physics_scene.h"

using namespace platform;

namespace {

// Each test starts with an empty scene and steps it by hand in frames of a sixtieth of a second,
// so the frame counts are also times: 30 frames are half a second.
class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    physicstest::StartEmptyScene("AnimTest");
    Animator::Install();
  }
  void TearDown() override {
    // A sink set in a test may capture that test's locals by reference, and they are gone by now,
    // so it is removed before the shutdown can log through it.
    SetLogSink(nullptr);
    Engine::Shutdown();
  }
  static void Frames(int n) { physicstest::Frames(n); }

  // A character with the bones metarig/hips/spine/neck/head and an animator.
  static Animator& MakePet(std::shared_ptr<AnimatorController> controller, const std::string& name = "pet") {
    GameObject& pet = GameObject::Create(name);
    Transform* parent = &pet.transform();
    // Each bone hangs 0.2 above its parent, which gives the rest pose the tests compare with. The
    // names joined by slashes form the path used by clips and FindBone, without the pet's own
    // name.
    for (const char* bone : {"metarig", "hips", "spine", "neck", "head"}) {
      GameObject& b = GameObject::Create(bone);
      b.transform().SetParent(parent, false);
      b.transform().SetLocalPosition({0, 0.2f, 0});
      parent = &b.transform();
    }
    auto& animator = pet.AddComponent<Animator>();
    animator.SetController(std::move(controller));
    return animator;
  }

  // Without tracks or root motion a clip moves nothing and merely measures time, which is enough
  // for the transition tests.
  static AnimationClip Clip(const std::string& name, float length, bool loop) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    return c;
  }

  static std::string Current(const Animator& a) { return a.GetCurrentAnimatorStateInfo().name; }
};

AnimatorCondition When(const std::string& parameter, AnimatorCondition::Mode mode, float threshold = 0) {
  return {parameter, mode, threshold};
}

using Mode = AnimatorCondition::Mode;

// ---- transitions ----

TEST_F(AnimTest, TriggerTransitionFiresOnceAndConsumesTheTrigger) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Jump", AnimatorParameterType::Trigger);
  c->AddParameter("Unused", AnimatorParameterType::Trigger);
  c->AddClip(Clip("Idle", 1, true));
  c->AddClip(Clip("Jump", 0.5f, false));
  c->AddState("Idle", "Idle");
  c->AddState("Jump", "Jump");
  auto& go = c->AddTransition("Idle", "Jump");
  go.conditions = {When("Jump", Mode::If)};
  go.duration = 0;
  auto& back = c->AddTransition("Jump", "Idle");
  // Exit time is counted in clip lengths, so 1 means the end of the half-second clip, 30 frames
  // after it began.
  back.hasExitTime = true;
  back.exitTime = 1;
  back.duration = 0;
  Animator& a = MakePet(c);
  Frames(3);
  EXPECT_EQ(Current(a), "Idle");
  a.SetTrigger("Jump");
  a.SetTrigger("Unused");
  // With a transition duration of 0 there is no fade, and the new state is current after a single
  // frame.
  Frames(1);
  EXPECT_EQ(Current(a), "Jump");
  EXPECT_FALSE(a.IsTriggerSet("Jump"));
  EXPECT_TRUE(a.IsTriggerSet("Unused"));  // nothing used it: it waits
  Frames(29);  // the half-second jump plays out...
  EXPECT_EQ(Current(a), "Jump");
  Frames(2);  // ...and its exit time returns to idle, without jumping again
  EXPECT_EQ(Current(a), "Idle");
  // A second of idling shows that the trigger was used up; if it were still set, the pet would
  // jump again at once.
  Frames(60);
  EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimTest, IntBoolAndFloatConditions) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Touch", AnimatorParameterType::Int);
  c->AddParameter("Sit", AnimatorParameterType::Bool);
  c->AddParameter("Speed", AnimatorParameterType::Float);
  c->AddClip(Clip("Loop", 1, true));
  for (const char* s : {"Idle", "Touch3", "TouchHigh", "Sit", "Run"}) c->AddState(s, "Loop");
  auto to = [&](const char* from, const char* dest, std::vector<AnimatorCondition> conds) {
    // AddTransition returns a reference to the stored transition, so the changes below reach the
    // controller itself.
    auto& t = c->AddTransition(from, dest);
    t.conditions = std::move(conds);
    t.duration = 0;
  };
  to("Idle", "Touch3", {When("Touch", Mode::Equals, 3)});
  to("Idle", "TouchHigh", {When("Touch", Mode::Greater, 10)});
  to("Touch3", "Idle", {When("Touch", Mode::NotEqual, 3)});
  to("TouchHigh", "Idle", {When("Touch", Mode::Less, 11)});
  to("Idle", "Sit", {When("Sit", Mode::If)});
  to("Sit", "Idle", {When("Sit", Mode::IfNot)});
  to("Idle", "Run", {When("Speed", Mode::Greater, 0.5f), When("Sit", Mode::IfNot)});
  to("Run", "Idle", {When("Speed", Mode::Less, 0.5f)});
  Animator& a = MakePet(c);

  // The steps run one after another on the same animator, each starting from the state the last
  // one left. Touch 10 stays in Idle because Greater is strict, and 12 passes. Seated with speed 1
  // the pet stays in Sit; once sit is false it reaches Idle in one frame and Run in the next, as a
  // frame takes one transition here.
  struct Step {
    int touch;
    bool sit;
    float speed;
    const char* expect;
  } steps[] = {
      {2, false, 0, "Idle"},  {3, false, 0, "Touch3"}, {3, false, 0, "Touch3"}, {0, false, 0, "Idle"},
      {10, false, 0, "Idle"}, {12, false, 0, "TouchHigh"}, {0, false, 0, "Idle"}, {0, true, 0, "Sit"},
      {0, true, 1, "Sit"},    {0, false, 1, "Idle"},       {0, false, 1, "Run"},  {0, false, 0.4f, "Idle"},
  };
  for (const Step& s : steps) {
    a.SetInteger("Touch", s.touch);
    a.SetBool("Sit", s.sit);
    a.SetFloat("Speed", s.speed);
    Frames(1);
    EXPECT_EQ(Current(a), s.expect) << "touch " << s.touch << " sit " << s.sit << " speed " << s.speed;
  }
}

TEST_F(AnimTest, AnyStateTransitionsLeaveFromEverywhereButNotIntoThemselves) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Sleep", AnimatorParameterType::Bool);
  c->AddParameter("Go", AnimatorParameterType::Trigger);
  c->AddClip(Clip("Loop", 1, true));
  c->AddState("Idle", "Loop");
  c->AddState("Walk", "Loop");
  c->AddState("Sleep", "Loop");
  auto& walk = c->AddTransition("Idle", "Walk");
  walk.conditions = {When("Go", Mode::If)};
  walk.duration = 0;
  auto& sleep = c->AddAnyStateTransition("Sleep");
  sleep.conditions = {When("Sleep", Mode::If)};
  sleep.duration = 0;
  auto& wake = c->AddTransition("Sleep", "Idle");
  wake.conditions = {When("Sleep", Mode::IfNot)};
  wake.duration = 0;
  Animator& a = MakePet(c);
  // Leaving the default state first makes the any-state transition start from Walk, which has no
  // transition of its own to Sleep.
  a.SetTrigger("Go");
  Frames(1);
  ASSERT_EQ(Current(a), "Walk");
  a.SetBool("Sleep", true);
  Frames(1);
  EXPECT_EQ(Current(a), "Sleep");
  Frames(90);  // not restarted every frame: its time keeps running
  EXPECT_EQ(Current(a), "Sleep");
  // Ninety frames are one and a half loops. If the any-state transition entered Sleep again while
  // its bool holds, the time would start over and stay near 0.
  EXPECT_GT(a.GetCurrentAnimatorStateInfo().normalizedTime, 1.4f);
  a.SetBool("Sleep", false);
  Frames(1);
  EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimTest, ExitTimeWaitsForItsPointInTheLoopOrForTheEnd) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Done", AnimatorParameterType::Bool);
  c->AddClip(Clip("Loop", 1, true));
  c->AddClip(Clip("Once", 0.5f, false));
  c->AddState("Looping", "Loop");
  c->AddState("After", "Once");
  c->AddState("End", "Loop");
  auto& out = c->AddTransition("Looping", "After");
  out.hasExitTime = true;
  // For a looping clip an exit time below 1 comes round in each loop: 0.75, 1.75 and so on. The
  // condition becomes true at 1.1 loops, so the next chance is 1.75.
  out.exitTime = 0.75f;
  out.conditions = {When("Done", Mode::If)};
  out.duration = 0;
  auto& end = c->AddTransition("After", "End");
  end.hasExitTime = true;
  end.exitTime = 2;  // a non-looping state "plays" on past its end
  end.duration = 0;
  Animator& a = MakePet(c);
  Frames(66);  // 1.1 loops
  a.SetBool("Done", true);
  Frames(30);  // at 1.6 loops: the condition holds but 1.75 is not reached
  EXPECT_EQ(Current(a), "Looping");
  Frames(10);  // 1.77 loops
  EXPECT_EQ(Current(a), "After");
  // The wait below gives up after three seconds, so a transition that does not fire fails the
  // check instead of hanging the test.
  float entered = static_cast<float>(Time::time());
  while (Current(a) == "After" && Time::time() < entered + 3) Frames(1);
  EXPECT_NEAR(Time::time() - entered, 1.0, 1.0 / 30);  // 2 lengths of half a second
}

TEST_F(AnimTest, CrossFadeBlendsPosesAndRestsWhatTheNewStateLeavesOut) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Nod", AnimatorParameterType::Trigger);
  AnimationClip bend = Clip("Bend", 1, true);
  BoneTrack spine;
  spine.bone = "metarig/hips/spine";
  spine.property = BoneProperty::Rotation;
  // With straight lines between the keys the spine bends 80 degrees per second: 20 after 15
  // frames, 40 at the half second and back to 0 at the end.
  spine.keys = {{0, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {1, {0, 0, 0}}};
  bend.tracks.push_back(spine);
  AnimationClip nod = Clip("Nod", 1, true);
  BoneTrack head;
  head.bone = "metarig/hips/spine/neck/head";
  head.property = BoneProperty::Position;
  // A single key holds the head at 0.5 for the whole clip, against 0.2 at rest.
  head.keys = {{0, {0, 0.5f, 0}}};
  nod.tracks.push_back(head);
  c->AddClip(bend);
  c->AddClip(nod);
  c->AddState("Bend", "Bend");
  c->AddState("Nod", "Nod");
  auto& t = c->AddTransition("Bend", "Nod");
  t.conditions = {When("Nod", Mode::If)};
  t.duration = 0.5f;
  Animator& a = MakePet(c);
  Transform* spineBone = a.FindBone("metarig/hips/spine");
  Transform* headBone = a.FindBone("metarig/hips/spine/neck/head");
  ASSERT_TRUE(spineBone && headBone);
  Frames(15);  // a quarter of the way: 20 degrees, between the keys
  EXPECT_NEAR(spineBone->localEulerAngles().x, 20, 0.5f);
  EXPECT_NEAR(headBone->localPosition().y, 0.2f, 1e-5f);  // rest pose
  a.SetTrigger("Nod");
  Frames(16);  // half way through the fade: the bend (near 40) mixed half with rest, head half way up
  EXPECT_TRUE(a.IsInTransition());
  // The old clip keeps playing during the fade: 31 frames in, the bend is about 38.7 degrees. At
  // half weight, mixed with the unbent rest pose, that makes 19.3. The head is half way from 0.2
  // to 0.5, at 0.35.
  EXPECT_NEAR(spineBone->localEulerAngles().x, 19.3f, 0.5f);
  EXPECT_NEAR(headBone->localPosition().y, 0.35f, 0.005f);
  Frames(16);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_LT(glm::angle(spineBone->localRotation()), 1e-3f);  // back to rest
  EXPECT_NEAR(headBone->localPosition().y, 0.5f, 1e-5f);
}

// ---- parameters ----

TEST_F(AnimTest, DampedFloatsApproachWithoutOvershootAndUnknownNamesOnlyWarn) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Speed", AnimatorParameterType::Float);
  c->AddParameter("Sit", AnimatorParameterType::Bool);
  c->AddClip(Clip("Loop", 1, true));
  c->AddState("Idle", "Loop");
  Animator& a = MakePet(c);
  const float dt = 1.0f / 60;
  float previous = 0;
  std::vector<float> at;
  for (int i = 1; i <= 60; ++i) {
    // Damping moves on with each call by the dt passed in, so no frames are run here, and the new
    // value can be read straight away.
    a.SetFloat("Speed", 1, 0.25f, dt);
    float v = a.GetFloat("Speed");
    EXPECT_GE(v, previous);
    EXPECT_LE(v, 1.0f);
    previous = v;
    // at[i] holds the value after i + 1 calls, so at[14] belongs to 15/60 = 0.25 s. There 2t/T is
    // 2 and the formula gives 0.594; at 0.5 s it is 4 and gives 0.908.
    at.push_back(v);
  }
  // A critically damped spring: 1 - (1 + 2t/T) e^(-2t/T) of the way after t.
  EXPECT_NEAR(at[14], 1 - 3 * std::exp(-2.0f), 0.02f);  // t = 0.25 s
  EXPECT_NEAR(at[29], 1 - 5 * std::exp(-4.0f), 0.02f);  // t = 0.5 s
  EXPECT_GT(at[59], 0.995f);
  // Back down, and a zero damp time sets at once.
  a.SetFloat("Speed", 0, 0.25f, dt);
  EXPECT_LT(a.GetFloat("Speed"), at[59]);
  a.SetFloat("Speed", 0.3f, 0, dt);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.3f);

  int warnings = 0;
  SetLogSink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
  // Three bad writes give two warnings, since Direction is reported once for both of its writes. A
  // wrong type is refused like an unknown name: Sit keeps its value, and reading Direction gives
  // 0.
  a.SetFloat("Direction", 1);
  a.SetFloat("Direction", 2, 0.25f, dt);
  a.SetInteger("Sit", 1);  // a bool, not an int
  EXPECT_EQ(a.GetFloat("Direction"), 0);
  EXPECT_FALSE(a.GetBool("Sit"));
  EXPECT_EQ(warnings, 2);  // once per name
}

// ---- root motion ----

std::shared_ptr<AnimatorController> Locomotion() {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Speed", AnimatorParameterType::Float);
  c->AddParameter("Direction", AnimatorParameterType::Float);
  // Each clip moves the root at a steady rate, in metres per second forward and degrees per second
  // of turn. Direction lies on the tree's x axis and Speed on its y axis, so the tree mixes the
  // rates of the clips around that point.
  struct Spec {
    const char* name;
    glm::vec2 at;  // (Direction, Speed)
    float forward;
    float turn;
  } specs[] = {{"Idle", {0, 0}, 0, 0},           {"Walk", {0, 0.5f}, 1.2f, 0},       {"Run", {0, 1}, 3, 0},
               {"WalkLeft", {-1, 0.5f}, 1, -90}, {"WalkRight", {1, 0.5f}, 1, 90}};
  BlendTree tree;
  tree.type = BlendTree::Type::Freeform2D;
  tree.parameterX = "Direction";
  tree.parameterY = "Speed";
  for (const Spec& s : specs) {
    AnimationClip clip;
    clip.name = s.name;
    clip.length = 1;
    clip.rootMotion.velocity = {0, 0, s.forward};
    clip.rootMotion.turnSpeed = s.turn;
    c->AddClip(clip);
    tree.children.push_back({s.name, s.at});
  }
  c->AddBlendTreeState("Locomotion", tree);
  return c;
}

TEST_F(AnimTest, RootMotionMovesByTheBlendOfSpeedAndTurnsByDirection) {
  struct Case {
    float speed, direction;
    float metresPerSecond;
    float degreesPerSecond;
  } cases[] = {{0, 0, 0, 0}, {0.5f, 0, 1.2f, 0}, {1, 0, 3, 0}, {0.75f, 0, 2.1f, 0}, {0.5f, 1, 1, 90}, {0.5f, -1, 1, -90}};
  std::vector<Animator*> pets;
  for (size_t i = 0; i < std::size(cases); ++i) {
    Animator& a = MakePet(Locomotion(), "pet" + std::to_string(i));
    // The pets stand ten metres apart on x, so the start is subtracted again before the distances
    // are compared.
    a.transform().SetPosition({static_cast<float>(i) * 10, 0, 0});
    a.SetFloat("Speed", cases[i].speed);
    a.SetFloat("Direction", cases[i].direction);
    pets.push_back(&a);
  }
  // Sixty frames are one second, so the distance and angle covered equal the rates in the table.
  // Speed 0.75 lies half way between Walk at 1.2 and Run at 3, which gives 2.1.
  Frames(60);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    Transform& t = pets[i]->transform();
    glm::vec3 moved = t.position() - glm::vec3(static_cast<float>(i) * 10, 0, 0);
    // Zero yaw faces +z, and positive yaw turns towards +x.
    float yaw = glm::degrees(std::atan2(t.forward().x, t.forward().z));
    EXPECT_NEAR(yaw, k.degreesPerSecond, 0.5f) << "case " << i;
    // A turning pet walks along an arc, so its path is longer than the straight distance: 1 m over
    // a quarter circle has radius 0.637 and ends 0.900 m away.
    if (k.degreesPerSecond == 0) {
      EXPECT_NEAR(moved.z, k.metresPerSecond, 0.01f) << "case " << i;
      EXPECT_NEAR(moved.x, 0, 1e-4f) << "case " << i;
    } else {
      // A quarter circle of arc length 1 m: radius 2/pi.
      EXPECT_NEAR(glm::length(moved), std::sqrt(2.0f) * 2 / 3.14159265f, 0.02f) << "case " << i;
    }
  }
  // The animator reports the motion it applied.
  EXPECT_NEAR(glm::length(pets[1]->deltaPosition()), 1.2f / 60, 1e-4f);
}

TEST_F(AnimTest, RootMotionGoesThroughTheCharacterControllerAndStopsWhenDisabled) {
  physicstest::MakeFloor();
  physicstest::MakeBox("wall", {0, 1, 2.25f}, {4, 2, 0.5f}, 0);  // its face at z = 2
  Animator& a = MakePet(Locomotion());
  a.transform().SetPosition({0, 0.5f, 0});  // dropped a little
  auto& cc = a.gameObject().AddComponent<CharacterController>();
  cc.SetRadius(0.3f);
  cc.SetHeight(1);
  // A centre at half the height puts the capsule's foot at the object's origin, so the expected
  // resting height is just the skin width.
  cc.SetCenter({0, 0.5f, 0});
  auto& log = a.gameObject().AddComponent<physicstest::ContactRecorder>();
  a.SetFloat("Speed", 1);  // 3 m/s towards the wall
  // Ninety frames at 3 m/s would carry it 4.5 m, well past the wall. With its radius of 0.3 the
  // centre has to stop at z = 1.7, and the lower bound of 1.6 shows that it got there.
  Frames(90);
  glm::vec3 p = a.transform().position();
  EXPECT_NEAR(p.y, cc.skinWidth(), 0.01f);  // fell onto the floor
  EXPECT_LE(p.z, 2 - 0.3f + 1e-3f);         // held by the wall
  EXPECT_GT(p.z, 1.6f);
  EXPECT_GT(log.Count("hit", "wall"), 10);
  // Disabled: frozen in place and pose.
  a.SetEnabled(false);
  a.transform().SetPosition({0, 0, 0});
  Frames(30);
  // The comparison is exact, since a disabled animator must not move the object at all. Speed is
  // still 1, so ten frames after enabling it has gone about 0.5 m.
  EXPECT_EQ(a.transform().position(), glm::vec3(0));
  a.SetEnabled(true);
  Frames(10);
  EXPECT_GT(a.transform().position().z, 0.4f);
}

// ---- events and behaviours ----

TEST_F(AnimTest, EventsCallTheirMethodsAtTheirClipTimes) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Trip", AnimatorParameterType::Trigger);
  AnimationClip walk = Clip("Walk", 1, true);
  // Event times are seconds into the clip. The clip is one second long and loops, so the event at
  // 0 comes again at 1 and 2, and 2.1 seconds hold five steps.
  walk.events = {{0, "Step"}, {0.5f, "Step"}};
  AnimationClip tumble = Clip("Tumble", 0.6f, false);
  tumble.events = {{0.3f, "TumbleSound"}};
  c->AddClip(walk);
  c->AddClip(tumble);
  c->AddState("Walk", "Walk");
  c->AddState("Tumble", "Tumble");
  auto& t = c->AddTransition("Walk", "Tumble");
  t.conditions = {When("Trip", Mode::If)};
  t.duration = 0;
  Animator& a = MakePet(c);
  struct Listener : Component {
    std::vector<double> steps, tumbles;
    void Awake() override {
      // These names link the event strings in the clips to code; the lambdas note the time of each
      // call.
      RegisterMethod("Step", [this] { steps.push_back(Time::time()); });
      RegisterMethod("TumbleSound", [this] { tumbles.push_back(Time::time()); });
    }
  };
  auto& l = a.gameObject().AddComponent<Listener>();
  Frames(126);  // 2.1 s: steps at 0, 0.5, 1, 1.5, 2
  ASSERT_EQ(l.steps.size(), 5u);
  // The first on the first frame, the others as the clip passes each half second.
  for (size_t i = 0; i < l.steps.size(); ++i)
    EXPECT_NEAR(l.steps[i], std::max(0.5 * static_cast<double>(i), 1.0 / 60), 1.0 / 60 + 1e-6) << i;
  a.SetTrigger("Trip");
  Frames(1);
  // Taken after the frame that enters Tumble, so the event is due 0.3 s later. Walk's next step
  // would come at 2.5 s and must not be heard, as its state has been left.
  double start = Time::time();
  Frames(60);
  ASSERT_EQ(l.tumbles.size(), 1u);  // once: the clip does not loop
  EXPECT_NEAR(l.tumbles[0] - start, 0.3, 1.0 / 60 + 1e-6);
  EXPECT_EQ(l.steps.size(), 5u);
}

// The behaviours are made through the registered factory, so the test cannot hand them a list of
// its own. This shared static one collects the lines and has to be cleared at the start of the
// test.
struct OrderLog {
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
};

struct Logging : StateMachineBehaviour {
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { OrderLog::Lines().push_back("enter " + s.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
    auto& l = OrderLog::Lines();
    std::string line = "update " + s.name;
    // Only a repeat of the last line is dropped. During a fade the updates of two states
    // alternate, so there each frame leaves its own pair of lines, which the test counts.
    if (l.empty() || l.back() != line) l.push_back(line);  // runs of updates read as one line
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override { OrderLog::Lines().push_back("exit " + s.name); }
};

TEST_F(AnimTest, StateBehavioursGetEnterUpdateAndExitInOrder) {
  OrderLog::Lines().clear();
  StateMachineBehaviour::Register("Logging", [] { return std::make_unique<Logging>(); });
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Go", AnimatorParameterType::Trigger);
  c->AddParameter("Snap", AnimatorParameterType::Trigger);
  c->AddClip(Clip("Loop", 1, true));
  for (const char* s : {"A", "B", "C"}) {
    c->AddState(s, "Loop");
    c->FindState(s)->behaviours.push_back("Logging");
  }
  auto& fade = c->AddTransition("A", "B");
  fade.conditions = {When("Go", Mode::If)};
  fade.duration = 0.1f;
  auto& snap = c->AddTransition("B", "C");
  snap.conditions = {When("Snap", Mode::If)};
  snap.duration = 0;
  Animator& a = MakePet(c);
  Frames(3);
  a.SetTrigger("Go");
  Frames(15);  // a fade of 0.1 s, then B alone
  a.SetTrigger("Snap");
  Frames(2);
  const std::vector<std::string>& got = OrderLog::Lines();
  // Enter A; A runs; the fade starts with B's enter; both update while it runs; A exits
  // when it is over.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
            (std::vector<std::string>{"enter A", "update A", "enter B"}));
  // Skips the three lines just checked. A fade of 0.1 s lasts six frames, and one frame either way
  // is allowed for where it starts and ends.
  size_t i = 3;
  int fadeFrames = 0;
  while (i + 1 < got.size() && got[i] == "update A" && got[i + 1] == "update B") {
    i += 2;
    ++fadeFrames;
  }
  EXPECT_GE(fadeFrames, 5);
  EXPECT_LE(fadeFrames, 7);
  // Then the instant transition: the new state enters before the old one exits.
  EXPECT_EQ(std::vector<std::string>(got.begin() + static_cast<long>(i), got.end()),
            (std::vector<std::string>{"exit A", "update B", "enter C", "exit B", "update C"}));
  EXPECT_NE(a.GetBehaviour<Logging>(), nullptr);
}

// ---- controllers as data ----

TEST_F(AnimTest, ControllersReadFromJsonRunLikeBuiltOnes) {
  auto data = nlohmann::json::parse(R"({
    "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Jump", "type": "trigger"},
                    {"name": "Touch", "type": "int", "default": 0} ],
    "clips": [
      {"name": "Idle", "length": 2},
      {"name": "Walk", "length": 1, "rootMotion": {"velocity": [0, 0, 1.5]},
       "tracks": [ {"bone": "metarig/hips", "property": "position", "wave": {"amplitude": [0, 0.05, 0], "cycles": 2}} ],
       "events": [ {"time": 0.5, "function": "Step"} ]},
      {"name": "Jump", "length": 0.5, "loop": false,
       "tracks": [ {"bone": "metarig/hips", "property": "position",
                    "keys": [ {"time": 0, "value": [0, 0.2, 0]}, {"time": 0.25, "value": [0, 0.6, 0]},
                              {"time": 0.5, "value": [0, 0.2, 0]} ]} ]}
    ],
    "states": [
      {"name": "Move", "blendTree": {"type": "1d", "parameters": ["Speed"],
                                     "children": [ {"clip": "Idle", "position": 0}, {"clip": "Walk", "position": 1} ]}},
      {"name": "Jump", "clip": "Jump", "tag": "air"}
    ],
    "defaultState": "Move",
    "transitions": [
      {"from": "AnyState", "to": "Jump", "conditions": [ {"parameter": "Jump"} ], "duration": 0},
      {"from": "Jump", "to": "Move", "exitTime": 1, "duration": 0}
    ]
  })");
  std::string error;
  auto c = AnimatorController::FromJson(data, &error);
  ASSERT_NE(c, nullptr) << error;
  Animator& a = MakePet(c);
  a.SetFloat("Speed", 1);
  Frames(60);
  // At Speed 1 the 1d tree plays Walk alone, so one second gives its full 1.5 m.
  EXPECT_NEAR(a.transform().position().z, 1.5f, 0.01f);
  a.SetTrigger("Jump");
  // One frame enters the jump and fifteen more reach its middle at 0.25 s, where the hips key
  // stands at 0.6. The next 30 pass the clip's end, and the exit time of 1 returns to Move.
  Frames(16);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsTag("air"));
  EXPECT_NEAR(a.FindBone("metarig/hips")->localPosition().y, 0.6f, 0.03f);
  Frames(30);
  EXPECT_EQ(Current(a), "Move");
}

TEST_F(AnimTest, MalformedControllersAreRefusedWithTheirPlace) {
  // mentions is a piece of the expected message, either the cause or the place, such as
  // clips[0].tracks[0].keys[0]. A transition with neither conditions nor an exit time is refused
  // too, because nothing would hold it back.
  struct Case {
    const char* json;
    const char* mentions;
  } cases[] = {
      {R"([1, 2])", "JSON object"},
      {R"({"states": []})", "no states"},
      {R"({"states": [{"name": "A", "clip": "Missing"}]})", "Missing"},
      {R"({"parameters": [{"name": "X", "type": "double"}], "states": [{"name": "A"}]})", "parameters[0]"},
      {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})", "always fire"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})", "no state 'C'"},
      {R"({"parameters": [{"name": "On", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "greater"}]}]})",
       "does not fit"},
      {R"({"clips": [{"name": "C", "tracks": [{"bone": "b", "keys": [{"time": "soon", "value": 1}]}]}],
          "states": [{"name": "A", "clip": "C"}]})",
       "clips[0].tracks[0].keys[0]"},
      {R"({"clips": [{"name": "C", "length": 0}], "states": [{"name": "A", "clip": "C"}]})", "length"},
      {R"({"states": [{"name": "A", "blendTree": {"type": "2d", "parameters": ["X"], "children": []}}]})", "parameters"},
  };
  for (const Case& k : cases) {
    std::string error;
    EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(k.json), &error), nullptr) << k.json;
    EXPECT_NE(error.find(k.mentions), std::string::npos) << "error \"" << error << "\" for " << k.json;
  }
  std::string error;
  // Keeps the expected load failures out of the test output.
  SetLogSink([](LogLevel, const std::string&) {});
  EXPECT_EQ(AnimatorController::Load("Anim/no_such_controller", &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(AnimatorController::Load("Anim/../../etc/passwd", &error), nullptr);
  // An animator with a bad controller simply does nothing.
  auto bad = std::make_shared<AnimatorController>();
  // A controller with no states is not taken over: controller() stays null, and the frames pass
  // without effect.
  Animator& a = MakePet(bad);
  Frames(2);
  EXPECT_EQ(a.controller(), nullptr);
}

TEST_F(AnimTest, ShippedControllersLoadAndPrefabsUseThem) {
  int shipped = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AssetPath("anim"))) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    EXPECT_NE(AnimatorController::Load("Anim/" + entry.path().stem().string(), &error), nullptr)
        << entry.path() << ": " << error;
    // The count makes a directory without controllers fail, since the loop would otherwise check
    // nothing and pass.
    ++shipped;
  }
  EXPECT_GE(shipped, 1);
  auto walker = Prefab::FromJson("test/walker", nlohmann::json::parse(R"({"name": "walker", "components": [
      {"type": "Animator", "controller": "Anim/sandbox_walker", "applyRootMotion": false}]})"));
  ASSERT_TRUE(walker) << walker.message;
  GameObject& w = walker.value->Instantiate();
  ASSERT_NE(w.GetComponent<Animator>(), nullptr);
  // Having the Speed parameter shows that the named controller was loaded and attached, not just
  // an empty animator added.
  EXPECT_TRUE(w.GetComponent<Animator>()->HasParameter("Speed"));
  EXPECT_FALSE(w.GetComponent<Animator>()->applyRootMotion());
  SetLogSink([](LogLevel, const std::string&) {});
  auto broken = Prefab::FromJson("test/broken", nlohmann::json::parse(R"({"name": "broken", "components": [
      {"type": "Animator", "controller": "Anim/not_there"}]})"));
  // The prefab itself still reads without error; the missing controller shows on instantiation,
  // where the object is made without its Animator.
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken.value->Instantiate().GetComponent<Animator>(), nullptr);
}

}  // namespace
