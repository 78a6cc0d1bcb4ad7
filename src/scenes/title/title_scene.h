// The "Title" scene's registration: its builder is the scene's one public entry.
#pragma once

namespace nimlet {

void RegisterTitleScene();

}  // namespace nimlet
