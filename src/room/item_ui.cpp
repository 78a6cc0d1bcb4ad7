// The item cards' view of the main interface: UIManager's flags, line, card handles and
// drawer toggle. Without a UIManager (tools, tests of the drawer alone) the drawer keeps
// its own flags, line and cards here.
#include "room/item_ui.h"

#include <map>

#include "platform/core/handle.h"
#include "ui/ui_manager.h"

namespace nimlet::item_ui {

namespace {

// Keeps the item drawer's panel, drop line, cards and flags reachable by static calls. Reads
// prefer a live UIManager and otherwise use one shared record, while SetDragging, SetDrawerParts
// and SetCard write to both. SetDrawerParts starts a new drawer and must run before SetCard,
// because it empties the card table.
struct DrawerParts {
  platform::ObjectHandle panel, dropLine;
  std::map<std::string, platform::ObjectHandle> cards;
  bool dragging = false;
  bool open = false;
};

DrawerParts& Parts() {
  // Made on the first call and kept until the program ends, so the handles in it can outlive the
  // objects they name. Readers check them with Get().
  static DrawerParts parts;
  return parts;
}

UIManager* Manager() { return UIManager::InstanceIfAny(); }

// UIManager's handle of a card name, null for other names.
platform::ObjectHandle* ManagerCard(UIManager& m, const std::string& objectName) {
  // These strings have to match the names passed to SetCard. A card with another name is kept only
  // in the local table.
  if (objectName == "itemCard_DrinkEX") return &m.itemCard_DrinkEX;
  if (objectName == "itemCard_Drink") return &m.itemCard_Drink;
  if (objectName == "itemCard_BoxExtension") return &m.itemCard_BoxExtension;
  if (objectName == "itemCard_BoxReduction") return &m.itemCard_BoxReduction;
  if (objectName == "itemCard_Bubble") return &m.itemCard_Bubble;
  return nullptr;
}

}  // namespace

bool IsDragging() {
  if (UIManager* m = Manager()) return m->isDragging;
  return Parts().dragging;
}

void SetDragging(bool dragging) {
  if (UIManager* m = Manager()) m->isDragging = dragging;
  // Stored locally too, so the flag holds if the UIManager goes away.
  Parts().dragging = dragging;
}

bool IsItemPanelOpen() {
  if (UIManager* m = Manager()) return m->isOpenItemPanel;
  return Parts().panel.Get() && Parts().open;
}

void OpenItemPanel() {
  if (UIManager* m = Manager()) {
    m->OpenItemPanel();
    // The UIManager keeps its own open flag; the local one stays untouched.
    return;
  }
  // Each call flips the flag, so a second call closes the drawer.
  if (Parts().panel.Get()) Parts().open = !Parts().open;
}

platform::GameObject* DropLine() {
  // An empty handle in the UIManager falls through to the local line.
  if (UIManager* m = Manager(); m && m->dropLine_Item.Get()) return m->dropLine_Item.Get();
  return Parts().dropLine.Get();
}

platform::GameObject* Card(const std::string& objectName) {
  if (UIManager* m = Manager())
    if (platform::ObjectHandle* h = ManagerCard(*m, objectName); h && h->Get()) return h->Get();
  // Looked up with find, so asking for an unknown name adds no entry. The result is null for it
  // and for a card already gone.
  auto it = Parts().cards.find(objectName);
  return it == Parts().cards.end() ? nullptr : it->second.Get();
}

void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine) {
  DrawerParts& p = Parts();
  p.panel = drawerPanel;
  p.dropLine = dropLine;
  // Cards of an earlier drawer must not be found under their old names.
  p.cards.clear();
  p.dragging = false;
  p.open = false;
  if (UIManager* m = Manager()) {
    m->dropLine_Item = dropLine;
    // A live panel set earlier is left in place, while the drop line is always replaced.
    if (!m->DragItemPanel.Get()) m->DragItemPanel = drawerPanel;
  }
}

void SetCard(const std::string& objectName, platform::GameObject& card) {
  Parts().cards[objectName] = card;
  if (UIManager* m = Manager())
    if (platform::ObjectHandle* h = ManagerCard(*m, objectName)) *h = card;
}

}  // namespace nimlet::item_ui
