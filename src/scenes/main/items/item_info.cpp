// A drink: carried or free, and drunk.
#include "scenes/main/items/item_info.h"

#include "core/data_manager.h"
#include "core/item_rules.h"
#include "core/prefs_ex.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "scenes/main/main_script.h"

namespace nimlet {

using platform::GameObject;

void ItemInfo::Awake() {
  if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) rb = *body;
  carry_.Set(gameObject(), rb.Get(), true);
}

void ItemInfo::Update() { carry_.Follow(gameObject(), rb.Get()); }

void ItemInfo::AddPoint() {
  // The flag is set before anything else, so a repeated contact cannot take a second unit of stock
  // or raise hearts again.
  if (isTouched_) return;
  isTouched_ = true;
  if (DataManager* dm = DataManager::InstanceIfAny()) {
    // An itemId outside the array changes no stock, yet the drink is still destroyed below.
    if (itemId >= 0 && itemId < static_cast<int>(dm->itemValue.size())) {
      // A stock of 3 becomes 2; 0 stays 0 instead of going negative.
      dm->itemValue[itemId] = std::max(dm->itemValue[itemId] - 1, 0);
      PrefsEx::SetIntArray(DataManager::ARRAY_ITEM_VALUE, dm->itemValue);
    }
  }
  // Runs before Destroy because CreateHeart is handed this object.
  if (const int points = DrinkPoints(itemId); points > 0)
    if (MainScript* ms = MainScript::InstanceIfAny()) ms->CreateHeart(points, gameObject(), glm::vec4(1));
  GameObject::Destroy(gameObject());
}

}  // namespace nimlet
