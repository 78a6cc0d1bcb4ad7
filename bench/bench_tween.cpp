// Frame cost of the tween service: 1,000 running tweens must cost at most 0.5 ms per
// frame. Each case times whole Engine::RunFrame calls at 60 fps; the baseline case has the
// same objects and no tweens, so the difference is the tweens' share.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace {

using platform::Engine;
using platform::GameObject;
using platform::LoopType;
using platform::Tween;
using platform::TweenArgs;

constexpr int kTweens = 1000;
float valueSink = 0;  // where value tweens write, so their callbacks do real work

enum class Mix { None, Move, Mixed, Path };

TweenArgs Looping(float time, const char* ease) {
  TweenArgs a;
  a.time = time;
  a.easeType = ease;
  a.loopType = LoopType::PingPong;
  return a;
}

void Populate(Mix mix) {
  for (int i = 0; i < kTweens; ++i) {
    GameObject& o = GameObject::Create("t" + std::to_string(i));
    o.transform().SetLocalPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
    const float time = 0.5f + (i % 17) * 0.1f;  // spread so runs end on different frames
    switch (mix) {
      case Mix::None:
        break;
      case Mix::Move: {
        TweenArgs a = Looping(time, "easeInOutQuad");
        a.y = 2;
        a.isLocal = true;
        Tween::MoveTo(o, a);
        break;
      }
      case Mix::Mixed:
        // What a busy room plays: pulses, bobbing, turning, fades and a few shakes.
        switch (i % 5) {
          case 0: {
            TweenArgs a = Looping(time, "easeOutQuad");
            a.x = a.y = 1.2f;
            Tween::ScaleTo(o, a);
            break;
          }
          case 1: {
            TweenArgs a = Looping(time, "easeOutQuad");
            a.y = -0.2f;
            Tween::MoveBy(o, a);
            break;
          }
          case 2: {
            TweenArgs a = Looping(time, "easeInOutQuad");
            a.y = 180;
            a.isLocal = true;
            Tween::RotateTo(o, a);
            break;
          }
          case 3:
            Tween::ValueTo(o, 0.0f, 1.0f, Looping(time, "easeOutBack"), [](float v) { valueSink += v; });
            break;
          default: {
            TweenArgs a = Looping(time, "linear");
            a.y = 0.1f;
            Tween::ShakeScale(o, a);
            break;
          }
        }
        break;
      case Mix::Path: {
        TweenArgs a = Looping(time * 4, "linear");
        glm::vec3 p = o.transform().localPosition();
        a.path = {p, p + glm::vec3(1, 1, 0), p + glm::vec3(2, 0, 1), p + glm::vec3(3, 2, 2), p + glm::vec3(4, 0, 0)};
        a.orientToPath = true;
        Tween::MoveTo(o, a);
        break;
      }
    }
  }
}

void RunCase(benchmark::State& state, Mix mix) {
  Engine::Shutdown();
  Populate(mix);
  Engine::RunFrame(1.0 / 60);  // starts and first steps
  for (auto _ : state) Engine::RunFrame(1.0 / 60);
  state.counters["tweens"] = Tween::Count();
  Engine::Shutdown();
}

void BM_Frame1000ObjectsNoTweens(benchmark::State& state) { RunCase(state, Mix::None); }
void BM_Frame1000MoveTweens(benchmark::State& state) { RunCase(state, Mix::Move); }
void BM_Frame1000MixedTweens(benchmark::State& state) { RunCase(state, Mix::Mixed); }
void BM_Frame1000PathTweens(benchmark::State& state) { RunCase(state, Mix::Path); }

BENCHMARK(BM_Frame1000ObjectsNoTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000MoveTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000MixedTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000PathTweens)->Unit(benchmark::kMicrosecond);

// Starting 1,000 tweens in one frame (a gift of many hearts), then stepping them once.
void BM_Start1000Tweens(benchmark::State& state) {
  Engine::Shutdown();
  Populate(Mix::None);
  std::vector<GameObject*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(GameObject::Find("t" + std::to_string(i)));
  for (auto _ : state) {
    for (GameObject* o : objects) {
      TweenArgs a;
      a.y = 3;
      a.time = 1;
      Tween::MoveTo(*o, a);
    }
    Engine::RunFrame(1.0 / 60);
    state.PauseTiming();
    Tween::StopAll();
    Engine::RunFrame(1.0 / 60);
    state.ResumeTiming();
  }
  Engine::Shutdown();
}
BENCHMARK(BM_Start1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
