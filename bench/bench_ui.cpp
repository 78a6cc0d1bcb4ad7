// Interface frame cost: a canvas of 500 elements (panels, icons, sliced bars, 200
// texts in four languages, a scroll list) through one whole frame: input, layout,
// events, tints, and drawing into the UI batch. Target: at most 2 ms per frame.
// With a display (xvfb-run), a third run also sends the quads through the GL renderer,
// so the CPU counted is the whole interface frame up to the swap. A last bench times the
// mask of a picture's radial fill while its amount animates (a ring timer).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl_gl/sdl_gl_backend.h"
#include "platform/render/render.h"

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/ui.h"

using namespace platform;
using namespace platform::ui;

namespace {

const char* kTexts[] = {
    "ごはん <color=yellow>+10</color>",
    "Feed your <b>Nimlet</b>",
    "餵食 <size=30>大</size>",
    "喂食 <color=#FF8080>爱心</color>",
    "おなかがすいたよ。段ボールのお部屋で待っています。",
    "Level 12",
};

struct Scene {
  std::vector<Text*> counters;
};

// 300 non-text elements and 200 texts, like a busy menu over the room.
Scene Build() {
  Scene scene;
  auto& canvas = CreateCanvas("Canvas");
  SpritePtr panel = PanelSprite({.radius = 18, .borderWidth = 2, .fill = {1, 1, 1, 1}, .borderColor = {0.5f, 0.4f, 0.3f, 1}});
  SpritePtr icon = IconSprite("favorite", 48);
  int elements = 0, texts = 0;
  for (int row = 0; row < 20; ++row) {
    for (int col = 0; col < 5; ++col) {
      // A card: panel, icon, fill bar, and two texts = 5 elements, 2 of them texts.
      auto& card = CreateUiObject("card", &canvas.transform());
      auto* rt = card.GetComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
      rt->sizeDelta = {250, 36};
      rt->SetAnchoredPosition({10 + col * 264.0f, 5 + row * 37.0f});
      auto& img = card.AddComponent<Image>(panel, glm::vec4(1, 0.95f, 0.85f, 1));
      img.type = ImageType::Sliced;
      card.AddComponent<Button>();

      auto& ic = CreateUiObject("icon", &card.transform());
      auto* irt = ic.GetComponent<RectTransform>();
      irt->anchorMin = irt->anchorMax = {0, 0.5f};
      irt->sizeDelta = {30, 30};
      irt->SetAnchoredPosition({20, 0});
      ic.AddComponent<Image>(icon, glm::vec4(0.9f, 0.3f, 0.4f, 1));

      auto& bar = CreateUiObject("bar", &card.transform());
      auto* brt = bar.GetComponent<RectTransform>();
      brt->anchorMin = {0.6f, 0.7f};
      brt->anchorMax = {0.95f, 0.9f};
      brt->sizeDelta = {0, 0};
      auto& fill = bar.AddComponent<Image>();
      fill.type = ImageType::Filled;
      fill.fillMethod = FillMethod::Horizontal;
      fill.fillAmount = 0.3f + 0.1f * (col % 5);

      for (int t = 0; t < 2; ++t) {
        auto& label = CreateUiObject("label", &card.transform());
        auto* lrt = label.GetComponent<RectTransform>();
        lrt->anchorMin = {0.15f + 0.45f * t, 0};
        lrt->anchorMax = {0.6f + 0.4f * t, 1};
        lrt->sizeDelta = {0, 0};
        auto& text = label.AddComponent<Text>(kTexts[(row * 5 + col + t) % 6], 16, glm::vec4(0.2f, 0.15f, 0.1f, 1));
        text.alignment = TextAnchor::MiddleLeft;
        if (t == 1) scene.counters.push_back(&text);
        ++texts;
      }
      elements += 5;
    }
  }
  (void)elements;
  (void)texts;
  return scene;
}

void Setup() {
  Engine::Shutdown();
  Input::Reset();
  Screen::SetSize(1334, 750);
  UiSystem::Install(true);
}

// Static interface: nothing changes between frames (texts laid out once).
void BM_UiFrame500Elements200Texts(benchmark::State& state) {
  Setup();
  Build();
  for (int i = 0; i < 3; ++i) {  // glyphs rasterised, layouts cached
    Engine::RunFrame(1.0 / 60);
    UiBatch::Clear();
  }
  for (auto _ : state) {
    Input::InjectPointerMove(0, {400.0f + (state.iterations() % 100), 300});
    Engine::RunFrame(1.0 / 60);
    benchmark::DoNotOptimize(UiBatch::submittedThisFrame());
    state.counters["quads"] = static_cast<double>(UiBatch::submittedThisFrame());
    UiBatch::Clear();
  }
  Engine::Shutdown();
}
BENCHMARK(BM_UiFrame500Elements200Texts)->Unit(benchmark::kMillisecond);

// The same with ten counters changing every frame (coins, timers).
void BM_UiFrameWithChangingCounters(benchmark::State& state) {
  Setup();
  Scene scene = Build();
  for (int i = 0; i < 3; ++i) {
    Engine::RunFrame(1.0 / 60);
    UiBatch::Clear();
  }
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (int k = 0; k < 10; ++k) scene.counters[k * 7]->text = "コイン " + std::to_string(tick + k);
    Engine::RunFrame(1.0 / 60);
    benchmark::DoNotOptimize(UiBatch::submittedThisFrame());
    UiBatch::Clear();
  }
  Engine::Shutdown();
}
BENCHMARK(BM_UiFrameWithChangingCounters)->Unit(benchmark::kMillisecond);

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The static interface drawn for real: layout, batch, and the renderer's vertex upload
// and draws (the driver's work in this thread included), ten counters changing. The
// swap is outside the measured time: it waits for the rasterizer, not for our CPU.
void BM_UiFrameDrawnThroughGl(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Engine::Shutdown();
  Input::Reset();
  auto backend = CreateSdlGlBackend();
  BackendConfig config;
  config.width = 1334;
  config.height = 750;
  if (!backend->Init(config) || !Renderer::Init(false)) {
    state.SkipWithError("no OpenGL 3.3 window");
    return;
  }
  UiSystem::Install(true);
  Scene scene = Build();
  for (int i = 0; i < 5; ++i) {
    Engine::RunFrame(1.0 / 60);
    backend->Present();
  }
  int tick = 0;
  double cpu = 0, renderer = 0;
  for (auto _ : state) {
    ++tick;
    for (int k = 0; k < 10; ++k) scene.counters[k * 7]->text = "コイン " + std::to_string(tick + k);
    backend->PumpEvents();
    double begin = ThreadMs();
    Engine::RunFrame(1.0 / 60);
    cpu += ThreadMs() - begin;
    renderer += Renderer::stats().cpuMilliseconds;
    state.PauseTiming();
    backend->Present();
    state.ResumeTiming();
  }
  double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_cpu_ms"] = cpu / n;
  state.counters["renderer_cpu_ms"] = renderer / n;
  state.counters["draw_calls"] = Renderer::stats().drawCalls;
  Engine::Shutdown();
  Renderer::Shutdown();
  backend->Shutdown();
}
BENCHMARK(BM_UiFrameDrawnThroughGl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A 128 x 128 picture filled radially, its amount moving by one mask step or more every
// iteration, so each one remakes the mask's alpha and hands it to the texture.
// state.range(0): 1 when the ring also pulses (grows and shrinks a little each frame,
// as a tween makes it), which keeps its shape and so its per-texel angles.
void BM_RadialMaskAnimatedAmount(benchmark::State& state) {
  Setup();
  auto& canvas = CreateCanvas("Canvas");
  auto& o = CreateUiObject("ring", &canvas.transform());
  auto* rt = o.GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->sizeDelta = {128, 128};
  std::vector<uint8_t> rgba(128 * 128 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + (i >> 9));
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = CreateTextureRGBA(128, 128, rgba.data(), true);
  sprite->size = {128, 128};
  auto& image = o.AddComponent<Image>(sprite);
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = 2;
  image.fillClockwise = false;
  std::vector<LocalQuad> quads;
  int64_t i = 0;
  for (auto _ : state) {
    image.fillAmount = static_cast<float>(16 + (i * 7) % 990) / 1024;
    if (state.range(0)) rt->sizeDelta = glm::vec2(120 + static_cast<float>(i % 16));
    ++i;
    quads.clear();
    image.Populate(quads);
    benchmark::DoNotOptimize(quads.data());
  }
  Engine::Shutdown();
}
BENCHMARK(BM_RadialMaskAnimatedAmount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
