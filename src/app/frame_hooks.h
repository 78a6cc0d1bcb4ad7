// Attaches the program's per-frame work to the engine's stages, in one place.
#pragma once

namespace app {

class ScriptRunner;

// script may be null (no --script).
void InstallFrameHooks(ScriptRunner* script);

}  // namespace app
