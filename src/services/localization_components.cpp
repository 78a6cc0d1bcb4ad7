// LocalizeText and LocalizeImage.
#include "services/localization_components.h"

#include "core/localization.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace nimlet {

// Swaps a label's text or an image's sprite for the current language when the scene starts. Each
// Start finds the component on its own object, logs a warning and stops if there is none, and
// otherwise passes it with CurrentLanguage to Apply. A code other than "EN", "TW" or "CN" leaves
// the authored content alone.
void LocalizeText::Apply(platform::ui::Text& label, std::string_view lang) const {
  const std::string* text = nullptr;
  int size = 0;
  if (lang == "EN") {
    text = &englishText;
    size = englishFontSize;
  } else if (lang == "TW") {
    text = &tiwaniseText;
    size = tiwaniseFontSize;
  } else if (lang == "CN") {
    text = &chineseText;
    size = chineseFontSize;
  } else {
    return;  // the authored Japanese label
  }
  label.text = *text;
  // A size of 0 means the language sets none, so the label keeps its authored font size.
  if (size != 0) label.fontSize = static_cast<float>(size);
}

void LocalizeText::Start() {
  platform::ui::Text* label = gameObject().GetComponent<platform::ui::Text>();
  if (!label) {
    platform::LogWarning("LocalizeText on " + gameObject().name() + " has no text to localize");
    return;
  }
  Apply(*label, CurrentLanguage());
}

void LocalizeImage::Apply(platform::ui::Image& image, std::string_view lang) const {
  const platform::ui::SpritePtr* picture = nullptr;
  if (lang == "EN") picture = &englishImage;
  else if (lang == "TW") picture = &taiwaneseImage;
  else if (lang == "CN") picture = &chineseImage;
  if (!picture || !*picture) return;  // keep the authored Japanese picture
  image.sprite = *picture;
  // Translated pictures can differ in size, so the image is resized to the new sprite; it has to
  // follow the assignment.
  image.SetNativeSize();
}

void LocalizeImage::Start() {
  img = gameObject().GetComponent<platform::ui::Image>();
  if (!img) {
    platform::LogWarning("LocalizeImage on " + gameObject().name() + " has no image to localize");
    return;
  }
  Apply(*img, CurrentLanguage());
}

}  // namespace nimlet
