// The title scene: the music, the colour cover fade, the logo's bouncing entrance, the
// day-stamp request, the banner, the language panel and the start button.
//
// Contract:
// - TitleScript is the scene's SingletonComponent; BuildTitleScene makes the scene's
//   objects ("Btn_Start", "Btn_Language", "languagePanel", "logo", "ColorCover", and
//   "TitleNewsBanner", the news banner of the content server).
// - TransitNextScean: "Room" for a new player (tutorial stage 0 or less), else "Main"
//   (which SystemManager turns into "Login" when the bonus is due after the tutorial).
// Main thread only.
#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class TitleScript : public platform::SingletonComponent<TitleScript> {
 public:
  platform::ObjectHandle logo;
  platform::Ref<platform::ui::Image> ColorCover;
  platform::ObjectHandle languagePanel;

  void Start() override;

  // The start button.
  void TransitNextScean();
  void OpenLanguagePanel(bool isOpen);

  // The scene the start button leads to for a tutorial stage.
  static std::string NextSceneFor(int tutorialStage);
};

void BuildTitleScene(platform::GameObject& canvas);

}  // namespace nimlet
