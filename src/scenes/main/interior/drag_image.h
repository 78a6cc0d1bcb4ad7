// DragImage: one wallpaper or floor card of the interior drawer. It shows the paper and
// puts it on the room's walls or floor when a drag leaves the drawer downwards; the
// choice is saved ("WALL_TEXTURE" or "FLOOR_TEXTURE") even when the texture is missing.
// A sideways drag scrolls the drawer instead. Papers have no count: one owned paper
// can be applied any number of times.
//
// Contract: the drawer sets myCategory ("wall" or "floor") and myAssetName before the
// first frame; rawImage is the card's picture. Canvas units (y down). Main thread only.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "scenes/main/drawer_card.h"

namespace nimlet {

class DragImage : public DrawerCard {
 public:
  static constexpr float kScrollDistance = 100;

  std::string myCategory, myAssetName;
  platform::Ref<platform::ui::RawImage> rawImage;
  bool withinCreateDist = false;

  void Start() override;
  void OnBeginDrag(platform::ui::PointerEventData& e) override;
  void OnDrag(platform::ui::PointerEventData& e) override;
  void OnEndDrag(platform::ui::PointerEventData& e) override;

  // Puts the paper on the room and saves the choice.
  void Apply();

 private:
  glm::vec2 dropLinePos{0};
  float beginPosY = 0;
};

}  // namespace nimlet
