// The builder of the play room.
#include "scenes/playroom/playroom_scene.h"

#include <string>

#include "pet/freewalk.h"
#include "pet/nimlet_manager.h"
#include "pet/random_positions.h"
#include "pet/special_nimlet_script.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "services/drop_item_info.h"
#include "scenes/playroom/escape/escape_game.h"
#include "scenes/playroom/flower_animation.h"
#include "scenes/playroom/hide_and_seek/hide_and_seek_game.h"
#include "scenes/playroom/move_camera.h"
#include "scenes/playroom/playroom_room.h"
#include "scenes/playroom/playroom_ui.h"
#include "scenes/playroom/room_script.h"
#include "services/scene_common.h"

namespace nimlet {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;

namespace {

// Turns a coin's picture slowly about the vertical, so it glints and never shows only its
// edge; the coin itself (and its body) stays where it lies.
class CoinSpin : public platform::Component {
 public:
  // A full turn takes 360 / 90 = 4 seconds.
  float degreesPerSecond = 90;
  // Scaled by the frame's time, so the speed does not depend on the frame rate.
  void Update() override { transform().Rotate({0, degreesPerSecond * platform::Time::deltaTime(), 0}); }
};

// Switched off before its components are added, so a template is not drawn and does not fall while
// it waits in the scene.
GameObject& Template(const std::string& name) {
  GameObject& o = GameObject::Create(name);
  o.SetActive(false);
  return o;
}

// The root carries body, collider and tag, and the picture hangs below it: Spin turns, Face stands
// the disc up, Rim follows the face. Turning the root instead would turn the collider with it.
GameObject& Coin(const std::string& name, const std::string& itemName, float radius, glm::vec4 color) {
  GameObject& coin = Template(name);
  auto gold = Material::Create(color);
  gold->emissionColor = glm::vec3(color) * 0.2f;
  auto rimMat = Material::Create(glm::vec4(glm::vec3(color) * 0.8f, 1));
  // Standing on its edge, so it reads as a coin from the low camera.
  GameObject& spin = GameObject::Create("Spin");
  spin.transform().SetParent(&coin.transform(), false);
  spin.AddComponent<CoinSpin>();
  GameObject& face = GameObject::Create("Face");
  face.transform().SetParent(&spin.transform(), false);
  face.transform().SetLocalPosition({0, radius, 0});
  // A cylinder's axis is y, so this quarter turn stands the disc on its edge. Lifting it by one
  // radius puts its lowest point at the root's height.
  face.transform().SetLocalEulerAngles({90, 0, 0});
  face.AddComponent<MeshRenderer>(Mesh::Cylinder(radius, radius * 0.22f, 24), gold);
  GameObject& rim = GameObject::Create("Rim");
  rim.transform().SetParent(&face.transform(), false);
  rim.AddComponent<MeshRenderer>(Mesh::Torus(radius * 0.8f, radius * 0.07f, 24, 6), rimMat);
  // Stretched along the coin's axis so that the rim stands out on both sides. For radius 0.2 its
  // tube reaches 0.2 * 0.07 * 2.2 = 0.031 from the middle, and the face just 0.022.
  rim.transform().SetLocalScale({1, 2.2f, 1});
  // A generous box: a coin is a small thing to hit with a finger from across the room.
  auto& col = coin.AddComponent<platform::BoxCollider>();
  // For radius 0.2 this is 0.52 wide, 0.48 high and 0.24 deep, around a coin 0.4 across.
  col.SetSize({radius * 2.6f, radius * 2.4f, radius * 1.2f});
  col.SetCenter({0, radius, 0});
  coin.AddComponent<platform::Rigidbody>().SetMass(0.05f);
  coin.SetTag("DropItem");
  auto& info = coin.AddComponent<DropItemInfo>();
  info.itemName = itemName;
  return coin;
}

// A single puff: the burst at time 0 is the sole source, since the steady rate is 0, and it has to
// be started by a call. Speed and size are ranges from low to high. The longest life of 1.1 fits
// in the duration of 1.5. A negative gravity makes the particles rise, as the smoke does.
GameObject& Particles(const std::string& name, glm::vec4 color, glm::vec2 speed, glm::vec2 size, float gravity, int count) {
  GameObject& o = Template(name);
  auto& ps = o.AddComponent<platform::ParticleSystem>();
  ps.playOnAwake = false;
  ps.looping = false;
  ps.duration = 1.5f;
  ps.rateOverTime = 0;
  ps.bursts = {{0, count}};
  ps.shape = platform::ParticleShape::Sphere;
  ps.shapeRadius = 0.05f;
  ps.startLifetime = {0.5f, 1.1f};
  ps.startSpeed = speed;
  ps.startSize = size;
  ps.startColor = color;
  ps.gravityModifier = gravity;
  ps.sizeOverLifetime = {1, 0.2f};
  return o;
}

// A special visitor sitting in the room until touched.
void SpecialNimlet(NimletManager& nm, GameObject& model, RoomScript& room, const std::string& kind,
                   const std::string& itemName, int foodId, int itemValue) {
  GameObject& body = nm.CreateNimlet(kind, model, 0.55f);
  body.SetName("SpecialNimlet_" + kind);
  // Without this the visitor would wander off like the other nimlets instead of sitting still.
  if (auto* walk = body.GetComponent<freewalk>()) walk->SetEnabled(false);
  // Tags the body and its descendants with a stack instead of recursion. A ray reports the object
  // whose collider it hit, which may be a child, so a tag on the root alone could be missed. The
  // order of the visit does not matter.
  std::vector<platform::Transform*> todo{&body.transform()};
  while (!todo.empty()) {
    platform::Transform* t = todo.back();
    todo.pop_back();
    t->gameObject().SetTag("SpecialNimlet");
    for (platform::Transform* c : t->children()) todo.push_back(c);
  }
  auto& s = body.AddComponent<SpecialNimletScript>();
  s.itemName = itemName;
  s.foodId = foodId;
  s.itemValue = itemValue;
  // Copied at this moment, so the room's dropItemBox and roomRandomPos must be filled before the
  // visitor is made.
  s.dropItemBox = room.dropItemBox;
  s.spots = room.roomRandomPos;
}

// The order matters: the stage comes first because the room script takes its handles, then the
// controller, then the manager with the models, then the baby and flower, and the interface after
// the room script has been filled. The visitors read the room's fields and come last.
void BuildPlayroom() {
  SceneCommon common = BuildSceneCommon("Room");
  PlayroomRoom stage = BuildPlayroomRoom();

  // The camera rig: a light body the walls and toys stop, turned and moved by the camera.
  GameObject& rig = GameObject::Create("camParent");
  rig.transform().SetPosition({0, 1.6f, -7.5f});
  rig.SetLayer(platform::Layers::NameToLayer("Camera"));
  rig.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
  auto& body = rig.AddComponent<platform::Rigidbody>();
  // The rig floats without gravity, frozen rotation keeps a bump against a wall from tilting the
  // view, and the drag brings it to rest soon after a push.
  body.SetUseGravity(false);
  body.SetConstraints(platform::kFreezeRotation);
  body.SetDrag(8);
  GameObject& camObj = common.camera->gameObject();
  camObj.transform().SetParent(&rig.transform(), false);
  // The camera sits exactly on the rig, so the rig's position is the eye point and the story can
  // steer the view by moving the rig.
  camObj.transform().SetLocalPosition(glm::vec3(0));
  camObj.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  common.camera->farClipPlane = 120;
  auto& cam = camObj.AddComponent<MoveCamera>();
  cam.rig = rig.handle();

  GameObject& controller = GameObject::Create("RoomScript");
  auto& spots = controller.AddComponent<RoomRandomPos>();
  spots.randomPos = PlayroomDropSpots();
  auto& room = controller.AddComponent<RoomScript>();
  room.camParent = rig.handle();
  room.roomCamera = &cam;
  room.roomRandomPos = &spots;
  room.box = stage.box->handle();
  room.box_cloth = stage.boxCloth->handle();
  room.prologueBox = stage.prologueBox->handle();
  room.flowerPot = stage.flowerPot->handle();
  room.mudMat = stage.mudMat;
  room.dropItemBox = GameObject::Create("dropItemBox").handle();
  room.previousNimletBox = GameObject::Create("previousNimletBox").handle();

  GameObject& nmObj = GameObject::Create("NimletManager");
  auto& nm = nmObj.AddComponent<NimletManager>();
  // The manager shares the room's container, so it must exist by now.
  nm.nimletBox = room.previousNimletBox;
  nm.randomPos = PlayroomDropSpots();  // the hiding places: the same open floor, local to the same origin
  // One model serves the baby, the two visitors and the room script's handle, so a change to it
  // shows in all of them.
  GameObject& model = NimletManager::BuildNimletModel();
  room.freewalk_model = model.handle();
  room.god_model = NimletManager::BuildGodModel().handle();
  room.drop_1coin_Model = Coin("drop_1coin_Model", "coin", 0.2f, {1.0f, 0.80f, 0.25f, 1}).handle();
  room.drop_10coin_Model = Coin("drop_10coin_Model", "10coin", 0.3f, {1.0f, 0.68f, 0.2f, 1}).handle();
  room.particle_spray = Particles("particle_spray", {0.7f, 0.9f, 1.0f, 0.9f}, {0.3f, 0.8f}, {0.02f, 0.05f}, 0.3f, 20).handle();
  room.particle_shock = Particles("particle_shock", {1.0f, 0.95f, 0.6f, 1}, {1.0f, 2.0f}, {0.05f, 0.1f}, 0, 16).handle();
  room.particle_smoke = Particles("particle_smoke", {1, 1, 1, 0.85f}, {0.2f, 0.6f}, {0.25f, 0.45f}, -0.05f, 12).handle();

  // The birth flower in its pot, with the baby waiting inside the bud.
  GameObject& baby = nm.CreateNimlet("Baby", model, 1);
  baby.SetName("Baby");
  // Walking and the character controller are both off, because either could move the baby out of
  // the bud before the story does.
  if (auto* walk = baby.GetComponent<freewalk>()) walk->SetEnabled(false);
  if (auto* cc = baby.GetComponent<platform::CharacterController>()) cc->SetEnabled(false);
  GameObject& flower = BuildBirthFlower(stage.flowerSocket, &baby);
  room.baby = baby.handle();
  // With no such child the handle stays empty, and the Speak44 command then skips switching the
  // colliders off.
  if (platform::Transform* hit = flower.transform().Find("FlowerHit")) room.flowerCol = hit->gameObject().handle();

  BuildPlayroomInterface(*common.canvas, room, cam);

  // Two special visitors with their gifts.
  SpecialNimlet(nm, model, room, "MofuRangerPink", "10coin", 0, 3);
  SpecialNimlet(nm, model, room, "MofuRangerBlue", "food", 13, 2);
}

}  // namespace

// This stores the builder under its name and builds nothing yet, so it has to run before the scene
// is first loaded. The two games played from the room are registered along with it.
void RegisterPlayroomScene() {
  platform::SceneManager::Register("Room", BuildPlayroom);
  RegisterEscapeGame();
  RegisterHideAndSeekGame();
}

}  // namespace nimlet
