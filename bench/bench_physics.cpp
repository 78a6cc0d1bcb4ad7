// Cost of one fixed step of a busy room: 20 small rigid bodies, 15 static boxes, 2
// character capsules walking, 30 triggers (target: at most 0.3 ms per fixed step).
// Each frame of 1/60 s is exactly one fixed step, so the frame time is the step time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics_scene.h"

namespace {

using namespace platform;
using namespace physicstest;

// Walks its capsule round a circle.
struct Circler : Component {
  CharacterController* cc = nullptr;
  float phase = 0;
  void Update() override {
    phase += Time::deltaTime();
    cc->Move(glm::vec3(std::cos(phase), 0, std::sin(phase)) * (1.5f * Time::deltaTime()));
  }
};

// Kicks one body of the room each step, so the room never settles into sleep.
struct Kicker : Component {
  std::vector<Rigidbody*> bodies;
  size_t next = 0;
  void FixedUpdate() override {
    Rigidbody* b = bodies[next++ % bodies.size()];
    b->AddForce({Random::Range(-1.0f, 1.0f), 2.5f, Random::Range(-1.0f, 1.0f)}, ForceMode::VelocityChange);
  }
};

void BuildRoom(bool keepAwake) {
  StartEmptyScene("BusyRoom");
  Random::Seed(7);
  MakeFloor(6);
  for (int i = 0; i < 15; ++i) {
    float a = i * 0.42f;
    MakeBox("furniture" + std::to_string(i), {4.5f * std::cos(a), 0.3f, 4.5f * std::sin(a)}, {0.8f, 0.6f, 0.5f}, 0);
  }
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 20; ++i) {
    glm::vec3 p(Random::Range(-3.0f, 3.0f), 0.5f + 0.2f * i, Random::Range(-3.0f, 3.0f));
    GameObject& o = i % 2 ? MakeBall("food" + std::to_string(i), p, 0.08f, 0.2f)
                          : MakeBox("toy" + std::to_string(i), p, glm::vec3(0.15f), 0.3f);
    bodies.push_back(o.GetComponent<Rigidbody>());
  }
  for (int i = 0; i < 30; ++i) {
    float a = i * 0.21f;
    MakeTrigger("coin" + std::to_string(i), {2.5f * std::cos(a), 0.2f, 2.5f * std::sin(a)}, glm::vec3(0.3f));
  }
  for (int i = 0; i < 2; ++i) {
    auto& cc = MakeCharacter("walker" + std::to_string(i), {i ? 1.5f : -1.5f, 0, 0});
    auto& c = cc.gameObject().AddComponent<Circler>();
    c.cc = &cc;
    c.phase = i * 3.0f;
  }
  if (keepAwake) GameObject::Create("kicker").AddComponent<Kicker>().bodies = bodies;
  Frames(120);  // things land and the capsules get going
}

void BM_BusyRoomStep(benchmark::State& state) {
  BuildRoom(state.range(0) != 0);
  for (auto _ : state) Engine::RunFrame(1.0 / 60);
  Engine::Shutdown();
}
BENCHMARK(BM_BusyRoomStep)->Arg(0)->Arg(1)->ArgName("kicked")->Unit(benchmark::kMillisecond);

}  // namespace
