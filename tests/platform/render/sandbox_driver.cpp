// Runs the Sandbox scene in a window for a number of frames and writes a screenshot,
// the way the program does: a tool for looking at the room while working on the
// renderer, and the driver of the screenshot test.
//   render_sandbox_driver [--frames N] [--screenshot FILE.png] [--sky morning|noon|sunset|night]
//                         [--scene Sandbox|Room|Empty] [--fps N (0: unpaced)] [--size WxH]
// "Room" is the renderer's part of the sandbox alone; "Empty" has no camera: the frame
// is a clear and a swap, the baseline of the frame budget.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backends/sdl_gl/sdl_gl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "sandbox/sandbox.h"

int main(int argc, char** argv) {
  long frames = 120;
  std::string shot, sky, scene = "Sandbox";
  platform::BackendConfig config;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--frames") frames = std::strtol(argv[i + 1], nullptr, 10);
    else if (a == "--screenshot") shot = argv[i + 1];
    else if (a == "--sky") sky = argv[i + 1];
    else if (a == "--scene") scene = argv[i + 1];
    else if (a == "--fps") platform::Time::SetTargetFrameRate(std::atoi(argv[i + 1]));
    else if (a == "--size") std::sscanf(argv[i + 1], "%dx%d", &config.width, &config.height);
  }
  auto backend = platform::CreateSdlGlBackend();
  if (!backend->Init(config)) return 1;
  if (!platform::Renderer::Init(false)) return 1;
  RegisterSandboxScene();
  platform::SceneManager::Register("Empty", [] {});
  platform::SceneManager::Register("Room", [] { BuildSandboxRoom(); });
  if (!platform::SceneManager::LoadSceneNow(scene)) return 2;
  if (auto look = platform::RenderSettings::SkyLookFromName(sky)) platform::RenderSettings::SetSkyLook(*look);
  // Wall time per frame after a warm-up of 30 frames (shaders compiled, caches full).
  auto start = std::chrono::steady_clock::now();
  for (long f = 1; f <= frames; ++f) {
    if (f == 31) start = std::chrono::steady_clock::now();
    backend->WaitForNextFrame();
    if (!backend->PumpEvents()) break;
    if (f == frames && !shot.empty()) platform::Renderer::RequestScreenshot(shot);
    platform::Engine::RunFrame(1.0 / 60.0);  // fixed steps: the same picture every run
    backend->Present();
  }
  double perFrame = frames > 30 ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                                      static_cast<double>(frames - 30)
                                : 0;
  std::printf("frame %.3f ms\n", perFrame);
  const auto& s = platform::Renderer::stats();
  std::printf("%s: %d cameras, %d draws, %d culled, %d triangles, %d particles, cpu %.3f ms, wall %.3f ms\n",
              platform::Renderer::deviceName().c_str(), s.cameras, s.drawCalls, s.culled, s.triangles, s.particles,
              s.cpuMilliseconds, s.wallMilliseconds);
  platform::Engine::Shutdown();
  platform::Renderer::Shutdown();
  backend->Shutdown();
  return 0;
}
