// The item cards' view of the main interface: UIManager's flags, line, card handles and
// drawer toggle. The Main scene always has its UIManager; without one (a scene without
// the interface) every call falls back to nothing.
#include "scenes/main/items/item_ui.h"

#include "scenes/main/menu/ui_manager.h"

namespace nimlet::item_ui {

namespace {

UIManager* Manager() { return UIManager::InstanceIfAny(); }

// UIManager's handle of a card name, null for other names.
platform::ObjectHandle* ManagerCard(UIManager& m, const std::string& objectName) {
  if (objectName == "itemCard_DrinkEX") return &m.itemCard_DrinkEX;
  if (objectName == "itemCard_Drink") return &m.itemCard_Drink;
  if (objectName == "itemCard_BoxExtension") return &m.itemCard_BoxExtension;
  if (objectName == "itemCard_BoxReduction") return &m.itemCard_BoxReduction;
  if (objectName == "itemCard_Bubble") return &m.itemCard_Bubble;
  return nullptr;
}

}  // namespace

bool IsItemPanelOpen() {
  UIManager* m = Manager();
  return m && m->isOpenItemPanel;
}

void OpenItemPanel() {
  if (UIManager* m = Manager()) m->OpenItemPanel();
}

platform::GameObject* DropLine() {
  UIManager* m = Manager();
  return m ? m->dropLine_Item.Get() : nullptr;
}

platform::GameObject* Card(const std::string& objectName) {
  UIManager* m = Manager();
  platform::ObjectHandle* h = m ? ManagerCard(*m, objectName) : nullptr;
  return h ? h->Get() : nullptr;
}

void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine) {
  UIManager* m = Manager();
  if (!m) return;
  m->dropLine_Item = dropLine;
  if (!m->DragItemPanel.Get()) m->DragItemPanel = drawerPanel;
}

void SetCard(const std::string& objectName, platform::GameObject& card) {
  if (UIManager* m = Manager())
    if (platform::ObjectHandle* h = ManagerCard(*m, objectName)) *h = card;
}

}  // namespace nimlet::item_ui
