// The food cards' view of the main interface: UIManager's flags, lines and drawer
// toggle. Without a UIManager (tools, tests of the drawer alone) the drawer keeps its
// own flags and lines here.
#include "room/food_ui.h"

#include "platform/core/handle.h"
#include "room/food_rules.h"
#include "ui/ui_manager.h"

namespace nimlet::food_ui {

namespace {

// Answers the food cards' questions about dragging, the open panel and the two lines from one
// place. Each call asks for the UIManager again, so the source can change between calls, and falls
// back on one shared DrawerParts record. SetDrawerParts has to run first for the fallback to have
// a panel and lines.
struct DrawerParts {
  platform::ObjectHandle panel, dropLine, closeLine;
  bool dragging = false;
  bool open = false;
};

DrawerParts& Parts() {
  static DrawerParts parts;
  return parts;
}

UIManager* Manager() { return UIManager::InstanceIfAny(); }

}  // namespace

bool IsDragging() {
  if (UIManager* m = Manager()) return m->isDragging;
  return Parts().dragging;
}

// Writes both copies, so the fallback flag is right if the UIManager goes away.
void SetDragging(bool dragging) {
  if (UIManager* m = Manager()) m->isDragging = dragging;
  Parts().dragging = dragging;
}

bool IsFoodPanelOpen() {
  if (UIManager* m = Manager()) return m->isOpenFoodPanel;
  return Parts().panel.Get() && Parts().open;
}

void OpenFoodPanel() {
  if (UIManager* m = Manager()) {
    m->OpenFoodPanel();
    return;
  }
  // Toggles rather than opens, and does nothing without a live panel.
  if (Parts().panel.Get()) Parts().open = !Parts().open;
}

platform::GameObject* DropLine() {
  // A UIManager whose line handle is empty also falls through to the drawer's own line.
  if (UIManager* m = Manager(); m && m->dropLine.Get()) return m->dropLine.Get();
  return Parts().dropLine.Get();
}

platform::GameObject* CloseLine() {
  if (UIManager* m = Manager(); m && m->closeLine.Get()) return m->closeLine.Get();
  return Parts().closeLine.Get();
}

platform::ui::SpritePtr FoodSprite(int foodId) {
  std::string_view emoji = FoodEmoji(foodId);
  // An id without an emoji gives a null sprite.
  return emoji.empty() ? nullptr : platform::ui::EmojiSprite(emoji, 128);
}

void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine, platform::GameObject& closeLine) {
  DrawerParts& p = Parts();
  p.panel = drawerPanel;
  p.dropLine = dropLine;
  p.closeLine = closeLine;
  p.dragging = false;
  p.open = false;
  if (UIManager* m = Manager()) {
    m->dropLine = dropLine;
    m->closeLine = closeLine;
    // The lines are replaced each time, but a live panel already held by the UIManager is kept.
    if (!m->DragFoodPanel.Get()) m->DragFoodPanel = drawerPanel;
  }
}

}  // namespace nimlet::food_ui
