// UIManager: menu fan, light button, drawers, present panel and pop-ups of the main room.
#include "ui/ui_manager.h"

#include "core/data_manager.h"
#include "core/prefs_ex.h"

namespace nimlet {

// Battery saving turns any duration into 0, which SlideTo treats as "place it at once". Slides
// that should respect the setting must pass their time through here; the light button's slide uses
// its constant directly.
float UIManager::SlideTime(float duration) {
  return PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE) ? 0.0f : duration;
}

}  // namespace nimlet
