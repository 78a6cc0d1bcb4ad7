// The level-up pop-up of the main room: the new level, the red ribbon with the new age,
// what the nimlet has eaten so far (snack, vegetable and sweets bars), the blue ribbon
// of new shop goods and the yellow ribbon of the god's gift, with a button that closes it.
//
// Contract:
// - BuildLevelUpPanel builds the panel under the interface canvas, inactive, named
//   "levelupPanel", and returns it; the caller keeps it (UIManager::levelupPanel). It
//   also makes the scene's Growth controller (pet/growth.h) when there is none yet, which
//   installs the level-up of the game record and opens and closes this panel.
// - LevelUpPanel::Show only fills the widgets; Growth decides what they say.
// - Everything lives and dies with the scene. Main thread only.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace nimlet {

// What the panel shows after one level-up.
struct LevelUpView {
  int level = 0;
  std::string ageText;       // red ribbon
  bool newGoods = false;     // blue ribbon shown
  std::string newGoodsText;  // blue ribbon
  int giftSlot = 0;          // item slot of the gift (picks its picture)
  std::string giftText;      // yellow ribbon
  int snack = 0, vegetable = 0, sweets = 0;  // foods eaten per category
};

class LevelUpPanel : public platform::Component {
 public:
  platform::Ref<platform::ui::Text> levelText, ageText, newGoodsText, giftText;
  platform::Ref<platform::ui::Image> giftIcon;
  platform::ObjectHandle blueBar;
  // Fills (grown to the share) and counts of the three food-category bars: snack,
  // vegetable, sweets.
  platform::Ref<platform::ui::Image> dietFill[3];
  platform::Ref<platform::ui::Text> dietCount[3];
  platform::ObjectHandle closeButton;

  // Writes v into the widgets.
  void Show(const LevelUpView& v);
  // Fill of a category bar: its share of all foods eaten (0 when nothing was eaten).
  static float DietShare(int count, int snack, int vegetable, int sweets);
};

// Builds the inactive level-up panel under canvas (see the contract above).
platform::GameObject& BuildLevelUpPanel(platform::Transform* canvas);

}  // namespace nimlet
