// The fixed rules of the item cards: which item slot each card uses, the count a card
// shows (drinks and bubbles their stock, the room-size cards the growth steps left or
// in use), the points of a drink, the card frame colour and the cards' texts.
//
// Contract: pure functions and tables. Slot numbers index DataManager::itemValue
// (0 .. kItemSlots - 1); numbers outside read as 0 instead of reading out of the array.
// Room scales are the stored "MY_ROOM_SCALE" (0.7 .. 1.5 in steps of 0.1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/localization.h"

namespace nimlet {

// Item slots the cards use.
inline constexpr int kItemDrinkEX = 0;      // super energy drink
inline constexpr int kItemDrink = 1;        // energy drink
inline constexpr int kItemBoxExtension = 4;  // room expansions bought
inline constexpr int kItemBoxReduction = 5;  // counts the expansions in use
inline constexpr int kItemBubble = 6;       // soap bubbles

inline constexpr float kRoomScaleMin = 0.7f, kRoomScaleMax = 1.5f, kRoomScaleStep = 0.1f;
inline constexpr int kRoomSteps = 8;  // 0.7 .. 1.5

// One card of the item drawer: its object name (also the drink template's name under
// "Prefab/Item/"), its slot, its picture and the text id of its name.
struct ItemCardSpec {
  const char* objectName;
  int myID;
  const char* emoji;
  const char* fallbackEmoji;  // when the emoji font lacks the first
  const char* nameId;
};
// The drawer's cards in their order: super drink, drink, expansion, reduction, bubbles.
const std::vector<ItemCardSpec>& ItemCards();

// Growth steps in use at a room scale: (scale - 0.7) / 0.1 truncated, within 0 .. 8.
// The scale is a float stored in tenths; a hair under a tenth still counts as it.
int RoomStepsInUse(float roomScale);
// The count a card of slot myID shows (the room-size cards: expansions left to use and
// steps in use; every other slot its stock).
int ItemCardCount(int myID, const std::vector<int>& itemValue, float roomScale);
// Points of drinking item itemId: 500, 150, none for the others.
int DrinkPoints(int itemId);
// Items a nimlet drinks on contact.
inline bool IsDrink(int itemId) { return itemId == kItemDrinkEX || itemId == kItemDrink; }
// The frame: white above 0, black at 0.47058824 alpha at 0 or below.
glm::vec4 ItemFrameColor(int hasValue);
// The slot's stock, 0 for a slot outside the array.
int ItemStock(const std::vector<int>& itemValue, int slot);

}  // namespace nimlet
