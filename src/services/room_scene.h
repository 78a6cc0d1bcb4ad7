// The frame the room scenes away from home start from ("Room", "Shop", "Farm"): the
// common scene start (BuildSceneCommon), an open cardboard box, the scene's name as a
// title in four languages, its music and a "Btn_Back" button to "Main".
//
// Contract: call from a scene builder registered with platform::SceneManager; the scene
// adds its own content after. Main thread only.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/localization.h"
#include "services/scene_common.h"

namespace nimlet {

struct RoomSceneLook {
  const char* name;      // the scene's name ("Room", "Shop", "Farm")
  TextQuad title;        // Japanese, English, traditional, simplified Chinese
  glm::vec4 floorTint;   // each room's floor tint, so the rooms read apart at a glance
  bool keyLight = true;  // false where the scene's weather brings its own sun
};

SceneCommon BuildRoomScene(const RoomSceneLook& look);

// The music a scene starts with: "BGM_shop" in "Shop", "BGM_sleep" in "Main" while the
// nimlet sleeps, else "BGM_main".
std::string SceneMusicOf(const std::string& sceneName);

}  // namespace nimlet
