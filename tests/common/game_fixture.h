// Shared fixture of the game's scene tests: a fresh headless engine (renderer, UI,
// tweens, physics, input), an empty store file and a fixed clock per test (2026-03-14
// 10:00 local, UTC+9), a headless audio service, the in-game dialog, the game's scenes
// registered, and helpers to load scenes, run frames, tap interface elements by name
// and press keys. Tests that use it link test_game_scenes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/headless_engine.h"
#include "common/test_save_dir.h"
#include "core/data_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/script_commands.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/farm/farm_scene.h"
#include "scenes/login/login_scene.h"
#include "scenes/main/main_scene.h"
#include "services/interior_info.h"
#include "scenes/playroom/playroom_scene.h"
#include "scenes/shop/shop_scene.h"
#include "scenes/title/title_scene.h"

namespace shelltest {

class ShellTest : public ::testing::Test {
 protected:
  // 2026-03-14 01:00 UTC = 10:00 local.
  static inline const int64_t kStart = platform::WallClock::FromCivil(2026, 3, 14, 1, 0, 0);
  static constexpr int kOffsetMinutes = 540;

  // One headless audio service for the whole test program: synthesizing the effects
  // takes a moment, and its state is reset per test. Its clock is the engine's, so
  // one-shots end with the frames that run; each test starts it 1000 s later, so the
  // effects of the test before have all ended.
  static platform::Audio& SharedAudio() {
    static platform::Audio* audio = [] {
      auto* a = new platform::Audio();
      platform::AudioConfig config;
      config.headless = true;
      config.clock = [] { return clockBase + platform::Time::unscaledTime(); };
      a->Init(config);
      return a;
    }();
    return *audio;
  }

  static inline double clockBase = 0;

  void SetUp() override {
    clockBase += 1000;
    platform::Engine::Shutdown();
    platform::SceneManager::ResetForTests();
    dir_ = nimlet_test::OpenTestSaveDir("nimlet-shell");
    platform::WallClock::Set(kStart, kOffsetMinutes);
    platform::SetDeviceLanguageOverride(platform::DeviceLanguage::Japanese);
    nimlet_test::StartHeadlessEngine(7);
    platform::RegisterServiceScriptCommands();
    platform::Audio& audio = SharedAudio();
    audio.StopMusic();
    audio.StopHeldEffect();
    audio.SetMusicVolume(1);
    audio.SetEffectVolume(1);
    platform::SetDefaultAudio(&audio);
    platform::SetLogSink([this](platform::LogLevel, const std::string& line) { logs.push_back(line); });
    nimlet::RegisterTitleScene();
    nimlet::RegisterLoginScene();
    nimlet::RegisterMainScene();
    nimlet::RegisterInteriorInfo();
    nimlet::RegisterPlayroomScene();
    nimlet::RegisterShopScene();
    nimlet::RegisterFarmScene();
  }

  void TearDown() override {
    nimlet_test::StopHeadlessEngine();
    platform::SetDeviceLanguageOverride(std::nullopt);
    platform::Time::SetTimeScale(1);
    platform::Input::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // ---- running ----
  static void Frames(int n = 1, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) platform::Engine::RunFrame(dt);
  }
  static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Loads a scene at once and lets it start (and its cover clear).
  static void Load(const std::string& scene, int frames = 60) {
    platform::SceneManager::LoadSceneNow(scene);
    Frames(frames);
  }
  static const std::string& Active() { return platform::SceneManager::ActiveSceneName(); }

  // ---- input ----
  // Taps the centre of the active interface element of that name; false when none.
  static bool Tap(const std::string& name) {
    platform::ui::UiSystem::UpdateLayout();
    std::optional<glm::vec2> at = platform::FindObjectCanvasPoint(name);
    if (!at) return false;
    const glm::vec2 px = platform::Screen::CanvasToScreen(*at);
    platform::Input::InjectPointerDown(0, px);
    Frames();
    platform::Input::InjectPointerUp(0, px);
    Frames();
    return true;
  }
  // A key pressed for one frame and released ("escape", "left").
  static void PressKey(const std::string& key) {
    platform::Input::InjectKey(key, true);
    Frames();
    platform::Input::InjectKey(key, false);
    Frames();
  }
  // Runs a script command as a script line would ("answer", {"yes"}).
  static bool Command(const std::string& name, const std::vector<std::string>& args) {
    const platform::ScriptCommandHandler* handler = platform::FindScriptCommand(name);
    return handler && !(*handler)(args).error;
  }

  // ---- state ----
  static platform::Audio& audio() { return SharedAudio(); }
  static void SetInt(const char* key, int value) { platform::PrefsStore::SetInt(key, value); }
  static platform::GameObject* Find(const std::string& name) { return platform::GameObject::Find(name); }

  int CountLogs(const std::string& part) const {
    int n = 0;
    for (const std::string& l : logs) n += l.find(part) != std::string::npos;
    return n;
  }

  std::filesystem::path dir_;
  std::vector<std::string> logs;
};

}  // namespace shelltest
