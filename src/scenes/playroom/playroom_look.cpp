// The play room's four-language label.
#include "scenes/playroom/playroom_look.h"

#include "services/localization_components.h"

namespace nimlet::playroom_look {

// The text component starts in Japanese, and LocalizeText receives the English, Taiwanese and
// Chinese strings of the same TextQuad, so the four versions travel together and later changes of
// language belong to that component.
platform::ui::Text& Say(platform::GameObject& o, const TextQuad& t, float size, glm::vec4 color,
                        platform::ui::TextAnchor align) {
  platform::ui::Text& text = AddFitLabel(o, size, color, align, 16);
  text.text = t.ja;
  auto& l = o.AddComponent<LocalizeText>();
  l.englishText = t.en;
  l.tiwaniseText = t.tw;
  l.chineseText = t.cn;
  return text;
}

}  // namespace nimlet::playroom_look
