// The farm's builder: common scene parts, the garden, the camera rig, the controllers,
// the plots and the interface.
#include "scenes/farm/farm_scene.h"

#include <array>

#include "pet/nimlet_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "scenes/farm/farm_camera_manager.h"
#include "scenes/farm/farm_garden.h"
#include "scenes/farm/farm_interface.h"
#include "scenes/farm/farm_plots.h"
#include "scenes/farm/farm_script.h"
#include "scenes/farm/farm_touch_manager.h"
#include "scenes/farm/flower_script.h"
#include "services/scene_common.h"

namespace nimlet {

using platform::GameObject;

namespace {

// The rig looks down onto the middle of the field.
constexpr glm::vec3 kRigPosition{0, 0, 1.6f};
constexpr float kRigPitch = 27;

void BuildFarmScene() {
  SceneCommon common = BuildSceneCommon("Farm");
  BuildGarden();

  // The rig turns and moves; the camera only slides along its depth.
  GameObject& rig = GameObject::Create("CamParent");
  rig.transform().SetPosition(kRigPosition);
  rig.transform().SetEulerAngles({kRigPitch, 0, 0});
  GameObject& camera = common.camera->gameObject();
  camera.transform().SetParent(&rig.transform(), false);
  camera.transform().SetLocalPosition({0, 0, FarmScript::kCameraTo});
  camera.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  common.camera->farClipPlane = 160;
  camera.AddComponent<FarmCameraManager>();

  // FarmScript first: its Awake settles the foods before any plot starts.
  GameObject& controllers = GameObject::Create("FarmScript");
  FarmScript& farm = controllers.AddComponent<FarmScript>();
  controllers.AddComponent<Farm_TouchManager>();
  GameObject& god = NimletManager::BuildGodModel();
  farm.god_model = god;

  std::array<GameObject*, 5> plots{};
  farm.flowerBox = BuildFlowerBox(plots);
  const std::array<GameObject*, 5> slots = BuildFarmInterface(*common.canvas, farm);
  for (int p = 0; p < 5; ++p) {
    FlowerScript& f = plots[p]->AddComponent<FlowerScript>();
    f.mySlotNo = p;
    f.mySlot = *slots[p];
    farm.flower[p] = *plots[p];
  }
}

}  // namespace

void RegisterFarmScene() { platform::SceneManager::Register("Farm", BuildFarmScene); }

}  // namespace nimlet
