// DragItem: one card of the item drawer. It shows how many of its item the player can
// use and turns a drag that leaves the drawer downwards into a use of the item: a drink
// carried into the room by the same finger, one step of room growth or shrinking, or
// the start of a bubble play.
//
// Contract:
// - Sits on a card inside the drawer's scroll view; hands its drag events on to the
//   view (EventSystem::PassToAncestors).
// - myID is the item slot (see item_rules.h); hasValue the count shown. Start() reads
//   it from DataManager::itemValue and "MY_ROOM_SCALE"; whoever changes the count
//   later (the other room-size card, a present) sets hasValue and calls
//   UpdateValueText(); the card also follows DataManager::itemValue by itself from the
//   next frame (stock less its drinks lying in the room).
// - Pointer positions are compared in canvas units (y down): "below the drop line"
//   means a larger y than the line's centre.
// - A drink pulled out lowers only hasValue; the stored stock drops when it is drunk
//   (ItemInfo::AddPoint). The bubble card stores its new count at once.
// Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "scenes/main/drawer_card.h"

namespace nimlet {

class DragItem : public DrawerCard {
 public:
  int myID = -1;
  int hasValue = 0;
  platform::Ref<platform::ui::Text> valueText;
  platform::Ref<platform::ui::Image> uiCardFrame;

  void Start() override;
  // Keeps hasValue at CurrentCount() less the card's drinks still lying in the room, so
  // stock given while the room is open (level gifts, presents) shows at once.
  void Update() override;
  // Shows hasValue; greys the frame at 0 or below.
  void UpdateValueText();
  // The count of this card's slot from the game state (see ItemCardCount).
  int CurrentCount() const;

  // Makes the drink of this card under the pointer (screen pixels), carried by the touch
  // handler and chased by the nimlet; nullptr (with an error log) when the template
  // "Prefab/Item/<card name>" or the room is missing.
  platform::GameObject* CreateItem(glm::vec2 screenPointer);

  void OnBeginDrag(platform::ui::PointerEventData& e) override;
  void OnDrag(platform::ui::PointerEventData& e) override;
  void OnEndDrag(platform::ui::PointerEventData& e) override;

 private:
  // One unit of the item goes into the room (the pointer crossed the drop line).
  void UseItem(glm::vec2 screenPointer);
  // The other room-size card's count after a resize.
  static void RefreshCard(const char* objectName, int count);
  // Drinks of this card made and not yet drunk (0 for the other cards).
  int DrinksInRoom() const;

  glm::vec2 dropLinePos{0};  // canvas units
};

}  // namespace nimlet
