// The engine as the headless tests and benchmarks run it: renderer, UI, tweens, physics,
// input and service hooks installed over a fresh engine, and all of it let go again.
// Free of the test framework, so benchmarks include it too.
//
// Contract: call StartHeadlessEngine after the engine is shut down and the data folder
// and store are set; StopHeadlessEngine shuts the engine down and closes the store. Main
// thread only.
#pragma once

#include <cstdint>

#include "platform/audio/audio_default.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace nimlet_test {

// Seeds the random numbers, sizes the screen (1334 x 750) and installs the modules; the
// in-game dialog starts closed.
inline void StartHeadlessEngine(uint64_t seed) {
  platform::Random::Seed(seed);
  platform::Screen::SetSize(1334, 750);
  platform::Input::Reset();
  platform::Renderer::Init(true);
  platform::ui::UiSystem::Install(false);
  platform::Tween::Install();
  platform::Physics::Install();
  platform::InstallServiceHooks();
  platform::MessageDialog::Instance().Reset();
  platform::MessageDialog::Instance().SetMode(platform::DialogMode::InGame);
}

// Shuts the engine down, forgets the scenes, the dialog and the audio service, closes the
// store, drops the log sink and lets the clock run free again.
inline void StopHeadlessEngine() {
  platform::Engine::Shutdown();
  platform::SceneManager::ResetForTests();
  platform::MessageDialog::Instance().Reset();
  platform::SetDefaultAudio(nullptr);
  platform::PrefsStore::Close();
  platform::SetLogSink({});
  platform::WallClock::Reset();
}

}  // namespace nimlet_test
