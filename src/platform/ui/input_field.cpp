// InputField: focus by click, typed text and IME composition from Input, a blinking
// caret, and the end of the edit on return, escape or a press elsewhere.
#include <cmath>

#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/detail/utf8.h"
#include "platform/ui/ui.h"

namespace platform::ui {

// Runs a single-line text edit from focus to finish. ActivateInputField() saves the starting text
// and selects the object; Update() then applies typed characters and keys each frame, and
// LateUpdate() copies the result to the visible Text. Every way out goes through
// DeactivateInputField(), which reports the final text. Accepts() filters both typed text and
// SetText(), and text_ holds committed text only, never the composition or caret.
bool InputField::Accepts(char32_t c, bool atStart) const {
  if (c < 0x20 || c == 0x7F) return false;
  switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && atStart);
    case ContentType::Alphanumeric:
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  return false;
}

void InputField::SetText(std::string value) {
  std::vector<char32_t> cps;
  for (char32_t c : detail::DecodeUtf8(value)) {
    // The limit counts code points, not bytes, and zero or less means no limit.
    if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
    // Rejected characters are dropped one by one, so "4-2" in an integer field becomes "42" while
    // "-42" is kept.
    if (Accepts(c, cps.empty())) cps.push_back(c);
  }
  std::string cleaned = detail::EncodeUtf8(cps);
  if (cleaned == text_) return;
  text_ = cleaned;
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  // Returning when already focused keeps a second click from replacing original_ in mid-edit,
  // which would change what escape restores.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
  EventSystem::SetSelectedObject(&gameObject());
  glm::vec4 rect(0);
  if (auto* rt = gameObject().GetComponent<RectTransform>()) {
    auto c = rt->GetWorldCorners();
    // Corners 0 and 2 are opposite ends of the rect, enough for a position and a size.
    glm::vec2 tl = Screen::CanvasToScreen(c[0]), br = Screen::CanvasToScreen(c[2]);
    rect = glm::vec4(tl, br - tl);
  }
  Input::SetTextInputActive(true, rect);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the events below, so a listener that calls back in returns at once.
  focused_ = false;
  Input::SetTextInputActive(false);
  // Selection is cleared only if still held here; when focus moved to another object, that
  // selection must stay.
  if (EventSystem::selectedObject() == &gameObject()) EventSystem::SetSelectedObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  // Focus lost to another object ends the edit before this frame's input is read.
  if (EventSystem::selectedObject() != &gameObject()) {
    DeactivateInputField();
    return;
  }
  bool changed = false;
  std::vector<char32_t> cps = detail::DecodeUtf8(text_);
  for (char32_t c : detail::DecodeUtf8(Input::textTyped())) {
    if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
    if (!Accepts(c, cps.empty())) continue;
    cps.push_back(c);
    changed = true;
  }
  // During a composition, backspace, escape and return belong to the IME, so the three checks
  // require it to be empty.
  if (Input::GetKeyDown("backspace") && !cps.empty() && Input::composition().empty()) {
    cps.pop_back();
    changed = true;
  }
  if (changed) {
    text_ = detail::EncodeUtf8(cps);
    onValueChanged.Invoke(text_);
  }
  if (Input::GetKeyDown("escape") && Input::composition().empty()) {
    // Listeners hear of the restored text first, then onEndEdit reports that same text.
    if (text_ != original_) {
      text_ = original_;
      onValueChanged.Invoke(text_);
    }
    DeactivateInputField();
  } else if (Input::GetKeyDown("return") && Input::composition().empty()) {
    DeactivateInputField();
  }
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  std::string shown = text_;
  if (focused_) {
    // The composition is shown but not stored until it arrives as typed text.
    shown += Input::composition();
    // The caret blinks twice a second, in real time so a paused game still shows it.
    if (std::fmod(Time::unscaledTime(), 1.0) < 0.5) shown += "|";
  }
  if (Text* t = textComponent.Get()) {
    t->richText = false;  // typed '<' is text, never a tag
    if (t->text != shown) t->text = shown;
  }
  if (Text* p = placeholder.Get()) {
    // Tests text_ rather than shown, and hides the placeholder on focus even while the field is
    // empty.
    bool show = text_.empty() && !focused_;
    if (p->enabled() != show) p->SetEnabled(show);
  }
}

}  // namespace platform::ui
