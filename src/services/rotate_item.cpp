// The spinner and the prefab factories of the item components.
#include "services/rotate_item.h"

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "services/drop_item_info.h"

namespace nimlet {

// Turns an object a little each frame and registers the factories that let prefabs use the item
// components by name. Start reads the battery preference once, so changing it later affects only
// spinners that start afterwards.
void RotateItem::Start() {
  isBatterySavingMode = PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE);
  if (isBatterySavingMode) SetEnabled(false);
}

// Scaling by frame time keeps the speed independent of the frame rate: a frame of 0.02 seconds
// turns 0.6 degrees, and a full turn takes 12 seconds.
void RotateItem::Update() {
  gameObject().transform().Rotate({0, kDegreesPerSecond * platform::Time::deltaTime(), 0}, true);
}

void RegisterItemComponents() {
  platform::ComponentRegistry::Register("RotateItem", platform::FieldFactory<RotateItem>());
  platform::ComponentRegistry::Register("DropItemInfo", platform::FieldFactory<DropItemInfo>()
                                                            .String("itemName", &DropItemInfo::itemName)
                                                            .Int("id", &DropItemInfo::id));
}

}  // namespace nimlet
