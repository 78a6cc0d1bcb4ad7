// The item cards' table and count rules.
#include "core/item_rules.h"

#include <algorithm>
#include <cmath>

#include "core/text_table.h"

namespace nimlet {

const std::vector<ItemCardSpec>& ItemCards() {
  // Built on the first call and shared from then on, so the returned reference stays valid between
  // calls.
  static const std::vector<ItemCardSpec> cards = {
      {"itemCard_DrinkEX", kItemDrinkEX, "\u26A1", "\u26A1", TextId("ITEM_DRINK_EX")},
      {"itemCard_Drink", kItemDrink, "\U0001F964", "\U0001F964", TextId("ITEM_DRINK")},
      {"itemCard_BoxExtension", kItemBoxExtension, "\U0001F4E6", "\U0001F4E6", TextId("ITEM_BOX_EXPAND")},
      {"itemCard_BoxReduction", kItemBoxReduction, "\U0001F4E6", "\U0001F4E6", TextId("ITEM_BOX_SHRINK")},
      {"itemCard_Bubble", kItemBubble, "\U0001FAE7", "\U0001F9FC", TextId("ITEM_BUBBLES")},
  };
  return cards;
}

int RoomStepsInUse(float roomScale) {
  // Converting NaN or infinity to int is undefined, so such a scale counts as no steps.
  if (!std::isfinite(roomScale)) return 0;
  // 1.0f - 0.7f is a hair under 0.3: allow for it before truncating.
  const float steps = (roomScale - kRoomScaleMin) / kRoomScaleStep + 1e-3f;
  return std::clamp(static_cast<int>(std::trunc(steps)), 0, kRoomSteps);
}

// A slot beyond the end reads as 0, so a short array needs no padding.
int ItemStock(const std::vector<int>& itemValue, int slot) {
  return slot >= 0 && slot < static_cast<int>(itemValue.size()) ? itemValue[slot] : 0;
}

// The two box cards share one stock. With 3 extensions owned and 1 step in use, the extension card
// shows 2 and the reduction card 1; the reduction slot itself is not read. The extension count
// goes negative when more steps are in use than owned.
int ItemCardCount(int myID, const std::vector<int>& itemValue, float roomScale) {
  switch (myID) {
    case kItemBoxExtension: return ItemStock(itemValue, kItemBoxExtension) - RoomStepsInUse(roomScale);
    case kItemBoxReduction: return RoomStepsInUse(roomScale);
    default: return ItemStock(itemValue, myID);
  }
}

int DrinkPoints(int itemId) {
  switch (itemId) {
    case kItemDrinkEX: return 500;
    case kItemDrink: return 150;
    default: return 0;
  }
}

glm::vec4 ItemFrameColor(int hasValue) {
  // Zero and negative counts both get the dark frame.
  return hasValue > 0 ? glm::vec4(1, 1, 1, 1) : glm::vec4(0, 0, 0, 0.47058824f);
}

}  // namespace nimlet
