// DragFood: one card of the food drawer. It shows a food (picture, name, points for the
// current nimlet, stock) and turns a drag that leaves the drawer downwards into a food
// piece carried by the same finger; a sideways drag scrolls the list instead.
// FoodCardCreater: the drawer list's card callbacks (which food each card shows).
//
// Contract:
// - DragFood sits on a card inside an EndlessList's content; it hands its drag events
//   on to the list (EventSystem::PassToAncestors) so the list scrolls with the finger.
// - Pointer positions are compared in canvas units (y down): "below the drop line"
//   means a larger y than the line's centre.
// - The stock shown is DataManager::foodValue (in memory); a pull-out takes one from
//   it, the meal takes one from the stored list (FoodInfo::AddPoint).
// Main thread only.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "scenes/main/drawer_card.h"

namespace nimlet {

class DragFood : public DrawerCard {
 public:
  // Pointer movement along x (canvas units) after which a drag counts as a scroll.
  static constexpr float kScrollDistance = 100;

  int myFoodID = -1;
  int myFoodPoint = 0;
  bool withinCreateDist = false;
  platform::Ref<platform::ui::Text> uiName, uiValue, uiPoint;
  platform::Ref<platform::ui::Image> uiCardFrame, uiCardColor, uiValueColor, uiImage;

  // Takes the card's parts (uiName, uiImage, ...) from its children by name; a copied
  // card would otherwise still point at its template's.
  void BindParts();
  // Fills the card for list position index (food, points, name, colours, picture).
  void UpdateItem(int index);
  // The stock count and the frame's colour from DataManager::foodValue.
  void RenewFoodValue();
  const std::string& foodName() const { return myFoodName; }
  const std::string& foodNameEn() const { return myFoodName_En; }

  // Creates the food piece under the pointer (screen pixels), carried by the touch
  // handler; nullptr (with an error log) when the food's template is missing.
  platform::GameObject* CreateFood(glm::vec2 screenPointer);

  // Keeps the stock count in step with DataManager::foodValue (a harvest, a gift).
  void LateUpdate() override;

  void OnBeginDrag(platform::ui::PointerEventData& e) override;
  void OnDrag(platform::ui::PointerEventData& e) override;
  void OnEndDrag(platform::ui::PointerEventData& e) override;

 private:
  int Stock() const;

  int shownStock_ = -1;
  std::string myFoodName;
  std::string myFoodName_En;
  glm::vec2 dropLinePos{0}, closeLinePos{0};  // canvas units
  float beginPosY = 0;  // the pointer's x (canvas units) when the drag began
};

// The drawer list's callbacks: the food of each card at setup, then nothing (recycled
// cards keep their food, so the cyclic order stays).
class FoodCardCreater : public platform::Component {
 public:
  void OnPostSetupItems();
  void OnUpdateItem(int itemCount, platform::GameObject& card);
  bool setupDone() const { return setupDone_; }

 private:
  bool setupDone_ = false;
};

}  // namespace nimlet
