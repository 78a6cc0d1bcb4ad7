// The food cards' view of the main interface: UIManager's flags, lines and drawer
// toggle. The Main scene always has its UIManager; without one (a scene without the
// interface) every call falls back to nothing.
#include "scenes/main/feeding/food_ui.h"

#include "core/food_rules.h"
#include "platform/render/render.h"
#include "scenes/main/menu/ui_manager.h"

namespace nimlet::food_ui {

namespace {

UIManager* Manager() { return UIManager::InstanceIfAny(); }

}  // namespace

bool IsFoodPanelOpen() {
  UIManager* m = Manager();
  return m && m->isOpenFoodPanel;
}

void OpenFoodPanel() {
  if (UIManager* m = Manager()) m->OpenFoodPanel();
}

platform::GameObject* DropLine() {
  UIManager* m = Manager();
  return m ? m->dropLine.Get() : nullptr;
}

platform::GameObject* CloseLine() {
  UIManager* m = Manager();
  return m ? m->closeLine.Get() : nullptr;
}

platform::ui::SpritePtr FoodSprite(int foodId) {
  if (std::string_view drawn = FoodCardTexture(foodId); !drawn.empty())
    if (auto texture = platform::LoadTexture(std::string(drawn))) return platform::ui::SpriteFromTexture(texture);
  std::string_view emoji = FoodEmoji(foodId);
  return emoji.empty() ? nullptr : platform::ui::EmojiSprite(emoji, 128);
}

void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine, platform::GameObject& closeLine) {
  UIManager* m = Manager();
  if (!m) return;
  m->dropLine = dropLine;
  m->closeLine = closeLine;
  if (!m->DragFoodPanel.Get()) m->DragFoodPanel = drawerPanel;
}

}  // namespace nimlet::food_ui
