// Frame cost of the engine core: 10,000 live objects with one updating component each
// (target: at most 1 ms per frame).
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace {

struct Spinner : platform::Component {
  float angle = 0;
  void Update() override { angle += platform::Time::deltaTime() * 90.0f; }
};

void BM_FrameWith10000UpdatingObjects(benchmark::State& state) {
  platform::Engine::Shutdown();
  for (int i = 0; i < 10000; ++i) platform::GameObject::Create("o").AddComponent<Spinner>();
  platform::Engine::RunFrame(1.0 / 60);  // Start calls
  for (auto _ : state) platform::Engine::RunFrame(1.0 / 60);
  platform::Engine::Shutdown();
}
BENCHMARK(BM_FrameWith10000UpdatingObjects)->Unit(benchmark::kMillisecond);

}  // namespace
