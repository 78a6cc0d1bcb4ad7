// Selectable tints, Button, Toggle and Slider.
#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace platform::ui {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
  // The element's own flag comes first, then the canvas groups from its own rectangle upwards; one
  // enabled group that is not interactable is enough to block it.
  if (!interactable) return false;
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  for (; rt; rt = rt->parentRect()) {
    if (CanvasGroup* group = rt->parts().group; group && group->enabled()) {
      if (!group->interactable) return false;
      // Tested after the group's own flag, so a group that ignores its parents can still block
      // what is inside it.
      if (group->ignoreParentGroups) break;
    }
  }
  return true;
}

Graphic* Selectable::ResolvedTarget() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

// Not tied to IsInteractable, so an element switched off during a press does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
  pressed_ = false;
  // Takes the tint off the graphic. With tintKnown_ cleared, the next LateUpdate sets its colour
  // at once instead of fading from the old one.
  if (Graphic* g = ResolvedTarget()) g->SetTint(glm::vec4(1));
  tintKnown_ = false;
}

void Selectable::LateUpdate() {
  glm::vec4 target = colors.normalColor;
  if (!IsInteractable())
    target = colors.disabledColor;
  else if (pressed_ && EventSystem::IsPointerOver(gameObject()))
    target = colors.pressedColor;
  // The multiplier can push a channel past 1, as 0.8 * 2 does, hence the clamp after it.
  target *= colors.colorMultiplier;
  target = glm::clamp(target, glm::vec4(0), glm::vec4(1));
  if (!tintKnown_ || colors.fadeDuration <= 0) {
    currentTint_ = target;
    tintKnown_ = true;
  } else {
    // Each frame covers a share of what remains, so the fade slows towards its end: at 0.02 s a
    // frame and a duration of 0.1, a fifth each time, with about a third left after 0.1 s.
    float t = std::clamp(Time::unscaledDeltaTime() / colors.fadeDuration, 0.0f, 1.0f);
    currentTint_ += (target - currentTint_) * t;
  }
  if (Graphic* g = ResolvedTarget()) g->SetTint(currentTint_);
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

// A press from code obeys the same conditions as a click, so a disabled button does nothing.
void Button::Press() {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before the event, so listeners that read the toggle see the new state.
  isOn_ = on;
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  // The mark follows the state here, which also covers SetIsOnWithoutNotify.
  if (Graphic* g = graphic.Get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

// ---- Slider ----

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 down to 0, the value 2
  // gives -8 / -10 = 0.8.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { Set(minValue + (maxValue - minValue) * n, true); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // std::clamp needs its limits in order, and minValue may be the larger one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through the clamp unchanged; infinities also go to the lower limit.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // The visuals are still brought up to date, as the range or direction may have changed, but
  // listeners are not called.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // Read before the anchors change and written back after, so the offset from the anchors stays
    // the same while the anchors carry the value.
    glm::vec2 keep = fill->anchoredPosition();
    switch (direction) {
      case SliderDirection::LeftToRight: fill->anchorMin = {0, 0}, fill->anchorMax = {n, 1}; break;
      case SliderDirection::RightToLeft: fill->anchorMin = {1 - n, 0}, fill->anchorMax = {1, 1}; break;
      // With y down, the bottom is at 1: a value of 0.25 fills from 0.75 to 1.
      case SliderDirection::BottomToTop: fill->anchorMin = {0, 1 - n}, fill->anchorMax = {1, 1}; break;
      case SliderDirection::TopToBottom: fill->anchorMin = {0, 0}, fill->anchorMax = {1, n}; break;
    }
    fill->SetAnchoredPosition(keep);
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 keep = handle->anchoredPosition();
    switch (direction) {
      case SliderDirection::LeftToRight: handle->anchorMin = {n, 0}, handle->anchorMax = {n, 1}; break;
      case SliderDirection::RightToLeft: handle->anchorMin = {1 - n, 0}, handle->anchorMax = {1 - n, 1}; break;
      case SliderDirection::BottomToTop: handle->anchorMin = {0, 1 - n}, handle->anchorMax = {1, 1 - n}; break;
      case SliderDirection::TopToBottom: handle->anchorMin = {0, n}, handle->anchorMax = {1, n}; break;
    }
    handle->SetAnchoredPosition(keep);
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // The area the handle slides in (its parent), else the fill's, else the slider.
  RectTransform* area = nullptr;
  for (RectTransform* child : {handleRect.Get(), fillRect.Get()})
    if (child && child->transform().parent())
      if ((area = child->transform().parent()->gameObject().GetComponent<RectTransform>())) break;
  if (!area) area = gameObject().GetComponent<RectTransform>();
  if (!area) return;
  UiRect r = area->rect();
  glm::vec2 local = area->CanvasToLocal(e.canvasPosition());
  // Share of the area's width from its left edge. In an area 200 wide, a pointer 50 in gives 0.25,
  // or 0.75 for RightToLeft, which is 7.5 on a range of 0 to 10 and 8 with wholeNumbers.
  float tx = r.width > 0 ? (local.x - r.x) / r.width : 0;
  float ty = r.height > 0 ? (local.y - r.y) / r.height : 0;
  float n = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: n = tx; break;
    case SliderDirection::RightToLeft: n = 1 - tx; break;
    case SliderDirection::BottomToTop: n = 1 - ty; break;
    case SliderDirection::TopToBottom: n = ty; break;
  }
  // A pointer dragged beyond the area holds the slider at its end.
  SetNormalizedValue(std::clamp(n, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The value jumps to the pressed point without waiting for a drag.
  if (IsInteractable()) SetFromPointer(e);
}

// The handle follows the pointer from its first movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated each frame so that changes made directly to the range, direction or rectangles show
  // without a call to Set.
  UpdateVisuals();
}

}  // namespace platform::ui
