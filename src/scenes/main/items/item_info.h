// ItemInfo: a drink lying in (or carried into) the main room. It floats while the
// finger carries it and falls once let go; the nimlet drinks it on contact (AddPoint).
//
// Contract:
// - Added by DragItem::CreateItem to the root of a drink object (tag "Item", child of
//   MainScript::InteriorBox) that has a Rigidbody and colliders.
// - AddPoint drinks it once: the object goes, the stored stock of itemId drops by one
//   ("ARRAY_ITEM_VALUE") and DrinkPoints(itemId) white hearts rise from where it was.
// Main thread only.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "scenes/main/carried_piece.h"

namespace platform {
class Rigidbody;
}

namespace nimlet {

class ItemInfo : public platform::Component {
 public:
  int itemId = 0;

  void Awake() override;
  void Update() override;
  // Drinks it (once; a second call does nothing).
  void AddPoint();
  bool isTouched() const { return isTouched_; }

 private:
  platform::Ref<platform::Rigidbody> rb;
  bool isTouched_ = false;
  CarriedPiece carry_;
};

}  // namespace nimlet
