// DrawerCard: what the food and item cards have in common. A card shrinks while pressed
// and springs back on release, hands its drag events on to the scroll view it sits in,
// and drops what it pulls out into the room under the finger.
//
// Contract: derived cards implement the drag handlers and call the Pass* helpers to let
// the view scroll; positions are canvas units (y down) unless named screen. Main thread
// only.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class DrawerCard : public platform::Component,
                   public platform::ui::IPointerDownHandler,
                   public platform::ui::IPointerUpHandler,
                   public platform::ui::IBeginDragHandler,
                   public platform::ui::IDragHandler,
                   public platform::ui::IEndDragHandler {
 public:
  void OnPointerDown(platform::ui::PointerEventData& e) override;
  void OnPointerUp(platform::ui::PointerEventData& e) override;

 protected:
  // Tweens the card's scale to s (z stays 1), stopping any tween on it first.
  void ScaleTo(float s, float seconds, const char* ease = "easeOutExpo");
  // Hand the event on to the card's ancestors (the scroll view).
  void PassBeginDrag(platform::ui::PointerEventData& e);
  void PassDrag(platform::ui::PointerEventData& e);
  void PassEndDrag(platform::ui::PointerEventData& e);

  // The interface's drag flag (UIManager::isDragging), shared by both drawers: set while
  // a card's drag may still pull something out. False, and not kept, without a UIManager.
  static bool IsDragging();
  static void SetDragging(bool dragging);

  // The centre of o on the canvas (its transform's position when it has no rect).
  static glm::vec2 CanvasCentre(platform::GameObject& o);
  // Where a piece pulled out under screenPointer starts, local to the room's box: 3 above
  // the point hit, kept inside the touch area; (0, 3, 0) when nothing is hit.
  static glm::vec3 DropPointUnder(glm::vec2 screenPointer);
  // A random tilt (up to 40 degrees) and turn for a piece that falls into the room.
  static glm::quat RandomTilt();
};

}  // namespace nimlet
