// The pocket book's small components: an encyclopedia slot, a certificate row, the page
// swipe and the detail model's turning.
//
// Contract: interface components of the "Main" scene's book; they reach the book through
// PocketBook::InstanceIfAny(). Canvas units. Main thread only.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace nimlet {

class ModelStage;

// Encyclopedia slot myPosNo (1 .. 6) showing kind myNimletNo.
class ZukanInfo : public platform::Component {
 public:
  int myPosNo = 0;
  int myNimletNo = 0;
  platform::Ref<platform::ui::Text> noText, nameText;
  // Tap on the slot: the detail view of its kind.
  void OpenDetail();
};

// Certificate row showing certificate myNo.
class AchievementInfo : public platform::Component {
 public:
  int myNo = 0;
  void ShowVideoAchievementHint();
  void OpenAchevementPanel();
};

// The page swipe: a drag that has moved more than kSwipe horizontally turns once,
// forward for a leftward drag; the next turn needs a new drag.
class FlipPocketBook : public platform::Component, public platform::ui::IBeginDragHandler,
                       public platform::ui::IDragHandler {
 public:
  static constexpr float kSwipe = 100;
  void OnBeginDrag(platform::ui::PointerEventData& e) override;
  void OnDrag(platform::ui::PointerEventData& e) override;

 private:
  float startX_ = 0;
  bool turned_ = false;
};

// On the detail view's model area: the model turns 0.5 degrees a frame on its own, and
// by (press x - pointer x) / 50 degrees a frame while dragged; a release within 10 of
// where the press began closes the detail view.
class RotateZukanNimlet : public platform::Component, public platform::ui::IPointerDownHandler,
                          public platform::ui::IPointerUpHandler {
 public:
  platform::Ref<ModelStage> stage;
  void Update() override;
  void OnPointerDown(platform::ui::PointerEventData& e) override;
  void OnPointerUp(platform::ui::PointerEventData& e) override;

 private:
  bool held_ = false;
  float startX_ = 0;
};

}  // namespace nimlet
