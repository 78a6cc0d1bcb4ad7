// Localizing components on scene texts and images: a label or picture authored in
// Japanese carries its three other versions and switches to the stored language when
// its scene starts.
//
// Contract:
// - LocalizeText sits on an object with a platform::ui::Text. At Start, "EN", "TW" and
//   "CN" set the label's text to englishText, tiwaniseText or chineseText, and its font
//   size to the matching size unless that is 0 (keep the authored size). Any other
//   stored language keeps the authored Japanese text and size.
// - LocalizeImage sits on an object with a platform::ui::Image. At Start, "EN", "TW" and
//   "CN" pick englishImage, taiwaneseImage or chineseImage; an assigned picture is shown
//   at its natural size, a missing one (or any other language) keeps the authored
//   picture.
// - Neither keeps reacting afterwards: a language change reloads the scene.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class LocalizeText : public platform::Component {
 public:
  std::string englishText;
  int englishFontSize = 0;
  std::string tiwaniseText;
  int tiwaniseFontSize = 0;
  std::string chineseText;
  int chineseFontSize = 0;

  void Start() override;

  // Sets label to this component's version for lang (the rule above).
  void Apply(platform::ui::Text& label, std::string_view lang) const;
};

class LocalizeImage : public platform::Component {
 public:
  platform::ui::SpritePtr englishImage;
  platform::ui::SpritePtr taiwaneseImage;
  platform::ui::SpritePtr chineseImage;

  void Start() override;

  // Sets image to this component's picture for lang (the rule above).
  void Apply(platform::ui::Image& image, std::string_view lang) const;

 private:
  platform::ui::Image* img = nullptr;
};

}  // namespace nimlet
