// Frame cost of a busy main room, headless: the whole "Main" scene with two nimlets, 20
// pieces of food, 15 pieces of furniture, 30 soap bubbles and 650 hearts in flight
// (target: at most 2 ms of CPU per frame). The lighter variants take one load away each,
// to show where the time goes.
//
// With a display, the same room also runs windowed on the real renderer, unpaced
// (BM_MainRoomBusyFrame), against one of its frames recorded and replayed through bare
// GL (BM_MainRoomBusyBareReplay): rounds of each alternate in one process, so machine
// noise hits both alike, and the ratio says what the engine adds to the work the frame
// hands the rasterizer. Run under
//   xvfb-run -s "-screen 0 1600x900x24" ./bench_room --benchmark_filter=Busy
// with LP_NUM_THREADS set to the rasterizer threads wanted. NIMLET_BENCH_SHOT=FILE.png
// writes a screenshot of the busy room.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bare_replay.h"
#include "room_bench_save.h"
#include "common/headless_engine.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "pet/follow_obj.h"
#include "pet/nimlet_manager.h"
#include "services/interior_info.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_default.h"
#include "platform/backends/sdl_gl/sdl_gl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/frame_capture.h"
#include "platform/render/render.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/bubble.h"
#include "scenes/main/heart.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/main_script.h"

namespace {
using bench_room::BareReplay;
using bench_room::FrameCounts;
using bench_room::SharedAudio;
using bench_room::StoreFurniture;
using namespace nimlet;
using platform::GameObject;
using platform::PrefsStore;

// Refill targets, not limits. Food and bubbles are brought back to the full count at each refill,
// while hearts may fall up to 50 short before more are asked for.
constexpr int kFoods = 20, kBubbles = 30, kHearts = 650;

// The benchmarks at the end fill this by position, so the order of the fields decides which load
// each variant drops. An empty {} leaves all five on.
struct Load {
  bool visitor = true, food = true, furniture = true, bubbles = true, hearts = true;
};

// A fed, rested nimlet of age 5 past the tutorial at 15:00 local.
void StoreSave(bool furniture) {
  const int64_t now = platform::WallClock::FromCivil(2026, 12, 23, 6, 0, 0);
  // The offset is in minutes: 540 is nine hours, which turns 06:00 UTC into 15:00 local.
  platform::WallClock::Set(now, 540);
  PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
  PrefsStore::SetInt(DataManager::MY_NIMLET_AGE, 5);
  PrefsStore::SetInt(DataManager::MY_NIMLET_NO, 15);
  PrefsStore::SetInt(DataManager::MY_LEVEL, 5);
  PrefsStore::SetFloat(DataManager::MY_NIMLET_SCALE, 1.0f);
  PrefsStore::SetInt(DataManager::SLEEP_POINT, 90);
  PrefsStore::SetInt(DataManager::IS_SLEEP, 0);
  // All three times equal the clock set above, so no hunger or tiredness has built up when the
  // scene reads them.
  PrefsEx::SetLong(DataManager::LAST_BED_TIME, now);
  PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, now);
  PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, now);
  if (furniture) StoreFurniture();
}

// The window of the windowed benchmarks, opened once for the program.
struct Window {
  std::unique_ptr<platform::Backend> backend;
  SDL_Window* sdl = nullptr;
  bool ok = false;
};

Window& TheWindow() {
  static Window w = [] {
    Window w;
    if (!std::getenv("DISPLAY")) return w;
    w.backend = platform::CreateSdlGlBackend();
    platform::BackendConfig config;
    config.width = 1334;
    config.height = 750;
    if (!w.backend->Init(config)) return w;
    w.sdl = SDL_GL_GetCurrentWindow();
    w.ok = w.sdl != nullptr;
    return w;
  }();
  return w;
}

// StartHeadlessEngine with the real renderer and interface drawing in TheWindow().
void StartWindowedEngine(uint64_t seed) {
  nimlet_test::StartHeadlessEngine(seed);
  TheWindow().backend->PublishScreen();
  platform::Renderer::Init(false);
  platform::ui::UiSystem::Install(true);
}

class Room {
 public:
  explicit Room(const Load& load, bool windowed = false) : load_(load), windowed_(windowed) {
    dir_ = std::filesystem::temp_directory_path() / ("nimlet-bench-room-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    platform::SetLogSink([](platform::LogLevel, const std::string&) {});
    platform::Engine::Shutdown();
    platform::SceneManager::ResetForTests();
    platform::SetDataDir(dir_);
    PrefsStore::Open(dir_ / "prefs.sqlite");
    if (windowed)
      StartWindowedEngine(11);
    else
      nimlet_test::StartHeadlessEngine(11);
    platform::SetDefaultAudio(&SharedAudio());
    RegisterMainScene();
    RegisterInteriorInfo();
    StoreSave(load.furniture);
    platform::SceneManager::LoadSceneNow("Main");
    Frames(120);  // the camera intro
    ms_ = MainScript::InstanceIfAny();
    dm_ = DataManager::InstanceIfAny();
    if (!ms_ || !dm_ || !ms_->myNimlet) return;
    ok_ = true;
    dm_->maxMyPoint = 1e9f;  // the gauge never fills: no level-up panel in the measure
    if (load.visitor)
      if (NimletManager* nm = NimletManager::InstanceIfAny(); nm && ms_->nimletModel)
        ms_->myPreviousNimlet = nm->CreateNimlet("Panda", *ms_->nimletModel.Get(), 0.9f).handle();
    TopUp();
    Frames(30);
  }
  ~Room() {
    nimlet_test::StopHeadlessEngine();
    // The next room may be headless: GPU objects go while the context is alive.
    if (windowed_) platform::Renderer::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  void Frames(int n) const {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame() const {
    if (windowed_) TheWindow().backend->PumpEvents();
    platform::Engine::RunFrame(1.0 / 60);
    if (windowed_) TheWindow().backend->Present();
  }

  // Keeps the counts: eaten food, popped bubbles and arrived hearts come back.
  void TopUp() {
    if (load_.food) TopUpFood();
    if (load_.bubbles) TopUpBubbles();
    if (load_.hearts) TopUpHearts();
    // Clears the points gained since the last refill, so they can't pile up over a long run.
    dm_->myPoint = dm_->tempMyPoint = 0;
  }

  int Count(const platform::ObjectHandle& box) {
    int n = 0;
    if (GameObject* b = box.Get())
      for (platform::Transform* c : b->transform().children()) n += !c->gameObject().destroyPending();
    return n;
  }

 private:
  void TopUpFood() {
    GameObject* box = ms_->FoodBox.Get();
    if (!box) return;
    if (!foodMat_) foodMat_ = platform::Material::Create({1.0f, 0.7f, 0.3f, 1});
    // Starts from what is left, so 17 live pieces get 3 more and a full box gets none.
    for (int n = Count(ms_->FoodBox); n < kFoods; ++n) {
      GameObject& f = GameObject::Create("food");
      f.transform().SetParent(&box->transform(), false);
      f.SetTag("Food");
      f.transform().SetPosition({platform::Random::Range(-5.0f, 5.0f), 0.3f, platform::Random::Range(-5.0f, 5.0f)});
      f.AddComponent<platform::MeshRenderer>(platform::Mesh::Sphere(0.2f), foodMat_);
      f.AddComponent<platform::SphereCollider>().SetRadius(0.2f);
      f.AddComponent<platform::Rigidbody>();
    }
  }
  void TopUpBubbles() {
    BubbleCreator* bc = BubbleCreator::InstanceIfAny();
    GameObject* model = bc ? bc->bubbleModel.Get() : nullptr;
    GameObject* box = ms_->bubbleBox.Get();
    if (!model || !box) return;
    for (int n = Count(ms_->bubbleBox); n < kBubbles; ++n) {
      glm::vec3 p(platform::Random::Range(-5.0f, 5.0f), platform::Random::Range(1.0f, 4.0f),
                  platform::Random::Range(-5.0f, 5.0f));
      GameObject& b = GameObject::Instantiate(*model, p, glm::quat(1, 0, 0, 0), &box->transform());
      // Makes the copy active whatever the state of the model it was cloned from.
      b.SetActive(true);
      b.transform().SetLocalScale(glm::vec3(platform::Random::Range(0.5f, 0.8f)));
      if (auto* s = b.GetComponent<BubbleScript>()) {
        // Puts the bubble straight into its released state, with a random push that leans upward
        // (y from -0.2 to 1).
        s->isShooted = true;
        s->power = {platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-0.2f, 1.0f),
                    platform::Random::Range(-1.0f, 1.0f)};
      }
    }
  }
  void TopUpHearts() {
    // Stricter than Count: a child of the heart box counts only if it carries a HeartScript.
    int live = 0;
    if (GameObject* box = ms_->HeartBox.Get())
      for (platform::Transform* c : box->transform().children())
        live += !c->gameObject().destroyPending() && c->gameObject().GetComponent<HeartScript>() != nullptr;
    // Refills in batches: 600 live hearts ask for nothing, 599 ask for 51.
    if (live < kHearts - 50) ms_->CreateHeart(kHearts - live, *ms_->myNimlet.Get(), glm::vec4(1));
  }

  Load load_;
  bool windowed_ = false;
  std::filesystem::path dir_;
  MainScript* ms_ = nullptr;
  DataManager* dm_ = nullptr;
  std::shared_ptr<platform::Material> foodMat_;
  bool ok_ = false;
};

void RunRoom(benchmark::State& state, const Load& load) {
  // Loading and warm-up happen here, before the timed loop.
  Room room(load);
  if (!room.ok()) {
    state.SkipWithError("the main scene did not start");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    // Every 15th frame, a quarter second of game time, the losses are replaced with the timer
    // stopped, so creating objects isn't measured.
    if (++frame % 15 == 0) {
      state.PauseTiming();
      room.TopUp();
      state.ResumeTiming();
    }
    platform::Engine::RunFrame(1.0 / 60);
  }
  // Reports the load really present at the end. Both iteration counts used below are multiples of
  // 15, so this is one frame after a refill.
  state.counters["hearts"] = room.Count(MainScript::Instance()->HeartBox);
  state.counters["bubbles"] = room.Count(MainScript::Instance()->bubbleBox);
  state.counters["food"] = room.Count(MainScript::Instance()->FoodBox);
}

void BM_MainRoomBusy(benchmark::State& state) { RunRoom(state, {}); }
void BM_MainRoomQuiet(benchmark::State& state) { RunRoom(state, {true, false, false, false, false}); }
void BM_MainRoomNoHearts(benchmark::State& state) { RunRoom(state, {true, true, true, true, false}); }
void BM_MainRoomNoBubbles(benchmark::State& state) { RunRoom(state, {true, true, true, false, true}); }
void BM_MainRoomNoFurniture(benchmark::State& state) { RunRoom(state, {true, true, false, true, true}); }
void BM_MainRoomNoFood(benchmark::State& state) { RunRoom(state, {true, false, true, true, true}); }

// ---- windowed: the real renderer against a bare replay of its frame ----

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 10, kRoundFrames = 40;

// Filled by BM_MainRoomBusyFrame, which runs both in turn; BM_MainRoomBusyBareReplay
// reports the replay's half.
struct ReplayRounds {
  std::vector<double> ms;  // mean frame per round
  FrameCounts counts;
  bool ok = false;
};
ReplayRounds& Replayed() {
  static ReplayRounds r;
  return r;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void SetCounts(benchmark::State& state, const FrameCounts& c) {
  state.counters["draws"] = c.draws;
  state.counters["triangles"] = static_cast<double>(c.triangles);
  state.counters["texture_binds"] = c.textureBinds;
  state.counters["shaded_screens"] = c.shadedScreens;
  state.counters["blended_screens"] = c.blendedScreens;
}

void BM_MainRoomBusyFrame(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.ok) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  ReplayRounds& replayed = Replayed();
  replayed = {};
  std::vector<double> gameMs;
  {
    Room room({}, true);
    if (!room.ok()) {
      state.SkipWithError("the main scene did not start");
      return;
    }
    room.Frames(60);
    room.TopUp();
    platform::FrameCapture frame;
    platform::CaptureNextFrame(&frame);
    room.Frame();
    if (const char* shot = std::getenv("NIMLET_BENCH_SHOT")) {
      platform::Renderer::RequestScreenshot(shot);
      room.Frame();
    }
    BareReplay replay;
    if (!frame.done || !replay.Open(w.sdl, frame)) {
      state.SkipWithError("the frame could not be recorded or replayed");
      return;
    }
    replayed.counts = replay.Count();
    double rendererCpu = 0;
    int frames = 0, uploads = 0;
    // A swap returns before the rasterizer has drawn the frame, so each round ends by
    // waiting for it: the round then holds all of its own work and none of the other's.
    for (auto _ : state) {
      double game = 0;
      auto begin = Clock::now();
      for (int i = 0; i < kRoundFrames; ++i) {
        if (i % 15 == 0) {
          auto topUp = Clock::now();
          room.TopUp();
          game -= std::chrono::duration<double>(Clock::now() - topUp).count();
        }
        room.Frame();
        rendererCpu += platform::Renderer::stats().cpuMilliseconds;
        uploads += platform::Renderer::stats().textureUploads;
        ++frames;
      }
      glFinish();
      game += std::chrono::duration<double>(Clock::now() - begin).count();
      begin = Clock::now();
      for (int i = 0; i < kRoundFrames; ++i) replay.DrawFrame();
      replay.Finish();
      double bare = std::chrono::duration<double>(Clock::now() - begin).count();
      state.SetIterationTime(game / kRoundFrames);
      gameMs.push_back(game * 1000 / kRoundFrames);
      replayed.ms.push_back(bare * 1000 / kRoundFrames);
    }
    state.counters["renderer_cpu_ms"] = rendererCpu / std::max(frames, 1);
    state.counters["texture_uploads_per_frame"] = static_cast<double>(uploads) / std::max(frames, 1);
    state.counters["offscreen_draws"] = frame.offscreenCommands;
    state.counters["game_draws"] = platform::Renderer::stats().drawCalls;
    state.counters["game_triangles"] = platform::Renderer::stats().triangles;
  }
  SetCounts(state, replayed.counts);
  state.counters["median_ms"] = Median(gameMs);
  state.counters["over_replay"] = Median(gameMs) / std::max(Median(replayed.ms), 1e-9);
  replayed.ok = true;
}

void BM_MainRoomBusyBareReplay(benchmark::State& state) {
  ReplayRounds& replayed = Replayed();
  if (!replayed.ok) {
    state.SkipWithError("runs only after BM_MainRoomBusyFrame, which measures it");
    return;
  }
  size_t round = 0;
  for (auto _ : state) {
    state.SetIterationTime(replayed.ms[round % replayed.ms.size()] / 1000);
    ++round;
  }
  SetCounts(state, replayed.counts);
  state.counters["median_ms"] = Median(replayed.ms);
}

BENCHMARK(BM_MainRoomBusyFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRounds);
BENCHMARK(BM_MainRoomBusyBareReplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRounds);

// A fixed count makes every run cover the same stretch of play: 1200 frames are 20 seconds of game
// time, 600 are 10.
BENCHMARK(BM_MainRoomBusy)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_MainRoomQuiet)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoHearts)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoBubbles)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoFurniture)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MainRoomNoFood)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
