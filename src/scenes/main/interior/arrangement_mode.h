// ArrangementMode: the main room's arrangement mode and its interior drawer. Entering it
// puts the normal interface aside and stills the nimlets; the drawer (DragRearrangePanel)
// holds the owned goods of the selected tab (itemTabBox: tables, chairs, beds, others,
// wallpaper, floor) as cards; the counter (interiorValueText) shows the pieces placed.
// Reset puts every piece back in storage and the papers back to cardboard.
//
// Contract:
// - One per "Main" scene, on the UIManager's object (BuildArrangementMode); it fills the
//   UIManager's handles of the mode (rearrangePanel, DragRearrangePanel, itemTabBox,
//   itemTab[1..6], contentBox_Interior, dropLine_Interior, dontHaveText) and its flags
//   (isOpenInteriorPanel, currentInteriorPanelNo: 1..6 in the mode, 0 outside).
// - Script operations: `ui RearrangeInterior 1|0`, `ui OpenInteriorPanel 1|0`,
//   `ui ChangeInteriorPanel N`, `ui ResetInterior`. Back key: the drawer, else the mode.
// Main thread only.
#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace platform {
class Transform;
}

namespace nimlet {

class UIManager;

class ArrangementMode : public platform::SingletonComponent<ArrangementMode> {
 public:
  // Drawer and tab bar slide targets (canvas units, y down, under the top edge).
  static constexpr float kTabsOpenY = 232, kTabsClosedY = -90;

  void Start() override;

  void OpenInteriorPanel(bool open);
  void RearrangeInterior(bool open);
  void ChangeInteriorPanel(int no);
  // One card of category for assetName with the owned count value, under contentBox.
  platform::GameObject* InstantiateCard(const std::string& _category, const std::string& _assetName, int _value,
                                        platform::GameObject& _contentBox);
  void ResetInterior();
  // The question before a reset (ResetInteriorPanel, with ResetInteriorPopUp on it).
  void OpenResetConfirm(bool open);
  platform::ObjectHandle ResetInteriorPanel;
  // The back key: the open drawer closes, else the mode ends; false outside the mode.
  bool BackArrangement();

  bool isRearranging() const;

 private:
  void DestroyCards();
  void SetNimletsStill(bool still);
};

// Builds the mode's layer over canvas (inactive until entered) and its component.
ArrangementMode& BuildArrangementMode(platform::Transform& canvas, UIManager& u);

}  // namespace nimlet
