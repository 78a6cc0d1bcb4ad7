// Start-up, the frame loop and the end of a run.
//
// Start-up order: command line and data dir, the display; then on one thread the game
// data check, the clock, the store and its presets, the engine modules, the scenes and
// the first scene, while this one opens the window and compiles the renderer's programs
// (headless: all in turn); then the renderer, the script. Anything that fails here says
// so in one line, the game's own refusal first; only a bad command line, scene or
// script exits with 2.
#include "app/app.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/frame_hooks.h"
#include "app/options.h"
#include "app/prefs_io.h"
#include "app/scenes.h"
#include "app/script_runner.h"
#include "core/data_check.h"
#include "core/data_manager.h"
#include "core/master_data.h"
#include "debug/debug_manager.h"
#include "debug/debug_options.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "online/web_view_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "platform/backends/common/data_dir.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/sdl_gl/sdl_gl_backend.h"
#include "platform/core/app_events.h"
#include "platform/core/engine.h"
#include "platform/core/launch_settings.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/devtools/devtools.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/browser.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/http_client.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "services/interior_info.h"
#include "services/rotate_item.h"
#include "story/story_rules.h"

namespace app {
namespace {

int Fail(const std::string& line, int status) {
  std::fprintf(stderr, "nimlet: %s\n", line.c_str());
  return status;
}

// A save that can not be written ends the run: playing on would change what can not be
// kept. Said once, as a dialog at a window and as one error line in any case.
int FailWrite() {
  const std::string line = "the game can not be saved (" + platform::PrefsStore::WriteFailure() +
                           "); it stops here so nothing more is lost. Free some disk space or check the "
                           "permissions of the data folder, then start again.";
  // The box does not wrap: short lines, the folder on a line of its own.
  platform::MessageDialog::Instance().ShowFatalNotice(
      "Nimlet", "The game can not be saved.\nIt stops here so that nothing more is lost.\n\n"
                "Free some disk space, or check the permissions of the folder\n" +
                    platform::DataDir().string() + "\nthen start the game again.");
  return Fail(line, 1);
}

// The game refuses the tables the data checker would reject (the same rules, less the
// font coverage): a table short of rows or holding a bad id would otherwise show as a
// wrong food or a fault deep in play. Every problem is logged; the first ends the run.
bool CheckGameData(std::string& why) {
  const std::filesystem::path dir = platform::AssetPath("data");
  std::vector<std::string> problems = datacheck::CheckDataFolder(dir, datacheck::CheckOptions{});
  std::string storyText;
  if (nimlet::ReadTextFile(dir / nimlet::kStoryDataFile, &storyText)) {
    std::vector<std::string> parseProblems;
    nimlet::StoryData story = nimlet::ParseStoryData(storyText, nimlet::kStoryDataFile, &parseProblems);
    for (const std::string& p : datacheck::CheckStoryFlow(story))
      problems.push_back(std::string(nimlet::kStoryDataFile) + ": " + p);
  }
  if (problems.empty()) return true;
  for (const std::string& p : problems) platform::LogError("game data: " + p);
  why = "the game data in '" + dir.string() + "' is broken: " + problems.front() +
        (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more above)" : "");
  return false;
}

bool PrepareDataDir(const Options& o, std::string& why) {
  std::filesystem::path dir = o.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(o.dataDir);
  if (dir.empty()) {
    why = "no folder for saved games; pass --data-dir DIR";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir)) {
    why = "--data-dir: can not create '" + dir.string() + "'";
    return false;
  }
  platform::SetDataDir(dir);
  return true;
}

// How start-up ended when it can not go on: the one line to say and the exit status;
// a save that can not be written says so through FailWrite, on the main thread.
struct StartFailure {
  std::string line;
  int status = 1;
  bool writeFailed = false;
};

// Everything before the first scene that needs no window: the game data's check, the
// saved game and its presets, the engine modules, the managers and the scenes. On
// failure it leaves things as the run's early exits always did.
bool PrepareGame(const Options& o, platform::Audio& audio, ScriptRunner* script, StartFailure& failure) {
  if (!CheckGameData(failure.line)) return false;
  if (!o.now.empty()) {
    auto now = platform::WallClock::ParseIso8601(o.now);
    platform::WallClock::Set(now->utcTicks, now->offsetMinutes);
  }
  if (o.seed) platform::Random::Seed(*o.seed);

  // The saved game first: presets are written before anything reads them.
  if (!platform::PrefsStore::Open((platform::DataDir() / "prefs.sqlite").string())) {
    failure.line = "the saved game in '" + platform::DataDir().string() + "' can not be opened";
    return false;
  }
  // --lang is the player's language setting, as if chosen in the game.
  if (!o.lang.empty()) platform::PrefsStore::SetString(nimlet::DataManager::SETTING_LANGUAGE, o.lang);
  for (const PresetPref& pref : o.prefs) WritePresetPref(pref);
  if (platform::PrefsStore::WriteFailed()) {
    platform::PrefsStore::Close();
    failure.writeFailed = true;
    return false;
  }

  platform::AudioConfig audioConfig;
  audioConfig.headless = o.headless;
  // The device opens once the first frame is on the screen.
  audioConfig.deferDevice = true;
  audio.Init(audioConfig);
  platform::SetDefaultAudio(&audio);

  platform::HttpClient::GlobalInit();
  platform::HttpClient::Instance().SetServerBase(o.server);
  platform::RegisterServiceScriptCommands();
  // A person at a window gets the system's dialogs and browser; scripted runs answer
  // in-game dialogs by script and only record addresses.
  bool interactive = !o.headless && o.script.empty();
  platform::MessageDialog::Instance().SetMode(interactive ? platform::DialogMode::Native : platform::DialogMode::InGame);
  platform::Browser::Instance().SetOpensRealBrowser(interactive);
  RegisterScenes();
  // Advertisements, analytics and the web links come with every scene.
  nimlet::InstallAdManager();
  nimlet::InstallAnalytics();
  // Every page the game opens asks first, advertisement pages too.
  nimlet::InstallWebViewManager();
  // Prefabs may name the spinner and the drop-item record.
  nimlet::RegisterItemComponents();
  // Furniture prefabs carry their footprint and grid flags.
  nimlet::RegisterInteriorInfo();
  // Developer tools: every scene holds a DebugManager; the options (and `debug METHOD`
  // in scripts) exist in every run, the panel only with --debug.
  nimlet::InstallDebugManager(nimlet::kDebugModeBuild, false, false);
  nimlet::DebugOptions::OnStartup();
  if (!o.scene.empty() && !platform::SceneManager::IsRegistered(o.scene)) {
    platform::PrefsStore::Close();
    failure = {"--scene: no scene named '" + o.scene + "'", 2, false};
    return false;
  }

  // Hooks run in the order they are added; see frame_hooks.cpp.
  InstallFrameHooks(script);
  platform::Renderer::RegisterComponents();
  platform::ui::UiSystem::Install(!o.headless);
  platform::Physics::Install();
  platform::Animator::Install();
  platform::Tween::Install();
  return true;
}

// The first scene, with the one it forwards to at once (the start-up scene hands over
// to the title), so the first frame shown is already that scene's.
void LoadFirstScene(const std::string& scene) {
  platform::SceneManager::LoadSceneNow(scene);
  platform::SceneManager::ProcessPendingLoad();
}

// Prepares the game and builds the first scene, and makes the glyphs and pictures of
// its interface, while the window opens and the renderer compiles its programs: opening
// it is mostly the GL driver loading, on this thread, and none of that work needs the
// window or GL (GL objects are made at their first draw). The backend and PrepareGl
// touch nothing of the engine, so the two threads never meet; the window stays hidden
// until PublishScreen, so a run that stops at the game data or the save shows none.
// The scene is laid out for the size asked for, and a different window size arrives as
// a resize would. Headless runs in turn.
enum class Opened { Ok, GameFailed, WindowFailed, GlFailed };
Opened PrepareAndOpenWindow(const Options& o, platform::Backend& backend, const platform::BackendConfig& config,
                            platform::Audio& audio, ScriptRunner* script, const std::string& scene,
                            StartFailure& failure) {
  if (backend.IsHeadless()) {
    if (!PrepareGame(o, audio, script, failure)) return Opened::GameFailed;
    if (!backend.Init(config)) return Opened::WindowFailed;
    LoadFirstScene(scene);
    return Opened::Ok;
  }
  platform::Screen::SetSize(config.width, config.height);
  const bool display = backend.ConnectDisplay();  // while this is the only thread
  bool prepared = false;
  std::thread builder([&] {
    prepared = PrepareGame(o, audio, script, failure);
    if (!prepared) return;
    LoadFirstScene(scene);
    platform::ui::UiSystem::Prewarm();
  });
  const bool open = display && backend.OpenWindow(config);
  const bool gl = open && platform::Renderer::PrepareGl();
  builder.join();
  // The game's own refusal comes first, as when it was checked before the window.
  if (!prepared) {
    platform::Renderer::Shutdown();
    backend.Shutdown();
    return Opened::GameFailed;
  }
  if (!open) return Opened::WindowFailed;
  if (!gl) return Opened::GlFailed;
  backend.PublishScreen();
  return Opened::Ok;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) return Fail(parsed.error, 2);
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }

  // Chatter stays out of stderr unless asked for, so a real warning stands out.
  platform::SetLogLevel(!o.logLevel.empty() ? *platform::ParseLogLevel(o.logLevel)
                        : o.debug           ? platform::LogLevel::Debug
                                            : platform::LogLevel::Warning);

  platform::LaunchSettings& launch = platform::Launch();
  launch.headless = o.headless;
  launch.debug = o.debug;
  launch.language = o.lang;
  launch.serverUrl = o.server;

  std::string why;
  if (!PrepareDataDir(o, why)) return Fail(why, 2);

  std::unique_ptr<platform::Backend> backend =
      o.headless ? platform::CreateHeadlessBackend(o.fixedDt) : platform::CreateSdlGlBackend();
  platform::BackendConfig config;
  config.width = o.width;
  config.height = o.height;

  platform::Audio audio;
  backend->onFocusChanged = [&](platform::AppFocus focus) {
    bool leaving = focus == platform::AppFocus::Background;
    platform::Log(leaving ? "going to background" : "returning");
    if (leaving) {
      audio.PauseMusic();
      platform::PrefsStore::Save();
    } else {
      audio.ResumeMusic();
    }
    platform::AppEvents::Broadcast(focus);
  };

  std::unique_ptr<ScriptRunner> script;
  if (!o.script.empty()) script = std::make_unique<ScriptRunner>();
  const std::string firstScene = o.scene.empty() ? kStartupScene : o.scene;
  StartFailure failure;
  const Opened opened = PrepareAndOpenWindow(o, *backend, config, audio, script.get(), firstScene, failure);
  if (opened == Opened::GameFailed) return failure.writeFailed ? FailWrite() : Fail(failure.line, failure.status);
  if (opened == Opened::WindowFailed) {
    platform::Engine::Shutdown();
    platform::PrefsStore::Close();
    return Fail("the window can not be opened (is there a display? --headless runs without one)", 1);
  }
  if (opened == Opened::GlFailed || !platform::Renderer::Init(o.headless)) {
    platform::Engine::Shutdown();
    platform::PrefsStore::Close();
    return Fail("the graphics driver lacks OpenGL 3.3", 1);
  }
  if (o.debug) platform::DevTools::Install(!o.headless);
  // The script is checked once every module registered its commands (`shot` comes
  // with the renderer, `debug` with the debug options).
  if (script && !script->Load(o.script)) {
    platform::Engine::Shutdown();
    platform::DevTools::Shutdown();
    platform::Renderer::Shutdown();
    platform::PrefsStore::Close();
    return Fail(script->error(), 2);
  }

  int status = 0;
  for (long long frame = 1;; ++frame) {
    double dt = backend->WaitForNextFrame();
    if (!backend->PumpEvents()) break;
    bool last = o.frames && frame >= *o.frames;
    if (last && !o.screenshot.empty()) platform::DevTools::RequestScreenshot(o.screenshot);
    platform::Engine::RunFrame(dt);
    backend->Present();
    if (frame == 1) audio.OpenDevice();
    if (platform::PrefsStore::WriteFailed()) {
      status = FailWrite();
      break;
    }
    if (script && !script->error().empty()) {
      status = Fail(script->error(), 2);
      break;
    }
    if (last || platform::Engine::quitRequested() || (script && script->quitRequested())) break;
  }

  // Quitting counts as going to the background: everything is flushed.
  platform::AppEvents::Broadcast(platform::AppFocus::Background);
  platform::PrefsStore::Save();
  if (status == 0 && platform::PrefsStore::WriteFailed()) status = FailWrite();
  if (o.dumpPrefs) std::printf("%s\n", PrefsDumpText().c_str());
  platform::Engine::Shutdown();
  platform::DevTools::Shutdown();
  platform::Renderer::Shutdown();
  platform::SetDefaultAudio(nullptr);
  audio.Shutdown();
  platform::ShutdownServices();
  platform::HttpClient::DestroyInstance();
  backend->Shutdown();
  platform::PrefsStore::Close();
  return status;
}

}  // namespace app
