// Slots, rows, the page swipe and the detail model's turning.
#include "scenes/main/pocket_book/book_widgets.h"

#include <cmath>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "scenes/main/pocket_book/model_stage.h"
#include "scenes/main/pocket_book/pocket_book.h"

namespace nimlet {

void ZukanInfo::OpenDetail() {
  PocketBook* book = PocketBook::InstanceIfAny();
  if (!book) return;
  // Filled before it is shown; opening then refreshes the hint button, which is skipped while the
  // detail box is inactive.
  book->UpdateZukanDetail(myNimletNo);
  book->OpenZukanDetail(true);
}

void AchievementInfo::ShowVideoAchievementHint() {
  if (PocketBook* book = PocketBook::InstanceIfAny()) book->ShowVideoAchievementHint(myNo);
}

void AchievementInfo::OpenAchevementPanel() {
  if (PocketBook* book = PocketBook::InstanceIfAny()) book->OpenAchevementPanel(myNo);
}

void FlipPocketBook::OnBeginDrag(platform::ui::PointerEventData& e) {
  // The press position is taken, so the distance moved before the drag was recognised counts
  // towards kSwipe too.
  startX_ = e.pressPosition.x;
  turned_ = false;
}

void FlipPocketBook::OnDrag(platform::ui::PointerEventData& e) {
  if (turned_) return;
  // Both ends are converted to canvas units, so kSwipe does not depend on the screen's pixel size.
  const float moved = platform::Screen::ScreenToCanvas(e.position).x - platform::Screen::ScreenToCanvas({startX_, 0}).x;
  if (std::abs(moved) <= kSwipe) return;
  // Set before the book is asked, so a turn the book refuses still uses up this drag.
  turned_ = true;
  if (PocketBook* book = PocketBook::InstanceIfAny()) book->FlipPage(moved < 0);
}

void RotateZukanNimlet::Update() {
  ModelStage* s = stage.Get();
  if (!s) return;
  if (!held_ || !platform::Input::pointerHeld()) {
    // Also drops a hold whose release never reached OnPointerUp, so the model goes back to turning
    // by itself.
    held_ = held_ && platform::Input::pointerHeld();
    s->yaw += 0.5f;
    return;
  }
  const float x = platform::Screen::ScreenToCanvas(platform::Input::pointerPosition()).x;
  // Pressed at 300 and held at 200, the model gains 2 degrees a frame, even while the pointer
  // rests there.
  s->yaw += (startX_ - x) / 50;
}

void RotateZukanNimlet::OnPointerDown(platform::ui::PointerEventData& e) {
  held_ = true;
  startX_ = platform::Screen::ScreenToCanvas(e.position).x;
}

void RotateZukanNimlet::OnPointerUp(platform::ui::PointerEventData& e) {
  held_ = false;
  if (std::abs(platform::Screen::ScreenToCanvas(e.position).x - startX_) <= 10)
    if (PocketBook* book = PocketBook::InstanceIfAny()) book->OpenZukanDetail(false);
}

}  // namespace nimlet
