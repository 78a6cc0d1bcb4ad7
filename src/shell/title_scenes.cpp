// The builders of "Title" and "Login".
#include "shell/title_scenes.h"

#include "platform/core/scene_manager.h"
#include "shell/login_script.h"
#include "shell/scene_common.h"
#include "shell/title_script.h"

namespace nimlet {

// Registers two scene builders that make the common objects first and then fill the canvas these
// provide; without a canvas, the scene's own content is not built.
void RegisterTitleScenes() {
  platform::SceneManager::Register("Title", [] {
    SceneCommon common = BuildSceneCommon("Title");
    if (common.canvas) BuildTitleScene(*common.canvas);
  });
  platform::SceneManager::Register("Login", [] {
    SceneCommon common = BuildSceneCommon("Login");
    if (common.canvas) BuildLoginScene(*common.canvas);
  });
}

}  // namespace nimlet
