// The scene list of the program.
#include "app/scenes.h"

#include "debug/debug_show_window.h"
#include "debug/text_preview.h"
#include "platform/core/scene_manager.h"
#include "sandbox/sandbox.h"
#include "shell/shell_scenes.h"
#include "shell/title_scenes.h"

namespace app {

// The start-up lambda names "Title" before RegisterTitleScenes has run, which works because the
// name is looked up when that scene loads. Registration has to come before a script is loaded,
// since its scene commands are checked against this list.
void RegisterScenes() {
  using platform::SceneManager;
  SceneManager::Register(kStartupScene, [] {
    SceneManager::LoadScene("Title");
  });
  nimlet::RegisterShellScenes();
  nimlet::RegisterTitleScenes();
  nimlet::RegisterTextPreviewScene();
  nimlet::RegisterDebugShowScene();
  RegisterSandboxScene();
}

}  // namespace app
