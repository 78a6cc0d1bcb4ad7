// The food cards' view of the main interface. Until the interface manager holds the
// drawer's flags and lines, the drawer keeps them here itself.
#include "room/food_ui.h"

#include <array>

#include "platform/core/handle.h"
#include "room/food_rules.h"

namespace nimlet::food_ui {

namespace {

struct DrawerParts {
  platform::ObjectHandle panel, dropLine, closeLine;
  bool dragging = false;
  bool open = false;
};

DrawerParts& Parts() {
  static DrawerParts parts;
  return parts;
}

}  // namespace

bool IsDragging() { return Parts().dragging; }
void SetDragging(bool dragging) { Parts().dragging = dragging; }
bool IsFoodPanelOpen() { return Parts().panel.Get() && Parts().open; }
void OpenFoodPanel() {
  if (!Parts().panel.Get()) return;
  Parts().open = !Parts().open;
}
platform::GameObject* DropLine() { return Parts().dropLine.Get(); }
platform::GameObject* CloseLine() { return Parts().closeLine.Get(); }

platform::ui::SpritePtr FoodSprite(int foodId) {
  std::string_view emoji = FoodEmoji(foodId);
  return emoji.empty() ? nullptr : platform::ui::EmojiSprite(emoji, 128);
}

void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine, platform::GameObject& closeLine) {
  DrawerParts& p = Parts();
  p.panel = drawerPanel;
  p.dropLine = dropLine;
  p.closeLine = closeLine;
  p.dragging = false;
  p.open = false;
}

}  // namespace nimlet::food_ui
