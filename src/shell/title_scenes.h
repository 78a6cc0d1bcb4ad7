// The "Title" and "Login" scenes' registration.
#pragma once

namespace nimlet {

// Registers the builders of "Title" and "Login" with the scene manager. Each starts
// with BuildSceneCommon.
void RegisterTitleScenes();

}  // namespace nimlet
