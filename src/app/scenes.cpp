// The scene list of the program.
#include "app/scenes.h"

#include "debug/debug_show_window.h"
#include "debug/text_preview.h"
#include "platform/core/scene_manager.h"
#include "sandbox/sandbox.h"
#include "scenes/farm/farm_scene.h"
#include "scenes/login/login_scene.h"
#include "scenes/main/main_scene.h"
#include "scenes/playroom/playroom_scene.h"
#include "scenes/shop/shop_scene.h"
#include "scenes/title/title_scene.h"

namespace app {

void RegisterScenes() {
  using platform::SceneManager;
  SceneManager::Register(kStartupScene, [] {
    SceneManager::LoadScene("Title");
  });
  // The game's scenes: each scene folder exposes only its Register…Scene().
  nimlet::RegisterTitleScene();
  nimlet::RegisterLoginScene();
  nimlet::RegisterMainScene();
  nimlet::RegisterPlayroomScene();
  nimlet::RegisterShopScene();
  nimlet::RegisterFarmScene();
  // Developer scenes and the engine's example.
  nimlet::RegisterTextPreviewScene();
  nimlet::RegisterDebugShowScene();
  RegisterSandboxScene();
}

}  // namespace app
