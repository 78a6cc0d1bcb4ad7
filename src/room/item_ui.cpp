// The item cards' view of the main interface. Until the interface manager holds the
// drawer's flags, line and cards, the drawer keeps them here itself.
#include "room/item_ui.h"

#include <map>

#include "platform/core/handle.h"

namespace nimlet::item_ui {

namespace {

struct DrawerParts {
  platform::ObjectHandle panel, dropLine;
  std::map<std::string, platform::ObjectHandle> cards;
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
bool IsItemPanelOpen() { return Parts().panel.Get() && Parts().open; }
void OpenItemPanel() {
  if (!Parts().panel.Get()) return;
  Parts().open = !Parts().open;
}
platform::GameObject* DropLine() { return Parts().dropLine.Get(); }

platform::GameObject* Card(const std::string& objectName) {
  auto it = Parts().cards.find(objectName);
  return it == Parts().cards.end() ? nullptr : it->second.Get();
}

void SetDrawerParts(platform::GameObject& drawerPanel, platform::GameObject& dropLine) {
  DrawerParts& p = Parts();
  p.panel = drawerPanel;
  p.dropLine = dropLine;
  p.cards.clear();
  p.dragging = false;
  p.open = false;
}

void SetCard(const std::string& objectName, platform::GameObject& card) { Parts().cards[objectName] = card; }

}  // namespace nimlet::item_ui
