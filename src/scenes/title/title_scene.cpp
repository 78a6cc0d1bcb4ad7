// The "Title" scene's builder.
#include "scenes/title/title_scene.h"

#include "platform/core/scene_manager.h"
#include "scenes/title/title_script.h"
#include "services/scene_common.h"

namespace nimlet {

// Registers a builder that makes the common objects first, because the title's own objects hang on
// their canvas.
void RegisterTitleScene() {
  platform::SceneManager::Register("Title", [] {
    SceneCommon common = BuildSceneCommon("Title");
    // Without a canvas the title's script and buttons are not built.
    if (common.canvas) BuildTitleScene(*common.canvas);
  });
}

}  // namespace nimlet
