// DropItemInfo: what a collectable drop item of the play room gives ("coin", "10coin"
// or "food", and the food number for "food"). A plain record the play room reads.
//
// Contract: on the root of an object tagged "DropItem"; prefab type "DropItemInfo"
// (fields "itemName", "id") once RegisterItemComponents() (rotate_item.h) ran.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace nimlet {

class DropItemInfo : public platform::Component {
 public:
  std::string itemName;
  int id = 0;
};

}  // namespace nimlet
