// DragInterior: one furniture card of the interior drawer. It shows a turning 3D picture
// of the piece and "free/owned", and turns a drag that leaves the drawer downwards into
// the piece itself, created under the finger and carried on by the same gesture; a
// sideways drag scrolls the drawer instead. A card with no free piece, or a room with
// no free slot, refuses with a bounce (a full room also shakes the counter).
//
// Contract: the drawer sets myCategory, myAssetName and purchasedValue before the first
// frame; the card object is named after the asset. Pointer positions are canvas units
// (y down): below the drop line is a larger y. Main thread only.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "scenes/main/drawer_card.h"

namespace nimlet {

class DragInterior : public DrawerCard {
 public:
  static constexpr float kScrollDistance = 100;

  int myID = 0;
  platform::ObjectHandle myItem3D;  // the element showing the preview
  std::string myCategory, myAssetName, myName_Ja;
  int purchasedValue = 0;
  int setValue = 0;  // placed pieces of the asset, refreshed every frame
  bool withinCreateDist = false;

  void Start() override;
  void LateUpdate() override;
  void OnBeginDrag(platform::ui::PointerEventData& e) override;
  void OnDrag(platform::ui::PointerEventData& e) override;
  void OnEndDrag(platform::ui::PointerEventData& e) override;

  // Creates the piece in slot k under the pointer (screen pixels) and hands it to the
  // running gesture; null (with an error log) when its prefab is missing.
  platform::GameObject* DragLoadResource(int k, glm::vec2 screenPointer);

 private:
  void ShowValue();

  glm::vec2 dropLinePos{0};
  float beginPosY = 0;  // the pointer's x when the drag began (canvas units)
  int shownSet_ = -1;
};

}  // namespace nimlet
