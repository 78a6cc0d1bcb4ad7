// Frame cost of the Sandbox scene against an empty frame (clear and swap) of the same
// size in the same run, the renderer's own CPU time per frame, and the time from
// process start to the first drawn frame (of this process, and of the real program
// started as `nimlet --scene Sandbox`).
//
// The renderer's CPU time comes in two figures. On llvmpipe the thread that submits a
// draw also shades its vertices and bins its triangles (work a GPU does), so the
// thread's CPU time mixes the renderer's work with the emulated GPU's. The renderer's
// own work (culling, sorting, state and draw submission through the GL driver) is
// measured by running the same frames in a child process on Mesa's no-op driver
// (GALLIUM_NOOP=1), where every GL call goes through the full driver front end but
// nothing is drawn. Needs a display: run under
//   xvfb-run -s "-screen 0 1334x750x24" ./bench_render
// Every frame ends with Present() (swap) and glFinish-equivalent waiting happens in the
// swap itself on a software rasterizer, so wall time per frame is the real frame cost.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backends/common/process_clock.h"
#include "platform/backends/sdl_gl/sdl_gl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "sandbox/sandbox.h"
// The sandbox frame as the program runs it: with the interface drawn and physics
// stepping when those modules are part of the build.
#if __has_include("platform/ui/ui.h")
#include "platform/ui/ui.h"
#define NIMLET_BENCH_UI 1
#endif
#if __has_include("platform/physics/physics.h")
#include "platform/physics/physics.h"
#define NIMLET_BENCH_PHYSICS 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

// CPU seconds of every thread of this process (the rasterizer's workers included).
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Window {
  std::unique_ptr<platform::Backend> backend;
  bool ok = false;
  double firstFrameSeconds = -1;
};

// One window for the whole run, opened by whichever benchmark runs first (the start-up
// one, by registration order), so its time covers the real start-up path.
Window& TheWindow() {
  static Window w = [] {
    Window w;
    if (!std::getenv("DISPLAY")) return w;
    w.backend = platform::CreateSdlGlBackend();
    platform::BackendConfig config;
    config.width = 1334;
    config.height = 750;
    if (!w.backend->Init(config) || !platform::Renderer::Init(false)) return w;
#if NIMLET_BENCH_UI
    platform::ui::UiSystem::Install(true);
#endif
#if NIMLET_BENCH_PHYSICS
    platform::Physics::Install();
#endif
    RegisterSandboxScene();
    platform::SceneManager::LoadSceneNow("Sandbox");
    platform::Engine::RunFrame(1.0 / 60.0);
    w.backend->Present();
    w.firstFrameSeconds = platform::SecondsSinceProcessStart();
    w.ok = true;
    return w;
  }();
  return w;
}

void Frame(Window& w) {
  w.backend->PumpEvents();
  platform::Engine::RunFrame(1.0 / 60.0);
  w.backend->Present();
}

// Mean wall milliseconds per frame; cpuMs gets the process's CPU per frame (all threads).
double MeanFrameMs(Window& w, int frames, double* cpuMs = nullptr) {
  double cpuBegin = ProcessCpuSeconds();
  auto begin = Clock::now();
  for (int i = 0; i < frames; ++i) Frame(w);
  if (cpuMs) *cpuMs = (ProcessCpuSeconds() - cpuBegin) * 1000 / frames;
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / frames;
}

// The empty scene: no camera, so the renderer only clears; then the swap.
void LoadEmpty() {
  platform::SceneManager::Register("BenchEmpty", [] {});
  platform::SceneManager::LoadSceneNow("BenchEmpty");
}

// The yardstick of the frame budget: a camera drawing kLitLayers full-screen lit,
// textured layers, farthest first so each one is shaded in full.
constexpr int kLitLayers = 4;
void LoadLitLayers() {
  platform::SceneManager::Register("BenchLitLayers", [] {
    using namespace platform;
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().LookAt({0.3f, -1, 1});
    sun.AddComponent<Light>();
    auto texture = LoadTexture("Texture/sandbox/wood");
    for (int i = 0; i < kLitLayers; ++i) {
      auto m = Material::Create(glm::vec4(1), texture);
      m->renderQueue = i;
      GameObject& layer = GameObject::Create("Layer");
      layer.transform().SetPosition({0, 0, 4.0f - static_cast<float>(i)});
      layer.AddComponent<MeshRenderer>(Mesh::Box({60, 40, 0.01f}), m);
    }
  });
  platform::SceneManager::LoadSceneNow("BenchLitLayers");
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.ok) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(w.firstFrameSeconds);
  state.counters["first_frame_s"] = w.firstFrameSeconds;
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(1);

#ifdef NIMLET_PROGRAM
// Seconds from exec to the first frame on the screen, as a program's start-up trace
// reports it; negative when it drew none.
double FirstFrameSeconds(const std::string& command) {
  FILE* out = popen(command.c_str(), "r");
  if (!out) return -1;
  std::array<char, 512> line{};
  double seconds = -1;
  while (std::fgets(line.data(), static_cast<int>(line.size()), out))
    if (std::sscanf(line.data(), "startup: first frame presented %lf", &seconds) == 1) break;
  while (std::fgets(line.data(), static_cast<int>(line.size()), out)) {
  }
  pclose(out);
  return seconds;
}

// The real program from exec to its first frame on the screen (NIMLET_STARTUP_TRACE),
// which is the title's, and in turn with it an empty GL window, the yardstick of what
// any GL program pays here. Started a few times each, since start-up on a shared
// machine is noisy: the counters are the best and the median of each, and the median
// of each start's ratio to the empty window started next to it (the budget: 2x).
void BM_ProgramStartupToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("nimlet-bench-startup-" + std::to_string(getpid()));
  std::vector<double> game, empty, ratio;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);  // a first start every time
    std::filesystem::create_directories(dir);
    double g = FirstFrameSeconds("NIMLET_STARTUP_TRACE=1 '" NIMLET_PROGRAM "' --frames 1 --data-dir '" +
                                 dir.string() + "' 2>&1");
    double e = FirstFrameSeconds("'" EMPTY_GL_WINDOW_PROGRAM "' 2>&1");
    if (g < 0 || e < 0) {
      state.SkipWithError(g < 0 ? "the program drew no frame" : "the empty window drew no frame");
      break;
    }
    game.push_back(g);
    empty.push_back(e);
    ratio.push_back(g / e);
  }
  std::filesystem::remove_all(dir);
  if (game.empty()) return;
  std::sort(game.begin(), game.end());
  std::sort(empty.begin(), empty.end());
  std::sort(ratio.begin(), ratio.end());
  state.counters["first_frame_best_s"] = game.front();
  state.counters["first_frame_median_s"] = game[game.size() / 2];
  state.counters["empty_window_best_s"] = empty.front();
  state.counters["empty_window_median_s"] = empty[empty.size() / 2];
  state.counters["over_empty_window_best_s"] = game.front() - empty.front();
  state.counters["over_empty_window_median_x"] = ratio[ratio.size() / 2];
}
BENCHMARK(BM_ProgramStartupToFirstFrame)->Iterations(9)->Unit(benchmark::kMillisecond);
#endif

void BM_EmptyFrame(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.ok) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  LoadEmpty();
  for (int i = 0; i < 30; ++i) Frame(w);  // settle
  for (auto _ : state) Frame(w);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SandboxFrame(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.ok) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  platform::SceneManager::LoadSceneNow("Sandbox");
  for (int i = 0; i < 30; ++i) Frame(w);
  double cpu = 0;
  int frames = 0;
  for (auto _ : state) {
    Frame(w);
    cpu += platform::Renderer::stats().cpuMilliseconds;
    ++frames;
  }
  state.counters["renderer_cpu_ms"] = cpu / std::max(frames, 1);
  state.counters["draw_calls"] = platform::Renderer::stats().drawCalls;
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The renderer's own CPU per sandbox frame: this program's BM_SandboxFrame again, in a
// child process on the no-op driver. A few runs; the counters are the median and best.
void BM_RendererOwnCpu(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  if (std::getenv("GALLIUM_NOOP")) {
    state.SkipWithError("already on the no-op driver");
    return;
  }
  std::vector<double> runs;
  for (auto _ : state) {
    std::string command =
        "GALLIUM_NOOP=1 /proc/" + std::to_string(getpid()) +
        "/exe --benchmark_filter='^BM_SandboxFrame/' --benchmark_format=json --benchmark_min_time=1 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
      state.SkipWithError("cannot start the child run");
      break;
    }
    std::array<char, 512> line{};
    double ms = -1;
    while (std::fgets(line.data(), static_cast<int>(line.size()), out)) {
      const char* at = std::strstr(line.data(), "\"renderer_cpu_ms\":");
      if (at) std::sscanf(at + std::strlen("\"renderer_cpu_ms\":"), "%lf", &ms);
    }
    pclose(out);
    if (ms < 0) {
      state.SkipWithError("the child run reported no renderer time");
      break;
    }
    runs.push_back(ms);
  }
  if (runs.empty()) return;
  std::sort(runs.begin(), runs.end());
  state.counters["renderer_own_cpu_median_ms"] = runs[runs.size() / 2];
  state.counters["renderer_own_cpu_best_ms"] = runs.front();
}
BENCHMARK(BM_RendererOwnCpu)->Iterations(3)->Unit(benchmark::kMillisecond);

// Both frames measured back to back, interleaved, so machine noise hits them alike;
// ratio is what the budget is about (at most 2).
void BM_SandboxOverEmpty(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.ok) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  double empty = 0, sandbox = 0, cpu = 0, emptyWork = 0, sandboxWork = 0, layers = 0;
  int rounds = 0;
  for (auto _ : state) {
    LoadEmpty();
    for (int i = 0; i < 10; ++i) Frame(w);
    double work = 0;
    empty += MeanFrameMs(w, 60, &work);
    emptyWork += work;
    LoadLitLayers();
    for (int i = 0; i < 10; ++i) Frame(w);
    layers += MeanFrameMs(w, 60);
    platform::SceneManager::LoadSceneNow("Sandbox");
    for (int i = 0; i < 10; ++i) Frame(w);
    double c = 0;
    double cpuBegin = ProcessCpuSeconds();
    auto begin = Clock::now();
    for (int i = 0; i < 60; ++i) {
      Frame(w);
      c += platform::Renderer::stats().cpuMilliseconds;
    }
    sandbox += std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / 60;
    sandboxWork += (ProcessCpuSeconds() - cpuBegin) * 1000 / 60;
    cpu += c / 60;
    ++rounds;
  }
  state.counters["empty_ms"] = empty / rounds;
  state.counters["sandbox_ms"] = sandbox / rounds;
  state.counters["ratio"] = sandbox / empty;
  // What one full-screen lit layer adds to an empty frame here, and the sandbox's cost
  // over an empty frame in those layers: the budget's own terms, whatever this
  // machine's swap costs.
  const double layer = (layers - empty) / rounds / kLitLayers;
  state.counters["lit_layer_ms"] = layer;
  state.counters["sandbox_in_lit_layers"] = (sandbox - empty) / rounds / layer;
  // With the emulated GPU's vertex work (see the top of this file).
  state.counters["renderer_cpu_with_sw_vertex_ms"] = cpu / rounds;
  // The same frames by the CPU all threads used (the rasterizer's workers included):
  // steadier than wall time when other programs share the machine.
  state.counters["empty_work_ms"] = emptyWork / rounds;
  state.counters["sandbox_work_ms"] = sandboxWork / rounds;
  state.counters["work_ratio"] = sandboxWork / emptyWork;
}
BENCHMARK(BM_SandboxOverEmpty)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
