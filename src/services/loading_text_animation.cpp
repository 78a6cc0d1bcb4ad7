// The dots of the loading label.
#include "services/loading_text_animation.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace nimlet {

// Cycles the loading label through growing prefixes of its text. Awake registers Step under a
// name, OnEnable shows the first prefix at once and starts the repeat, and OnDisable cancels it by
// the same name.
void LoadingTextAnimation::Awake() { RegisterMethod("LoadingText", [this] { Step(); }); }

void LoadingTextAnimation::OnEnable() {
  textLength = 6;
  Step();
  InvokeRepeating("LoadingText", 0.5, 0.5);
}

void LoadingTextAnimation::OnDisable() { CancelInvoke("LoadingText"); }

void LoadingTextAnimation::Step() {
  const std::string shown = loading.substr(0, static_cast<size_t>(textLength) + 1);
  if (auto* text = gameObject().GetComponent<platform::ui::Text>()) text->text = shown;
  ++textLength;
  // With the 10 characters of "Loading...", textLength runs 6, 7, 8, 9; at 10 the next prefix
  // would need 11, so it returns to 6.
  if (textLength + 1 > static_cast<int>(loading.size())) textLength = 6;
}

}  // namespace nimlet
