// A food piece: carried or free, eaten, and the stacking challenge.
#include "scenes/main/feeding/food_info.h"

#include "core/data_manager.h"
#include "core/food_rules.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "scenes/main/main_script.h"

namespace nimlet {

using platform::GameObject;

namespace {

constexpr glm::vec3 kUp(0, 1, 0);

// The first object other than self on a ray of length 1 straight up.
GameObject* UpperObject(GameObject& self, bool* hitSelf) {
  *hitSelf = false;
  for (const platform::RaycastHit& hit :
       platform::Physics::RaycastAll(self.transform().position(), kUp, 1, platform::kAllLayers)) {
    if (!hit.gameObject) continue;
    GameObject* o = hit.gameObject;
    // A collider on a child belongs to the piece it hangs from.
    if (hit.rigidbody) o = &hit.rigidbody->gameObject();
    if (o == &self) {
      *hitSelf = true;
      continue;
    }
    return o;
  }
  return nullptr;
}

}  // namespace

void FoodInfo::Awake() {
  floorLayer = platform::Layers::Mask({"Floor"});
  if (auto* rb = gameObject().GetComponent<platform::Rigidbody>()) {
    // Small pieces come to rest under the default sleep speeds too early to stack.
    rb->SetSleepThresholds(0.02f, 0.05f);
  }
  carry_.Set(gameObject(), gameObject().GetComponent<platform::Rigidbody>(), true);
}

void FoodInfo::Update() { carry_.Follow(gameObject(), gameObject().GetComponent<platform::Rigidbody>()); }

bool FoodInfo::MeetNimlet(GameObject& other) {
  // A food that falls onto the nimlet is met as if it had walked into it: a baby that
  // does not crawl yet (the first meal of the tutorial) eats what is dropped on it.
  FollowObj* nimlet = other.GetComponentInParent<FollowObj>();
  if (!nimlet) return false;
  if (!isTouched_) {
    platform::ControllerColliderHit hit;
    hit.gameObject = &gameObject();
    nimlet->OnControllerColliderHit(hit);
  }
  return true;
}

// The first contact may also be the last one reported: a food at rest on the nimlet
// stops reporting, so the meeting is tried on entering as well as while staying.
void FoodInfo::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.gameObject) MeetNimlet(*collision.gameObject);
}

void FoodInfo::OnCollisionStay(const platform::Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other) return;
  if (MeetNimlet(*other)) return;
  isWall = other->CompareTag("Floor");
  if (!other->CompareTag("Food")) return;
  bool hitSelf = false;
  GameObject* upper = UpperObject(gameObject(), &hitSelf);
  if (upper) {
    if (upperFood.Get() != upper) platform::Log(gameObject().name() + "→" + upper->name());
    upperFood = *upper;
  } else if (hitSelf) {
    platform::Log("自身を検知");
  }
}

void FoodInfo::LateUpdate() {
  GameObject& self = gameObject();
  isGround = platform::Physics::Raycast(self.transform().position(), -kUp, nullptr, 1, floorLayer);
  if (!upperFood.Get()) return;
  bool hitSelf = false;
  if (!UpperObject(self, &hitSelf)) {
    upperFood = platform::ObjectHandle();
    timer = 0;
    return;
  }
  const int target = StackTarget(foodId);
  if (isGround && target > 0 && StackHeight() >= target) JudgeStack(platform::Time::deltaTime());
}

int FoodInfo::StackHeight() const {
  int count = 1;
  const FoodInfo* link = this;
  // Each piece names one piece on top of it; the bound guards against a loop of names.
  for (int guard = 0; guard < 64; ++guard) {
    GameObject* next = link->upperFood.Get();
    const FoodInfo* info = next ? next->GetComponent<FoodInfo>() : nullptr;
    if (!info || info == this || info->foodId != foodId || info->isWall) break;
    ++count;
    link = info;
  }
  return count;
}

void FoodInfo::JudgeStack(float deltaSeconds) {
  timer += deltaSeconds;
  if (timer > kStackSeconds) {
    platform::Log("ツムツム成功！！" + std::to_string(foodId));
    if (const int no = StackAchievement(foodId); no > 0)
      if (DataManager* dm = DataManager::InstanceIfAny()) dm->GetAchievement(no);
    upperFood = platform::ObjectHandle();
    timer = 0;
  } else {
    platform::Log(std::to_string(timer));
  }
}

void FoodInfo::AddPoint() {
  if (isTouched_) return;
  isTouched_ = true;
  GameObject& self = gameObject();
  GameObject::Destroy(self);
  MainScript* ms = MainScript::InstanceIfAny();
  DataManager* dm = DataManager::InstanceIfAny();
  if (ms) ms->CreateHeart(foodPoint, self, glm::vec4(1));
  if (dm) dm->AddFoodCategoryPoint(foodCategory);
  if (ms) ms->ApplyMeal();
  if (ms && dm)
    if (GameObject* nimlet = ms->myNimlet.Get()) nimlet->transform().SetLocalScale(ms->RoomNimletScale(dm->myNimletScale));
  TakeStoredFood(foodId);
  if (ms) ms->currentFoodValue -= 1;
  if (NimletManager* nm = NimletManager::InstanceIfAny()) nm->CheckFoodBoxChild();
}

}  // namespace nimlet
