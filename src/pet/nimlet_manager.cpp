// The nimlet factory (see nimlet_manager.h).
#include "pet/nimlet_manager.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "core/data_manager.h"
#include "pet/balloon_size.h"
#include "pet/character_clamp_position.h"
#include "pet/follow_obj.h"
#include "pet/freewalk.h"
#include "pet/nimlet_animator.h"
#include "pet/pet_room.h"
#include "platform/anim/animator.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/wall_clock.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"

namespace nimlet {
using platform::GameObject;
using platform::Random;
using platform::Transform;

namespace {
// Turns one inactive template into dressed, placed characters. A static builder assembles the
// template from the body prefab, and the Create methods copy it, set which behaviours may run,
// dress, place and scale the copy, and activate it last. Dressing has one path for nimlets and god
// alike: Dress puts the texture on the mesh, then walks kAttach and has SetParameter hang each
// accessory on its bone. The food check works on the room's current nimlet instead, steering it
// through the target fields of its FollowObj.
struct Attach {
  const char* part;
  const char* bone;
  glm::vec3 position;
  glm::vec3 rotation;
};
// The part name serves three purposes: asset name inside the look folder, lookup key in
// SetParameter, and selector of the FollowObj handle in Dress. Dress treats whatever is not head,
// body or wing as the hand, so a new row needs its own branch there. Bone paths start at the
// body's root; positions and Euler angles are local to the bone.
const Attach kAttach[] = {
    {"head", "metarig/hips/spine/neck/head", {0, -10.72415f, 0.3955768f}, {0.3682024f, 0, 0}},
    {"body", "metarig/hips", {0, -0.7080064f, 3.859731f}, {294.9143f, 0, 0}},
    {"wing", "metarig/hips/spine", {0, -4, 0.25f}, {0, 0, 0}},
    {"hand", "metarig/hips/spine/shoulder.R/upper_arm.R/forearm.R", {9.88678f, -3.713137f, -1.084838f},
     {2.370847f, 6.358281f, 102.4701f}},
};

// Expects the look folder name, as LookName returns it. Kinds listed here go without the shared
// wing even when their folder has no wing of its own.
bool SkipsSharedWing(const std::string& kind) {
  return kind == "Cicada" || kind == "Turtle" || kind == "Snail" || kind == "King" || kind == "Momotaro";
}

// A null texture leaves the material as it was. Only a renderer on this very object is considered,
// so the caller must first find the child that carries the mesh.
void PutTexture(Transform& t, const std::shared_ptr<platform::Texture>& tex) {
  if (!tex) return;
  if (auto* r = t.gameObject().GetComponent<platform::MeshRenderer>()) r->material().mainTexture = tex;
}

// Reaches the object and its direct children only; deeper descendants keep their layer.
void SetLayerWithChildren(GameObject& o, int layer) {
  o.SetLayer(layer);
  for (Transform* c : o.transform().children()) c->gameObject().SetLayer(layer);
}

// ---- effect templates ----

GameObject& MakeParticles(Transform* parent, const char* name, glm::vec4 color, float rate, glm::vec2 size,
                          glm::vec2 speed, float gravity) {
  GameObject& o = GameObject::Create(name);
  if (parent) o.transform().SetParent(parent, false);
  auto& ps = o.AddComponent<platform::ParticleSystem>();
  ps.startColor = color;
  ps.rateOverTime = rate;
  ps.startSize = size;
  ps.startSpeed = speed;
  ps.startLifetime = {1.2f, 1.8f};
  ps.gravityModifier = gravity;
  ps.shapeAngle = 15;
  ps.shapeRadius = 0.05f;
  // The cap leaves ample room: the fastest effect below emits 3 per second and a particle lives at
  // most 1.8 s, so about 5 are alive at once.
  ps.maxParticles = 40;
  ps.worldSpace = false;
  ps.sizeOverLifetime = {0.6f, 1.2f};
  // The keys stay white and change only alpha: a particle fades in over the first 15% of its life
  // and out by the end, so it neither pops in nor vanishes abruptly. At a lifetime of 1.5 s the
  // fade-in takes about 0.23 s.
  ps.colorOverLifetime = {{0.0f, glm::vec4(1, 1, 1, 0)}, {0.15f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
  o.transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));  // cone points up
  return o;
}

// The mesh sits on a child with its own offset, while BalloonSize sits on the parent. Each call
// creates a new material, so balloons do not share one.
GameObject& MakeBalloon(Transform* parent) {
  GameObject& o = GameObject::Create("SleepBalloon");
  if (parent) o.transform().SetParent(parent, false);
  auto mat = platform::Material::Create(glm::vec4(0.75f, 0.9f, 1.0f, 0.55f));
  mat->blend = platform::BlendMode::AlphaBlend;
  mat->emissionColor = glm::vec3(0.15f, 0.2f, 0.25f);
  GameObject& ball = GameObject::Create("Bubble");
  ball.transform().SetParent(&o.transform(), false);
  ball.transform().SetLocalPosition({0, -0.03f, 0.05f});
  ball.AddComponent<platform::MeshRenderer>(platform::Mesh::Sphere(0.05f, 16, 10), mat);
  o.AddComponent<BalloonSize>();
  return o;
}
}  // namespace

// Applying it twice changes nothing ("god" gives "God", which stays "God"), so Dress and
// TexturePath can both map the same name.
std::string NimletManager::LookName(const std::string& name) { return name == "god" ? "God" : name; }

// Tests the day texture only; missing accessories do not count against a name.
bool NimletManager::HasLooks(const std::string& name) {
  return platform::Assets::Exists("Prefab/Nimlet/" + LookName(name) + "/tex");
}

std::string NimletManager::TexturePath(const std::string& name, int localHour) {
  // The range wraps past midnight, hence "or" rather than "and": 21, 22, 23, 0, 1, 2 and 3 are
  // night, while 4 and 20 are day.
  bool night = localHour >= 21 || localHour <= 3;
  return "Prefab/Nimlet/" + LookName(name) + (night && name == "Butterfly" ? "/tex_night" : "/tex");
}

void NimletManager::Awake() {}

GameObject& NimletManager::BuildNimletModel() {
  GameObject* body = platform::Assets::InstantiatePrefab("Prefab/Nimlet/Body");
  // Without the prefab an empty object takes its place, so the caller still gets a valid
  // reference. The bone and mesh lookups then find nothing, and each of them is checked for null.
  GameObject& model = body ? *body : GameObject::Create();
  if (!body) platform::LogError("Prefab/Nimlet/Body という名前のファイルは存在しません");
  // Switched off before any behaviour is added, so that none of them starts on the template.
  // Copies inherit this state and stay off until their creator activates them.
  model.SetActive(false);
  model.SetName("NimletModel");
  model.SetTag("Nimlet");
  if (Transform* head = model.transform().Find("metarig/hips/spine/neck/head"); head && !head->Find("nose")) {
    GameObject& nose = GameObject::Create("nose");
    nose.transform().SetParent(head, false);
    nose.transform().SetLocalPosition({0, -1.5f, 6.0f});  // the front of the face, in rig units
  }

  // The capsule spans 0.46 - 0.45 = 0.01 to 0.46 + 0.45 = 0.91 in height, so its bottom sits just
  // above the body's origin at the feet.
  auto& controller = model.AddComponent<platform::CharacterController>();
  controller.SetRadius(0.4f);
  controller.SetHeight(0.9f);
  controller.SetCenter({0, 0.46f, 0});
  controller.SetStepOffset(0.1f);

  platform::Animator::Install();
  auto& animator = model.AddComponent<platform::Animator>();
  animator.SetController(NimletAnimatorController());
  animator.SetApplyRootMotion(true);

  auto& follow = model.AddComponent<FollowObj>();
  // The effects are handed over as factories, not objects: nothing is built until one is called
  // with a parent. The lambdas capture nothing, so they hold no reference to the template.
  follow.balloonModel = [](Transform* parent) -> GameObject& { return MakeBalloon(parent); };
  follow.particle_zzz = [](Transform* parent) -> GameObject& {
    return MakeParticles(parent, "particle_zzz", {0.85f, 0.9f, 1, 1}, 1.5f, {0.08f, 0.14f}, {0.15f, 0.25f}, -0.02f);
  };
  follow.particle_hungry = [](Transform* parent) -> GameObject& {
    return MakeParticles(parent, "particle_hungry", {1, 0.6f, 0.2f, 1}, 3, {0.06f, 0.1f}, {0.3f, 0.5f}, 0.05f);
  };
  follow.particle_sleepy = [](Transform* parent) -> GameObject& {
    return MakeParticles(parent, "particle_sleepy", {0.6f, 0.55f, 1, 1}, 2, {0.1f, 0.16f}, {0.1f, 0.2f}, -0.01f);
  };
  auto& walk = model.AddComponent<freewalk>();
  walk.balloonModel = follow.balloonModel;
  walk.particle_zzz = follow.particle_zzz;
  // Off by default; CreateNimlet turns it on outside the main scene.
  walk.SetEnabled(false);
  model.AddComponent<CharacterClampPosition>();
  return model;
}

GameObject& NimletManager::BuildGodModel() {
  GameObject* body = platform::Assets::InstantiatePrefab("Prefab/Nimlet/Body");
  GameObject& god = body ? *body : GameObject::Create();
  if (!body) platform::LogError("Prefab/Nimlet/Body という名前のファイルは存在しません");
  god.SetActive(false);
  god.SetName("godModel");
  god.SetTag("Untagged");
  // He hovers where he is put: the clips pose him, nothing may carry him off.
  platform::Animator::Install();
  auto& animator = god.AddComponent<platform::Animator>();
  animator.SetController(NimletAnimatorController());
  animator.SetApplyRootMotion(false);
  god.AddComponent<GodPose>();
  // The god is dressed here on the template, so copies come with his looks, whereas nimlet
  // templates stay plain and each copy is dressed. No FollowObj exists on him to record the
  // pieces, hence the null.
  Dress(god, "God", nullptr);
  Transform* bodyMesh = god.transform().Find("BODY");
  // Hung under the mesh object because the clips move "BODY" for whole-body motion, so the cloud
  // travels with him. Under the root it would stay behind; that is only the fallback when the mesh
  // is absent.
  if (GameObject* cloud = platform::Assets::InstantiatePrefab("Prefab/Nimlet/God/cloud", bodyMesh ? bodyMesh : &god.transform())) {
    cloud->SetName("Cloud");
    SetLayerWithChildren(*cloud, god.layer());
  }
  return god;
}

void GodPose::Start() {
  if (auto* animator = gameObject().GetComponent<platform::Animator>()) animator->SetBool("Float", true);
}

// The result is as inactive as the template, which lets callers dress and place it before any
// behaviour runs. They must call SetActive(true) themselves.
GameObject& NimletManager::Copy(const std::string& name, const GameObject& model, const char* tag) {
  GameObject* box = nimletBox.Get();
  GameObject& clone = GameObject::Instantiate(model, box ? &box->transform() : nullptr);
  clone.SetName(name);
  clone.SetTag(tag);
  return clone;
}

GameObject& NimletManager::CreateEscapeGameNimlet(const std::string& name, const GameObject& model, float scale) {
  GameObject& clone = Copy(name, model, "Nimlet");
  // The game steers it: neither the room's wandering nor the main room's follower.
  if (auto* w = clone.GetComponent<freewalk>()) w->SetEnabled(false);
  if (auto* f = clone.GetComponent<FollowObj>()) f->SetEnabled(false);
  SelectTexture(clone, name);
  DataManager* dm = DataManager::InstanceIfAny();
  // Without a DataManager only "god" counts as the runner. The runner's area is fixed, while the
  // others' area grows with scale.
  const bool runner = name == "god" || (dm && name == dm->myNimletCodeName);
  glm::vec3 pos(0, 0.5f, 0);
  if (runner) {
    pos.x = Random::Range(-3.0f, 3.0f);
    pos.z = Random::Range(-1.0f, 3.0f);
  } else {
    // Scale 0.5 gives -3 .. 3. Scale 2 draws from -12 .. 12, and the clamp moves whatever lies
    // beyond 6 onto the border.
    pos.x = std::clamp(Random::Range(-6 * scale, 6 * scale), -6.0f, 6.0f);
    pos.z = std::clamp(Random::Range(-6 * scale, 6 * scale), -6.0f, 6.0f);
  }
  clone.transform().SetLocalPosition(pos);
  clone.transform().SetRotation(glm::angleAxis(glm::radians(Random::Range(0.0f, 360.0f)), glm::vec3(0, 1, 0)));
  // Multiplies the scale copied from the template instead of replacing it, so the prefab's own
  // size is kept.
  clone.transform().SetLocalScale(clone.transform().localScale() * scale);
  clone.SetActive(true);
  return clone;
}

GameObject& NimletManager::CreateHideAndSeekGameNimlet(const std::string& name, const GameObject& model, float scale,
                                                       int posNo) {
  GameObject& clone = Copy(name, model, "HideNimlet");
  // Tags direct children only; bones and accessories further down keep their own tags.
  for (Transform* c : clone.transform().children()) c->gameObject().SetTag("HideNimlet");
  SelectTexture(clone, name);
  glm::vec3 pos(0);
  // With five places, 0 to 4 are valid; -1 or 5 is logged and leaves the body at the origin of
  // nimletBox. The sign is tested before the cast to size_t, which would turn a negative number
  // into a huge index.
  if (posNo >= 0 && posNo < static_cast<int>(randomPos.size())) pos = randomPos[static_cast<size_t>(posNo)];
  else platform::LogError("隠れ場所 " + std::to_string(posNo) + " はありません");
  clone.transform().SetLocalPosition(pos);
  if (auto* w = clone.GetComponent<freewalk>()) w->SetEnabled(false);
  if (auto* f = clone.GetComponent<FollowObj>()) f->SetEnabled(false);
  clone.transform().SetRotation(glm::angleAxis(glm::radians(Random::Range(0.0f, 360.0f)), glm::vec3(0, 1, 0)));
  clone.transform().SetLocalScale(clone.transform().localScale() * scale);
  clone.SetActive(true);
  return clone;
}

GameObject& NimletManager::CreateNimlet(const std::string& name, const GameObject& model, float scale) {
  GameObject& clone = Copy(name, model, "Nimlet");
  const bool mainScene = platform::SceneManager::ActiveSceneName() == "Main";
  // Exactly one of the two movers is enabled: FollowObj in the main scene, freewalk elsewhere.
  // Both set before activation, so they never compete for the body.
  if (auto* f = clone.GetComponent<FollowObj>()) f->SetEnabled(mainScene);
  if (auto* w = clone.GetComponent<freewalk>()) w->SetEnabled(!mainScene);
  SelectTexture(clone, name);

  DataManager* dm = DataManager::InstanceIfAny();
  const int age = dm ? dm->myNimletAge : 0;
  glm::vec3 pos(0);
  if (!mainScene) {
    pos = {Random::Range(-6.0f, 6.0f), 0, Random::Range(-6.0f, 6.0f)};
  } else if (age > 0) {
    // Half the room's width less a margin of 1. A stored scale of 1 gives 6 - 1 = 5, 2 gives 12,
    // clamped to 10, so 9, and 0 is raised to 4, so 3.
    float m = std::clamp(6.0f * platform::PrefsStore::GetFloat(DataManager::MY_ROOM_SCALE), 4.0f, 10.0f) - 1;
    pos = {Random::Range(-m, m), 0, Random::Range(-m, m)};
  } else {
    pos = {0, 0.1f, 0};
  }
  // A world position, unlike the two game creators, which place relative to nimletBox.
  clone.transform().SetPosition(pos);
  // In the main room it starts turned towards the overview camera (at -z), give or take
  // a little, so the first thing a player sees is its face.
  const float yaw = mainScene ? Random::Range(150.0f, 210.0f) : Random::Range(0.0f, 360.0f);
  clone.transform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  clone.transform().SetLocalScale(clone.transform().localScale() * scale);
  clone.SetActive(true);
  return clone;
}

// Adds accessories without removing earlier ones, so a costume change must destroy the recorded
// pieces first or the body wears both sets. Outside the main scene nothing is recorded.
void NimletManager::SelectTexture(GameObject& clone, const std::string& name) {
  FollowObj* follow = platform::SceneManager::ActiveSceneName() == "Main" ? clone.GetComponent<FollowObj>() : nullptr;
  Dress(clone, name, follow);
}

void NimletManager::Dress(GameObject& clone, const std::string& name, FollowObj* follow) {
  const std::string look = LookName(name);
  const std::string path = TexturePath(name, platform::WallClock::Local().hour);
  std::shared_ptr<platform::Texture> tex = platform::Assets::Exists(path) ? platform::LoadTexture(path) : nullptr;
  if (!tex) platform::LogError(path + "という名前のファイルは存在しません");
  if (Transform* bodyMesh = clone.transform().Find("BODY")) PutTexture(*bodyMesh, tex);

  bool ownWing = false;
  for (const Attach& a : kAttach) {
    // A null result is normal, since a kind need not have all four parts; it is skipped without a
    // log entry.
    GameObject* piece = SetParameter(nullptr, clone, "Prefab/Nimlet/" + look + "/" + a.part, tex, a.part);
    if (!piece) continue;
    const std::string part = a.part;
    if (part == "wing") ownWing = true;
    if (!follow) continue;
    if (part == "head") follow->headObj = piece->handle();
    else if (part == "body") follow->bodyObj = piece->handle();
    else if (part == "wing") follow->wingObj = piece->handle();
    else follow->handObj = piece->handle();
  }
  if (ownWing || SkipsSharedWing(look)) return;
  Transform* spine = clone.transform().Find("metarig/hips/spine");
  GameObject* wing = spine ? platform::Assets::InstantiatePrefab("Prefab/Nimlet/wing", spine) : nullptr;
  if (!wing) return;
  // At the attach point itself: the body's room position would fling it away on a costume change.
  wing->transform().SetLocalPosition(glm::vec3(0));
  // Taking the spine's world rotation cancels any rotation stored in the prefab, leaving the wing
  // aligned with the bone.
  wing->transform().SetRotation(spine->rotation());
  wing->transform().SetLocalScale(glm::vec3(1));
  // The argument includes inactive objects in the search, which matters because creators dress the
  // copy before activating it.
  if (auto* r = wing->GetComponentInChildren<platform::MeshRenderer>(true)) PutTexture(r->transform(), tex);
  SetLayerWithChildren(*wing, clone.layer());
  if (follow) follow->wingObj = wing->handle();
}

GameObject* NimletManager::SetParameter(GameObject* /*obj*/, GameObject& clone, const std::string& path,
                                        const std::shared_ptr<platform::Texture>& tex, const std::string& name) {
  if (!platform::Assets::Exists(path)) return nullptr;
  const Attach* a = nullptr;
  for (const Attach& row : kAttach)
    if (name == row.part) a = &row;
  Transform* bone = a ? clone.transform().Find(a->bone) : nullptr;
  if (!bone) return nullptr;
  GameObject* piece = platform::Assets::InstantiatePrefab(path, bone);
  if (!piece) return nullptr;
  // Set after parenting, so the table's values are read relative to the bone and replace whatever
  // the prefab stored.
  piece->transform().SetLocalScale(glm::vec3(1));
  piece->transform().SetLocalPosition(a->position);
  piece->transform().SetLocalEulerAngles(a->rotation);
  Transform* target = &piece->transform();
  // The mesh is not necessarily on the prefab's root: a wing may keep it in a child "Wing", and
  // other parts fall back to their first child when the root has no renderer.
  if (name == "wing") {
    if (Transform* w = piece->transform().Find("Wing")) target = w;
  } else if (!piece->GetComponent<platform::MeshRenderer>() && piece->transform().childCount() > 0) {
    target = piece->transform().GetChild(0);
  }
  PutTexture(*target, tex);
  SetLayerWithChildren(*piece, clone.layer());
  return piece;
}

void NimletManager::CheckFoodBoxChild() {
  Invoke([this] { _CheckFoodBoxChild(); }, 0);
}

void NimletManager::_CheckFoodBoxChild() {
  PetRoom* ms = PetRoom::Current();
  GameObject* nimlet = ms ? ms->myNimlet.Get() : nullptr;
  FollowObj* follow = nimlet ? nimlet->GetComponent<FollowObj>() : nullptr;
  if (!follow) return;
  // The search runs only if the nimlet can eat. Being unable to eat and finding no food both end
  // in the else branch, which clears the target but leaves speed and the rest flags alone.
  GameObject* food = ms->CheckCanEat() ? nearTagObj(*nimlet, "Food") : nullptr;
  if (food) {
    follow->TargetObj = food->handle();
    follow->moveSpeed = Random::Range(0.3f, 1.0f);
    follow->isRelax = false;
    follow->isSit = false;
  } else {
    follow->TargetObj = platform::ObjectHandle();
    follow->TargetPos = glm::vec3(0);
  }
}

GameObject* NimletManager::nearTagObj(GameObject& nimlet, const std::string& tagName) {
  GameObject* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  const glm::vec3 here = nimlet.transform().position();
  for (GameObject* o : GameObject::FindGameObjectsWithTag(tagName)) {
    // An object already marked for destruction can still turn up in the tag search; skipping it
    // keeps the nimlet from heading for food that is about to vanish.
    if (o->destroyPending()) continue;
    float d = glm::distance(here, o->transform().position());
    if (d < bestDist) {
      bestDist = d;
      best = o;
    }
  }
  return best;
}

}  // namespace nimlet
