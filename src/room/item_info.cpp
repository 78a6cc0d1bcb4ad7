// A drink: carried or free, and drunk.
#include "room/item_info.h"

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "pet/main_script.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "room/item_rules.h"
#include "room/touch_manager.h"

namespace nimlet {

using platform::GameObject;

// Switches a drink between carried and free, and settles its use. Each Update compares the touched
// object with this one and passes the answer to SetCarried, which acts only on a change. Awake
// starts it as carried, before the first Update can tell. AddPoint ends the drink's life.
void ItemInfo::Awake() {
  if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) rb = *body;
  SetCarried(true);
}

void ItemInfo::SetCarried(bool carried) {
  const int state = carried ? 1 : 0;
  // Update calls this each frame; without this check a carried body would be reset every time.
  if (state == carriedState_) return;
  carriedState_ = state;
  if (platform::Rigidbody* body = rb.Get()) {
    body->SetUseGravity(!carried);
    if (carried) {
      body->SetVelocity(glm::vec3(0));
      body->SetAngularVelocity(glm::vec3(0));
    } else {
      body->WakeUp();
    }
  }
  // Colliders are off while carried, so the drink pushes nothing.
  for (platform::Collider* c : gameObject().GetComponentsInChildren<platform::Collider>()) c->SetEnabled(!carried);
}

void ItemInfo::Update() {
  TouchManager* tm = TouchManager::InstanceIfAny();
  // Without a TouchManager the drink counts as free.
  SetCarried(tm && tm->touchObj.Get() == &gameObject());
}

void ItemInfo::AddPoint() {
  // A second call changes nothing, so one drink lowers the stock once.
  if (isTouched_) return;
  isTouched_ = true;
  if (DataManager* dm = DataManager::InstanceIfAny()) {
    if (itemId >= 0 && itemId < static_cast<int>(dm->itemValue.size())) {
      // The stock stops at 0, and the whole array is stored after the change.
      dm->itemValue[itemId] = std::max(dm->itemValue[itemId] - 1, 0);
      PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, dm->itemValue);
    }
  }
  if (const int points = DrinkPoints(itemId); points > 0)
    if (MainScript* ms = MainScript::InstanceIfAny()) ms->CreateHeart(points, gameObject(), glm::vec4(1));
  // Comes last, as CreateHeart is given this object.
  GameObject::Destroy(gameObject());
}

}  // namespace nimlet
