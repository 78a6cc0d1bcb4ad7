// The birth flower: its growth by sprays and its three animation events.
#include "scenes/playroom/flower_animation.h"

#include <memory>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "services/sound_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::AnimationClip;
using platform::Animator;
using platform::AnimatorController;
using platform::BoneProperty;
using platform::BoneTrack;
using platform::GameObject;

namespace {

// Growth is driven by switching Animators on and off: until ApperNimlet, Update runs down timer
// and lets the flower and its leaves animate only while seconds are left. The Grow clip calls the
// methods that Awake registers by name, and these take the flower from growing to bloomed to
// showing the baby. The pistil, petals and sepals stand still until the bloom, and after
// ApperNimlet everything runs on without more sprays. BuildBirthFlower fills the part handles that
// Start and Update read, so they must be set before Start runs.
Animator* AnimatorOf(const platform::ObjectHandle& h) {
  GameObject* o = h.Get();
  return o ? o->GetComponent<Animator>() : nullptr;
}

// A part that is gone or has no Animator is skipped, so callers can pass handles unchecked.
void SetRunning(const platform::ObjectHandle& h, bool on) {
  if (Animator* a = AnimatorOf(h)) a->SetEnabled(on);
}

void RunStory(const char* command) {
  if (TextManager* tm = TextManager::InstanceIfAny()) tm->RunCommand(command);
}

// Callers that animate a named child set bone on the result, as the Grow clip does for Stem and
// Bud.
BoneTrack Track(BoneProperty property, std::vector<platform::Keyframe> keys, glm::vec3 wave = glm::vec3(0),
                float cycles = 0) {
  BoneTrack t;
  t.bone = "";
  t.property = property;
  t.keys = std::move(keys);
  t.waveAmplitude = wave;
  t.waveCycles = cycles;
  return t;
}

// One controller with one clip on o; the clip is that part's whole animation.
Animator& Animate(GameObject& o, AnimationClip clip) {
  auto c = std::make_shared<AnimatorController>();
  // The name is copied first because the clip is moved away on the next line and still has to name
  // both the state and its clip.
  const std::string name = clip.name;
  c->AddClip(std::move(clip));
  c->AddState(name, name);
  auto& a = o.AddComponent<Animator>();
  a.SetController(c);
  a.SetApplyRootMotion(false);
  return a;
}

// A null mesh gives a bare pivot; its color is then unused, and the visible shape is added as a
// child.
GameObject& Part(const std::string& name, platform::Transform* parent, glm::vec3 pos, std::shared_ptr<platform::Mesh> mesh,
                 glm::vec4 color, glm::vec3 scale = glm::vec3(1), glm::vec3 euler = glm::vec3(0)) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalScale(scale);
  o.transform().SetLocalEulerAngles(euler);
  if (mesh) o.AddComponent<platform::MeshRenderer>(std::move(mesh), platform::Material::Create(color));
  return o;
}

}  // namespace

void FlowerAnimation::Awake() {
  // These strings must equal the event names in the Grow clip, or the event finds no method.
  RegisterMethod("SurprisedGrowth", [this] { SurprisedGrowth(); });
  RegisterMethod("BloomFlower", [this] { BloomFlower(); });
  RegisterMethod("ApperNimlet", [this] { ApperNimlet(); });
}

void FlowerAnimation::Start() {
  SetRunning(Pistil, false);
  if (GameObject* p = Pistil.Get()) p->SetActive(false);
  for (const auto& leaf : FlowerLeaf) {
    SetRunning(leaf, false);
    if (GameObject* l = leaf.Get()) l->SetActive(false);
  }
  // The sepals are only stopped, not hidden, so they are visible around the closed bud from the
  // beginning.
  for (const auto& sepal : Sepal) SetRunning(sepal, false);
  if (GameObject* b = Baby.Get()) b->SetActive(false);
}

void FlowerAnimation::Update() {
  if (!isAfterApperNimlet) {
    // isAnim is taken before the time is subtracted, so the frame that uses up the timer still
    // animates. With timer 0.01 and a frame of 0.016 s, timer becomes 0 and the Animators stop in
    // the next Update.
    isAnim = timer > 0;
    if (timer > 0) timer = std::max(0.0f, timer - platform::Time::deltaTime());
  } else {
    // From here the timer no longer matters: the Grow clip plays from 10 s to its end at 11 s even
    // if the bought time runs out.
    isAnim = true;
  }
  if (Animator* own = gameObject().GetComponent<Animator>()) own->SetEnabled(isAnim);
  SetRunning(Leaf_R, isAnim);
  SetRunning(Leaf_L, isAnim);
  // Before the bloom these parts are left alone, so the stopped state set in Start holds.
  if (isAfterBloom) {
    SetRunning(Pistil, isAnim);
    for (const auto& leaf : FlowerLeaf) SetRunning(leaf, isAnim);
    for (const auto& sepal : Sepal) SetRunning(sepal, isAnim);
  }
}

void FlowerAnimation::SurprisedGrowth() { RunStory("Speak41"); }

void FlowerAnimation::BloomFlower() {
  // With this flag set, Update takes over the opening parts, so their clips also pause when the
  // bought growth runs out.
  isAfterBloom = true;
  if (GameObject* p = Pistil.Get()) p->SetActive(true);
  SetRunning(Pistil, true);
  for (const auto& leaf : FlowerLeaf) {
    if (GameObject* l = leaf.Get()) l->SetActive(true);
    SetRunning(leaf, true);
  }
  for (const auto& sepal : Sepal) SetRunning(sepal, true);
}

void FlowerAnimation::ApperNimlet() {
  isAfterApperNimlet = true;
  // The wait runs in a coroutine of its own, so the animation event returns at once.
  StartCoroutine(ShowBaby());
}

platform::Task FlowerAnimation::ShowBaby() {
  co_await platform::Wait(1.5);
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_twinkle);
  if (GameObject* b = Baby.Get()) {
    // The baby is shrunk before it is shown, otherwise it would appear for a moment at its old
    // size.
    b->transform().SetLocalScale(glm::vec3(0.01f));
    b->SetActive(true);
    // The target is a local scale: under the flower's 0.55 and a bud settled at 1, 0.5 comes to
    // 0.275 relative to the flower's parent.
    platform::TweenArgs args = platform::TweenArgs::Vec(glm::vec3(0.5f));
    args.time = 3.5f;
    platform::Tween::ScaleTo(*b, args);
  }
  // The story command runs as the baby starts to grow, not after the 3.5 s tween.
  RunStory("Speak44");
}

// ---- the flower ----

GameObject& BuildBirthFlower(platform::Transform* parent, GameObject* baby) {
  using K = platform::Keyframe;
  // The clip lasts 11 s, one second beyond the last event at 10 s, which leaves the bud time to
  // settle after ApperNimlet.
  const float end = FlowerAnimation::kAppearTime + 1;
  GameObject& flower = GameObject::Create("flower");
  flower.transform().SetParent(parent, false);
  // Sized so the open flower and the baby on it stay in the birth camera's view.
  flower.transform().SetLocalScale(glm::vec3(0.55f));
  auto& anim = flower.AddComponent<FlowerAnimation>();

  const glm::vec4 green{0.45f, 0.72f, 0.40f, 1}, leafGreen{0.55f, 0.82f, 0.45f, 1};
  GameObject& stem = Part("Stem", &flower.transform(), glm::vec3(0), nullptr, green, {1, 0.06f, 1});
  // The 0.5 high cylinder is centred at 0.25, so its foot is at the pivot and scaling Stem makes
  // it grow upwards only. At scale 0.06 its top is at 0.03, where the bud starts.
  Part("StemMesh", &stem.transform(), {0, 0.25f, 0}, platform::Mesh::Cylinder(0.018f, 0.5f, 10), green);
  GameObject& bud = Part("Bud", &flower.transform(), {0, 0.03f, 0}, platform::Mesh::Sphere(0.05f, 14, 10),
                         {0.98f, 0.62f, 0.72f, 1}, {0.5f, 0.7f, 0.5f});

  // The flower's own growth: the stem rises, the bud climbs and swells, and the events.
  AnimationClip grow;
  grow.name = "Grow";
  grow.length = end;
  grow.loop = false;
  BoneTrack stemScale = Track(BoneProperty::Scale, {K{0, {1, 0.06f, 1}}, K{FlowerAnimation::kBloomTime, {1, 1, 1}}});
  stemScale.bone = "Stem";
  // The bud ends at 0.5, the height of the full stem, and uses the same two key times as the stem,
  // so it stays on the tip all the way up.
  BoneTrack budRise = Track(BoneProperty::Position, {K{0, {0, 0.03f, 0}}, K{FlowerAnimation::kBloomTime, {0, 0.5f, 0}}});
  budRise.bone = "Bud";
  // The bud is tallest at the bloom, 1.2 at 7 s, and eases back to 1 by 11 s. Its children, the
  // baby among them, take on this scale.
  BoneTrack budSwell = Track(BoneProperty::Scale, {K{0, {0.5f, 0.7f, 0.5f}}, K{FlowerAnimation::kBloomTime, {1, 1.2f, 1}},
                                                   K{end, {1, 1, 1}}});
  budSwell.bone = "Bud";
  BoneTrack sway = Track(BoneProperty::Rotation, {}, {0, 0, 4}, 3);
  grow.tracks = {stemScale, budRise, budSwell, sway};
  grow.events = {{FlowerAnimation::kSurprisedTime, "SurprisedGrowth"},
                 {FlowerAnimation::kBloomTime, "BloomFlower"},
                 {FlowerAnimation::kAppearTime, "ApperNimlet"}};
  Animate(flower, grow);

  // The two leaves unfold from the foot of the stem.
  for (int side = 0; side < 2; ++side) {
    // The sign mirrors the blade's offset and tilt: +0.07 and 20 degrees for Leaf_R, -0.07 and -20
    // for Leaf_L.
    const float s = side == 0 ? 1.0f : -1.0f;
    GameObject& leaf = Part(side == 0 ? "Leaf_R" : "Leaf_L", &flower.transform(), {0, 0.08f, 0}, nullptr, leafGreen,
                            glm::vec3(0.15f));
    Part("Blade", &leaf.transform(), {s * 0.07f, 0, 0}, platform::Mesh::Sphere(0.06f, 12, 8), leafGreen,
         {1.4f, 0.25f, 0.7f}, {0, 0, s * 20});
    AnimationClip unfold;
    unfold.name = "Unfold";
    // Leaves and stem run in the same frames, so the leaves are full after 6 s of growth, one
    // second before the bloom.
    unfold.length = 6;
    unfold.loop = false;
    unfold.tracks = {Track(BoneProperty::Scale, {K{0, glm::vec3(0.15f)}, K{6, glm::vec3(1)}})};
    Animate(leaf, unfold);
    (side == 0 ? anim.Leaf_R : anim.Leaf_L) = leaf.handle();
  }

  // What opens at the bloom: the pistil, six petals and three sepals.
  GameObject& pistil = Part("Pistil", &bud.transform(), {0, 0.03f, 0}, platform::Mesh::Sphere(0.035f, 12, 8),
                            {1.0f, 0.86f, 0.35f, 1});
  AnimationClip glow;
  glow.name = "Glow";
  glow.length = 2;
  // One key holds the scale at 1 and the wave of amplitude 0.12 makes the pistil pulse around it.
  glow.tracks = {Track(BoneProperty::Scale, {K{0, glm::vec3(1)}}, glm::vec3(0.12f), 1)};
  Animate(pistil, glow);
  anim.Pistil = pistil.handle();
  for (int i = 0; i < 6; ++i) {
    // The pivots sit 60 degrees apart, so i = 2 faces 120. The petal hangs 0.07 in front of its
    // pivot, so turning the pivot swings it about the bud.
    GameObject& pivot = Part("FlowerLeaf" + std::to_string(i + 1), &bud.transform(), {0, 0.02f, 0}, nullptr,
                             glm::vec4(1), glm::vec3(0.3f), {-70, i * 60.0f, 0});
    Part("Petal", &pivot.transform(), {0, 0, 0.07f}, platform::Mesh::Sphere(0.05f, 12, 8), {1.0f, 0.72f, 0.82f, 1},
         {0.9f, 0.25f, 1.5f});
    AnimationClip open;
    open.name = "Open";
    open.length = 2.5f;
    open.loop = false;
    // Opening changes only the pitch, from -70 to -12. The yaw is repeated in both keys because
    // they hold all three angles; without it the petals would lose their places in the ring.
    open.tracks = {Track(BoneProperty::Rotation, {K{0, {-70, i * 60.0f, 0}}, K{2.5f, {-12, i * 60.0f, 0}}}),
                   Track(BoneProperty::Scale, {K{0, glm::vec3(0.3f)}, K{2.5f, glm::vec3(1.5f)}})};
    Animate(pivot, open);
    anim.FlowerLeaf.push_back(pivot.handle());
  }
  for (int i = 0; i < 3; ++i) {
    // The extra 30 degrees put the sepals at 30, 150 and 270, each midway between two petals.
    GameObject& pivot = Part("Sepal" + std::to_string(i + 1), &bud.transform(), {0, -0.02f, 0}, nullptr,
                             glm::vec4(1), glm::vec3(1), {-60, i * 120.0f + 30, 0});
    Part("SepalMesh", &pivot.transform(), {0, 0, 0.05f}, platform::Mesh::Sphere(0.03f, 10, 6), green, {0.8f, 0.3f, 1.6f});
    AnimationClip open;
    open.name = "Open";
    open.length = 2.5f;
    open.loop = false;
    open.tracks = {Track(BoneProperty::Rotation, {K{0, {-60, i * 120.0f + 30, 0}}, K{2.5f, {10, i * 120.0f + 30, 0}}})};
    Animate(pivot, open);
    anim.Sepal.push_back(pivot.handle());
  }

  // The tap target covers the pot's mouth and the growing flower.
  GameObject& hit = Part("FlowerHit", &flower.transform(), {0, 0.2f, 0}, nullptr, glm::vec4(1));
  hit.SetTag("Flower");
  auto& col = hit.AddComponent<platform::BoxCollider>();
  col.SetSize({0.35f, 0.5f, 0.35f});
  // As a trigger the box can be hit by a tap without pushing bodies away.
  col.SetTrigger(true);

  if (baby) {
    // Hung on the bud, the baby rises with it; Start hides it until ShowBaby.
    baby->transform().SetParent(&bud.transform(), false);
    baby->transform().SetLocalPosition({0, 0.06f, 0});
    anim.Baby = baby->handle();
  }
  return flower;
}

}  // namespace nimlet
