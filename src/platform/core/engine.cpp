// The frame loop; see engine.h for the order.
#include "platform/core/engine.h"

#include <algorithm>
#include <vector>

#include "platform/core/detail/object_registry.h"
#include "platform/core/detail/scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace platform {
namespace {

struct Hook {
  int id;
  FrameStage stage;
  std::string name;
  std::function<void(float)> fn;
};

std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

int nextHookId = 1;

void RunHooks(FrameStage stage, float dt) {
  // Copy the functions first: a hook may add or remove hooks.
  std::vector<std::function<void(float)>> due;
  for (const Hook& h : Hooks())
    if (h.stage == stage) due.push_back(h.fn);
  for (auto& fn : due) fn(dt);
}

}  // namespace

int Engine::AddHook(FrameStage stage, std::string name, std::function<void(float)> hook) {
  Hooks().push_back({nextHookId, stage, std::move(name), std::move(hook)});
  return nextHookId++;
}

void Engine::RemoveHook(int id) {
  auto& hooks = Hooks();
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.id == id; }), hooks.end());
}

void Engine::RunFrame(double realDelta) {
  ObjectRegistry& registry = ObjectRegistry::Get();
  Scheduler& scheduler = Scheduler::Get();

  realDelta = std::max(0.0, realDelta);
  double scaled = std::min(realDelta, kMaximumDeltaTime) * Time::timeScale_;
  ++Time::frameCount_;
  Time::unscaledDeltaTime_ = static_cast<float>(realDelta);
  Time::unscaledTime_ += realDelta;
  Time::frameDeltaTime_ = static_cast<float>(scaled);
  Time::deltaTime_ = Time::frameDeltaTime_;
  Time::time_ += scaled;

  // Input first, so that everything after sees this frame's pointer and keys.
  RunHooks(FrameStage::Input, Time::deltaTime_);
  // Start before any FixedUpdate or Update of a fresh component.
  registry.RunStarts();

  // Physics runs at its own fixed rate; contacts reach components after each step.
  fixedAccumulator_ += scaled;
  const double step = Time::fixedDeltaTime_;
  Time::inFixedStep_ = true;
  Time::deltaTime_ = Time::fixedDeltaTime_;
  while (fixedAccumulator_ + 1e-6 >= step) {
    fixedAccumulator_ -= step;
    registry.RunFixedUpdate();
    RunHooks(FrameStage::FixedStep, static_cast<float>(step));
  }
  Time::inFixedStep_ = false;
  Time::deltaTime_ = Time::frameDeltaTime_;

  registry.RunUpdate();
  // Sequences and delayed calls see the state Update left, as game code expects.
  scheduler.StepCoroutines();
  scheduler.StepInvokes();
  // Tweens after game logic, so a tween started this frame moves this frame.
  RunHooks(FrameStage::Tweens, Time::deltaTime_);
  // LateUpdate after everything moved: cameras follow their targets here.
  registry.RunLateUpdate();
  RunHooks(FrameStage::Render, Time::deltaTime_);

  // Destruction last, so no callback of this frame meets a half-destroyed object.
  registry.ProcessDestroyQueue();
  SceneManager::ProcessPendingLoad();
  registry.Compact();
  RunHooks(FrameStage::EndOfFrame, Time::deltaTime_);
}

void Engine::Shutdown() {
  ObjectRegistry::Get().DestroyEverything();
  Scheduler::Get().Clear();
  Hooks().clear();
  SceneManager::ResetForTests();
  ObjectRegistry::Get().activeSceneId = 1;
  Time::Reset();
  quitRequested_ = false;
  fixedAccumulator_ = 0;
}

void Time::Reset() {
  time_ = unscaledTime_ = 0;
  deltaTime_ = unscaledDeltaTime_ = frameDeltaTime_ = 0;
  timeScale_ = 1;
  fixedDeltaTime_ = 1.0f / 60.0f;
  inFixedStep_ = false;
  frameCount_ = 0;
  targetFrameRate_ = 60;
}

}  // namespace platform
