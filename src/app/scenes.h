// Registers every scene the program can start in or move to.
#pragma once

namespace app {

// The first scene of a normal start: it moves on to "Title" at once.
inline constexpr const char* kStartupScene = "Startup";

void RegisterScenes();

}  // namespace app
