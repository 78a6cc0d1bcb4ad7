// The main room: its objects, interface and controllers.
#include "scenes/main/main_scene.h"

#include <string>

#include "core/data_manager.h"
#include "core/localization.h"
#include "pet/nimlet_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/bubble.h"
#include "scenes/main/camera_manager.h"
#include "scenes/main/heart.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/main_interface.h"
#include "scenes/main/room_effects.h"
#include "scenes/main/room_size.h"
#include "scenes/main/room_world.h"
#include "scenes/main/touch_manager.h"
#include "services/asset_bundle_manager.h"
#include "services/scene_common.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/weather_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Transform;

namespace {

constexpr float kHalf = kRoomHalfExtent;
constexpr float kWallHeight = kRoomWallHeight;
// 1000 wide, 10 left of the middle: from x 157 to 1157 of the 1334 canvas, clear of the
// menu button (from 1182) and of the full-meal bonus at the left edge (to 130), also
// when the box rises over the open menu.
constexpr float kDialogueWidth = 1000;
constexpr float kDialogueShiftX = -10;

GameObject& Child(const std::string& name, Transform* parent) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(parent, false);
  return o;
}

GameObject& Box(const std::string& name, glm::vec3 size, glm::vec3 pos, std::shared_ptr<Material> m, Transform* parent) {
  GameObject& o = Child(name, parent);
  o.transform().SetLocalPosition(pos);
  o.AddComponent<MeshRenderer>(Mesh::Box(size, 4), std::move(m));
  return o;
}

// Keeps the room's sun light in step with the clock and the light switch.
class RoomSunLight : public platform::Component {
 public:
  void Update() override {
    auto* light = gameObject().GetComponent<platform::Light>();
    DataManager* dm = DataManager::InstanceIfAny();
    WeatherManager* w = WeatherManager::InstanceIfAny();
    if (!light) return;
    const bool sleeping = dm && dm->isSleeping;
    const int now = w ? w->now : 600;
    if (sleeping) {
      // Moonlight: the room is dark, the nimlet asleep in it still reads.
      light->color = {0.6f, 0.72f, 1.0f};
      light->intensity = 0.3f;
    } else if (now >= WeatherManager::morning && now < WeatherManager::night) {
      light->color = {1.0f, 0.96f, 0.88f};
      light->intensity = 0.45f;
    } else {
      light->color = {1.0f, 0.78f, 0.5f};
      light->intensity = 0.45f;
    }
  }
};

// The ceiling lamp the light switch turns off: dark while the nimlet sleeps.
class RoomLamp : public platform::Component {
 public:
  float onIntensity = 0.35f;
  void Update() override {
    auto* light = gameObject().GetComponent<platform::Light>();
    DataManager* dm = DataManager::InstanceIfAny();
    if (light) light->intensity = dm && dm->isSleeping ? 0.0f : onIntensity;
  }
};

// ---- the room ----

struct Room {
  GameObject* roomBox = nullptr;
  std::shared_ptr<Material> wall, floor;
  std::shared_ptr<platform::Texture> cardboard;
};

Room BuildRoom() {
  Room r;
  r.cardboard = platform::LoadTexture("Texture/box_floor");  // plain corrugated board, no tile seams
  auto wallTex = platform::LoadTexture("Texture/cardboard_wall");
  r.floor = Material::Create(glm::vec4(1), r.cardboard);
  r.floor->mainTextureScale = {4, 4};
  r.wall = Material::Create(glm::vec4(1), wallTex);
  r.wall->mainTextureScale = {4, 1.2f};
  GameObject& box = GameObject::Create("RoomBox");
  r.roomBox = &box;
  Transform* t = &box.transform();
  GameObject& floor = Box("Floor", {kHalf * 2, 0.2f, kHalf * 2}, {0, -0.1f, 0}, r.floor, t);
  floor.SetTag("Floor");
  floor.SetLayer(platform::Layers::NameToLayer("Floor"));
  floor.AddComponent<platform::BoxCollider>().SetSize({kHalf * 2, 0.2f, kHalf * 2});
  const float w = 0.25f;
  struct WallDef {
    const char* name;
    glm::vec3 size, pos;
  };
  const WallDef walls[] = {
      {"WallBack", {kHalf * 2 + 2 * w, kWallHeight, w}, {0, kWallHeight / 2, kHalf + w / 2}},
      {"WallFront", {kHalf * 2 + 2 * w, kWallHeight, w}, {0, kWallHeight / 2, -kHalf - w / 2}},
      {"WallLeft", {w, kWallHeight, kHalf * 2}, {-kHalf - w / 2, kWallHeight / 2, 0}},
      {"WallRight", {w, kWallHeight, kHalf * 2}, {kHalf + w / 2, kWallHeight / 2, 0}},
  };
  for (const WallDef& d : walls) {
    GameObject& wall = Box(d.name, d.size, d.pos, r.wall, t);
    wall.AddComponent<platform::BoxCollider>().SetSize(d.size);
    // The close-up camera stands outside the box: walls keep bodies in but never take a touch.
    wall.SetLayer(platform::Layers::NameToLayer("Ignore Raycast"));
    // The box's flaps: faint when the camera backs far out, gone close up.
    glm::vec3 flapSize = d.size;
    flapSize.y = 6;
    auto flapMat = Material::Create({0.82f, 0.66f, 0.46f, 1}, wallTex);
    flapMat->blend = platform::BlendMode::AlphaBlend;
    flapMat->twoSided = true;
    GameObject& flap = Box(std::string(d.name) + "Flap", flapSize, d.pos + glm::vec3(0, kWallHeight / 2 + 3, 0), flapMat, t);
    flap.AddComponent<WallTransparent>();
  }
  DressCardboardBox(box, kHalf, kWallHeight);
  box.AddComponent<Grid>();
  return r;
}

void BuildLights() {
  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({55, -30, 0});
  auto& light = sun.AddComponent<platform::Light>();
  light.type = platform::LightType::Directional;
  sun.AddComponent<RoomSunLight>();
  GameObject& lamp = GameObject::Create("roomLight");
  lamp.transform().SetPosition({0, 7, 0});
  auto& point = lamp.AddComponent<platform::Light>();
  point.type = platform::LightType::Point;
  point.range = 16;
  point.intensity = 0.2f;
  point.color = {1.0f, 0.9f, 0.75f};
  lamp.AddComponent<RoomLamp>().onIntensity = point.intensity;
}

// Flat on the floor, drawn over it without writing depth, so it never hides the piece
// or the nimlet it falls on.
GameObject& BuildDropShadow() {
  GameObject& o = GameObject::Create("dropShadow");
  auto m = Material::Create(glm::vec4(1), platform::LoadTexture("Texture/drop_shadow"));
  m->blend = platform::BlendMode::AlphaBlend;
  m->unlit = true;
  m->renderQueue = -1;
  GameObject& patch = Child("dropShadowPatch", &o.transform());
  patch.transform().SetLocalEulerAngles({90, 0, 0});
  patch.AddComponent<MeshRenderer>(Mesh::Quad({1.6f, 1.6f}), std::move(m));
  o.SetActive(false);
  return o;
}

GameObject& BuildGodModel() {
  // The nimlet body dressed as the god, bobbing on his cloud while he is on screen.
  GameObject& god = NimletManager::BuildGodModel();
  god.AddComponent<GodFloatSky>().floatValue = 0.05f;
  return god;
}

GameObject& BuildBubbleModel() {
  GameObject& b = GameObject::Create("bubbleModel");
  b.SetTag("Bubble");
  auto m = Material::Create({0.75f, 0.9f, 1.0f, 0.35f});
  m->blend = platform::BlendMode::AlphaBlend;
  m->emissionColor = {0.1f, 0.12f, 0.18f};
  b.AddComponent<MeshRenderer>(Mesh::Sphere(0.5f), m);
  auto& col = b.AddComponent<platform::SphereCollider>();
  col.SetRadius(0.5f);
  col.SetTrigger(true);
  b.AddComponent<platform::Rigidbody>().SetKinematic(true);
  b.AddComponent<BubbleScript>();
  b.SetActive(false);
  return b;
}

GameObject& BuildPresent() {
  GameObject& p = GameObject::Create("presentObj");
  p.SetTag("Present");
  auto paper = Material::Create({0.95f, 0.45f, 0.5f, 1});
  auto ribbon = Material::Create({1, 0.9f, 0.4f, 1});
  p.AddComponent<MeshRenderer>(Mesh::RoundedBox({1.2f, 1.0f, 1.2f}, 0.1f), paper);
  Box("Ribbon", {1.25f, 1.05f, 0.25f}, {0, 0, 0}, ribbon, &p.transform());
  p.AddComponent<platform::BoxCollider>().SetSize({1.2f, 1.0f, 1.2f});
  p.AddComponent<PresentFloatSky>();
  GameObject& path = GameObject::Create("Path1");
  auto& tp = path.AddComponent<platform::TweenPath>();
  tp.pathName = "Path1";
  // Low enough to stay well inside the top of the screen, where a finger can reach it.
  tp.nodes = {{-14, 4.5f, 4}, {-6, 5, -2}, {0, 4.5f, 3}, {6, 5, -2}, {14, 4.5f, 4}};
  p.SetActive(false);
  return p;
}

// The dialogue box stops short of the menu button's column at the bottom right, so
// the menu stays in reach while the god talks.
void KeepDialogueClearOfMenu() {
  GameObject* box = GameObject::FindIncludingInactive("NovelBox");
  auto* rect = box ? box->GetComponent<platform::ui::RectTransform>() : nullptr;
  if (!rect) return;
  rect->sizeDelta.x = kDialogueWidth;
  rect->SetAnchoredPosition({kDialogueShiftX, rect->anchoredPosition().y});
}

// The main room's controllers update each frame in the order they are made here (the
// engine keeps creation order). The order, and why:
//  1. BuildSceneCommon: DataManager and the long-lived managers, SystemManager,
//     SoundManager, WeatherManager. The record's one-second step (rest, farm badge)
//     and the scene flow come first: everything below reads them.
//  2. CameraManager: turns and glides the view from the touch state TouchManager left
//     last frame, so a press that starts a stroke is never also a camera drag.
//  3. TouchManager: casts the frame's touch into the room through the moved camera; a
//     stroke calls the stroke rule and releases its hearts before the needs are read.
//  4. AssetBundleManager, BubbleCreator: the rebuilt furniture and the bubble blower,
//     which only react to what the touch did.
//  5. NimletManager: builds and dresses bodies on request; no per-frame work.
//  6. MainScript: the needs' one-second step and the status box's values, after the
//     touch changed loneliness, before the interface shows them.
//  7. The interface (BuildMainInterface): UIManager and its panels, then Growth (made
//     with the level-up panel): the gauge climbs only while the menu is on screen as
//     UIManager left it this frame, and a full gauge levels up in Growth's LateUpdate,
//     after every update of the frame. Then the dialogue box (TextManager), which types
//     after the frame's story commands ran.
void BuildMainScene() {
  SceneCommon common = BuildSceneCommon("Main");
  Room room = BuildRoom();
  BuildRoomWorld();
  BuildLights();

  // Camera rig: the rig carries yaw and pitch, the camera only its distance.
  GameObject& rig = GameObject::Create("CamParent");
  rig.transform().SetPosition({0, 1.5f, 0});
  rig.transform().SetEulerAngles({40, 0, 0});
  GameObject& camObj = common.camera->gameObject();
  camObj.transform().SetParent(&rig.transform(), false);
  camObj.transform().SetLocalPosition({0, 0, -40});
  camObj.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  common.camera->farClipPlane = 200;
  // A long lens: from the overview's distance the box fills the screen and the nimlet
  // in it reads as a character, not a speck.
  common.camera->fieldOfView = kRoomFieldOfView;
  auto& cm = camObj.AddComponent<CameraManager>();
  GameObject& sparkle = Child("touchParticle", nullptr);
  auto& ps = sparkle.AddComponent<platform::ParticleSystem>();
  ps.playOnAwake = false;
  ps.shape = platform::ParticleShape::Sphere;
  ps.shapeRadius = 0.05f;
  ps.startLifetime = {0.4f, 0.8f};
  ps.startSpeed = {0.3f, 0.8f};
  ps.startSize = {0.04f, 0.09f};
  ps.startColor = {1, 0.9f, 0.5f, 1};
  ps.blend = platform::BlendMode::Additive;
  ps.sizeOverLifetime = {1, 0};
  cm.touchParticle = sparkle;

  GameObject& controllers = GameObject::Create("MainScript");
  auto& tm = controllers.AddComponent<TouchManager>();
  tm.dropShadow = BuildDropShadow();
  controllers.AddComponent<AssetBundleManager>();
  controllers.AddComponent<BubbleCreator>();
  GameObject& nmObj = GameObject::Create("NimletManager");
  auto& nm = nmObj.AddComponent<NimletManager>();
  GameObject& nimletBox = GameObject::Create("NimletBox");
  nm.nimletBox = nimletBox;

  auto& ms = controllers.AddComponent<MainScript>();
  ms.RoomBox = *room.roomBox;
  ms.wallpaperMat = room.wall;
  ms.floorpaperMat = room.floor;
  ms.cardboardTex = room.cardboard;
  ms.InteriorBox = GameObject::Create("InteriorBox");  // furniture keeps its size when the room grows
  ms.FoodBox = GameObject::Create("FoodBox");
  ms.bubbleBox = GameObject::Create("bubbleBox");
  ms.nimletModel = NimletManager::BuildNimletModel();
  // The room's nimlet is drawn large for the box it lives in: every age stays readable
  // from the overview (the growth scale multiplies this).
  ms.nimletModel->transform().SetLocalScale(ms.nimletModel->transform().localScale() * kRoomNimletSize);
  // Its steps grow with it, so it crosses the box to a food in a few seconds.
  if (auto* animator = ms.nimletModel->GetComponent<platform::Animator>()) animator->SetRootMotionScale(kRoomNimletSize);
  ms.godModel = BuildGodModel();
  ms.presentObj = BuildPresent();
  controllers.GetComponent<BubbleCreator>()->bubbleModel = BuildBubbleModel();

  BuildMainInterface(common, ms);
  KeepDialogueClearOfMenu();
}

}  // namespace

void RegisterMainScene() { platform::SceneManager::Register("Main", BuildMainScene); }

}  // namespace nimlet
