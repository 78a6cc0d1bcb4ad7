// Farm_TouchManager: grab, pull, fling and the harvest.
#include "scenes/farm/farm_touch_manager.h"

#include <numeric>
#include <string>

#include "core/data_manager.h"
#include "core/farm_rules.h"
#include "core/prefs_ex.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/farm/farm_camera_manager.h"
#include "scenes/farm/farm_script.h"
#include "scenes/farm/flower_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Input;

namespace {


void SetCameraFree(bool free) {
  if (FarmCameraManager* c = FarmCameraManager::InstanceIfAny()) c->enableMoveCam = free;
}

FlowerSpring* SpringOf(GameObject& flower) { return flower.GetComponent<FlowerSpring>(); }

}  // namespace

// Handles press, hold and release in that order within one frame, so a quick tap is still grabbed
// before it is released. A harvest during the hold empties touchObj, so a release in the same
// frame finds nothing to fling.
void Farm_TouchManager::Update() {
  released_ = false;
  if (isTouchUI) {
    isTouchUI = false;
    return;
  }
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return;
  const glm::vec2 pointer = Input::pointerPosition();
  ray = cam->ScreenPointToRay(pointer);

  if (Input::pointerDown()) {
    // A press on a button belongs to the button, not to a flower behind it; the frame
    // after it is left alone too.
    if (platform::ui::EventSystem::IsPointerOverUI()) {
      touchObj = {};
      isTouchUI = true;
      return;
    }
    Grab(*cam, pointer);
  }
  GameObject* obj = touchObj.Get();
  // touchObj can be any object the ray hit, so the name is tested before it is moved. After a
  // harvest it is empty, and a finger that stays down pulls nothing until the next press.
  if (obj && Input::pointerHeld() && obj->name() == "Flower") Pull(*cam, pointer);
  if (Input::pointerUp()) {
    released_ = true;
    Release(*cam);
  }
}

// The cleanup waits until the Update calls of the frame are over, so other components can still
// see in their own Update what was touched and that the camera is held. It runs for every release,
// with or without a flower.
void Farm_TouchManager::LateUpdate() {
  if (!released_) return;
  released_ = false;
  SetCameraFree(true);
  touchObj = {};
}

// Takes the first object within 100 units along the ray. Anything hit is remembered in touchObj,
// but only a flower stops the camera and is held.
void Farm_TouchManager::Grab(platform::Camera& cam, glm::vec2 pointer) {
  touchObj = {};
  if (!platform::Physics::Raycast(ray.origin, ray.direction, &hit, 100) || !hit.gameObject) return;
  GameObject& obj = *hit.gameObject;
  touchObj = obj;
  if (obj.name() != "Flower") return;
  SetCameraFree(false);
  const glm::vec3 at = obj.transform().position();
  screenPoint = cam.WorldToScreenPoint(at);
  // Keeps the flower from jumping to the finger. With the flower at x = 2.0 and the finger's world
  // point at 2.3 the offset is -0.3, so the first pull gives 2.3 - 0.3 = 2.0, where it already
  // was.
  offset = at - cam.ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
  // While held is set the spring leaves the position alone; otherwise it would draw the flower
  // back against the finger in every frame.
  if (FlowerSpring* s = SpringOf(obj)) s->held = true;
}

void Farm_TouchManager::Pull(platform::Camera& cam, glm::vec2 pointer) {
  GameObject* obj = touchObj.Get();
  if (!obj) return;
  // The depth comes from the moment of the grab, so the flower moves in a plane facing the camera
  // and gets neither nearer nor farther.
  const glm::vec3 to = cam.ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z}) + offset;
  obj->transform().SetPosition(to);
  // The distance is measured from where the flower stood when it was grabbed, found by turning the
  // saved screen point back into a world point. That holds only while the camera stands still,
  // which is why Grab stops it. Moved 0.6 across and 0.9 down, the flower is about 1.08 away and
  // is harvested; at 0.5 it just follows.
  if (glm::distance(to, cam.ScreenToWorldPoint(screenPoint)) < kPullDistance) return;
  platform::Transform* parent = obj->transform().parent();
  FlowerScript* plot = parent ? parent->gameObject().GetComponent<FlowerScript>() : nullptr;
  if (!plot) {
    platform::LogError("はたけ: the pulled flower belongs to no plot");
    return;
  }
  HarvestFood(*plot);
}

void Farm_TouchManager::Release(platform::Camera& cam) {
  GameObject* obj = touchObj.Get();
  // The flower is recognised here by its tag but in Grab and Update by its name, so the scene's
  // flower object needs both to be "Flower".
  if (!obj || !obj->CompareTag("Flower")) return;
  // Fling also clears held, which hands the flower back to its spring from the place where the
  // finger left it.
  if (FlowerSpring* s = SpringOf(*obj)) s->Fling(cam.transform().forward() * kFlingSpeed);
  PlayEffect(kReleaseClip);
}

void Farm_TouchManager::HarvestFood(FlowerScript& plot) {
  DataManager* dm = DataManager::InstanceIfAny();
  FarmScript* farm = FarmScript::InstanceIfAny();
  const int slot = plot.mySlotNo;
  if (!dm || !farm || slot < 0 || slot >= farm::kPlots) {
    platform::LogError("はたけ: no game record or farm for the harvest of plot " + std::to_string(slot));
    return;
  }
  // 1. The food into the stock.
  if (dm->foodValue.size() < static_cast<size_t>(DataManager::kFoodCount)) dm->foodValue.resize(DataManager::kFoodCount, 0);
  // A food number outside the stock adds nothing, but the plot is still planted again below.
  if (plot.myFoodID >= 0 && plot.myFoodID < DataManager::kFoodCount) {
    ++dm->foodValue[plot.myFoodID];
    PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_VALUE, dm->foodValue);
  }
  // 2. Planted again now.
  const int64_t now = platform::WallClock::UtcTicks();
  if (dm->plantTime.size() < static_cast<size_t>(farm::kPlots)) dm->plantTime.resize(farm::kPlots, now);
  // The planting time and the new food must both be in place before InitFlower runs, because it
  // reads them to set up the next growth.
  dm->plantTime[slot] = now;
  // Replacing a single element needs a stored list of the same length as the one in memory. With
  // three stored and five in memory, say, the whole list is written instead.
  if (platform::PrefsStore::HasKey(DataManager::ARRAY_PLANT_TIME) &&
      PrefsEx::GetLongArray(DataManager::ARRAY_PLANT_TIME).size() == dm->plantTime.size())
    PrefsEx::ExchangeLongArray(DataManager::ARRAY_PLANT_TIME, slot, now);
  else
    PrefsEx::SetLongArray(DataManager::ARRAY_PLANT_TIME, dm->plantTime);
  // 3. A new food.
  if (farm->foodID.size() < static_cast<size_t>(farm::kPlots)) farm->foodID.resize(farm::kPlots, 0);
  farm->foodID[slot] = farm->IntGetFoodID(slot);
  if (PrefsEx::GetIntArray(DataManager::ARRAY_FOOD_ID).size() == farm->foodID.size())
    PrefsEx::ExchangeIntArray(DataManager::ARRAY_FOOD_ID, slot, farm->foodID[slot]);
  else
    PrefsEx::SetIntArray(DataManager::ARRAY_FOOD_ID, farm->foodID);
  // 4. The plot starts again.
  plot.InitFlower();
  // Lets go of the flower that InitFlower has just hidden and put back. Otherwise the next frame
  // would pull it again, and a release would fling it.
  touchObj = {};
  PlayEffect(SoundManager::SE_pon);
  SystemManager::Vibrate(VibrateTypes::Success);
  // 5. The stock's achievements.
  const int sum = std::accumulate(dm->foodValue.begin(), dm->foodValue.end(), 0);
  platform::Log(std::to_string(sum) + "個のフードを持ってます");
  // The achievement is looked up from the total over all foods, not from the one just harvested; 0
  // means that this total earns none.
  if (const int no = farm::FoodStockAchievement(sum)) dm->GetAchievement(no);
  // 6. The tutorial's harvests.
  if (TutorialStage() <= 2) {
    ++isTutorialHarvestFoodValue;
    // The fifth harvest brings up the closing story and hides the hand. Hiding it also ends the
    // demonstration, since DragFlowerDemo starts no round for a hidden hand.
    if (isTutorialHarvestFoodValue >= kTutorialHarvests) {
      if (TextManager* tm = TextManager::InstanceIfAny()) tm->DisplayText(kTutorialDoneStory);
      if (GameObject* hand = farm->hand_point.Get()) hand->SetActive(false);
    }
  }
}

}  // namespace nimlet
