// The program's own hooks of the Input stage. They are added before the engine
// modules' hooks, so within a stage they run first:
//   script    injects this frame's scripted input next to the device's events
//   services  hands finished downloads, advertisement and store events to the game
// then, added by the modules (app.cpp installs them in this order):
//   input     Input::BeginFrame applies all injected events, gestures read them
//   ui        layout and pointer events, on this frame's input
// Physics attaches to FixedStep, tweens to Tweens, the renderer and UI to Render.
#include "app/frame_hooks.h"

#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/services/device.h"

namespace app {

void InstallFrameHooks(ScriptRunner* script) {
  using platform::Engine;
  using platform::FrameStage;
  if (script) Engine::AddHook(FrameStage::Input, "script", [script](float) { script->Step(platform::Time::unscaledTime()); });
  Engine::AddHook(FrameStage::Input, "services", [](float) { platform::PollServices(platform::Time::unscaledDeltaTime()); });
}

}  // namespace app
