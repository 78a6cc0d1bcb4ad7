// The frame loop. RunFrame() advances time and makes every call of one frame in this
// order (the one place the order is written; engine.cpp gives the reason per stage):
//
//   1 Input       backends pump events, scripts feed input, services deliver results
//   2 Start       components enabled since the last frame get Start
//   3 FixedStep   per fixed step: FixedUpdate, then FixedStep hooks (physics, contacts)
//   4 Update
//   5 Sequences   timed sequences whose wait is over
//   6 Invokes     delayed calls that are due
//   7 Tweens      tween hooks
//   8 LateUpdate
//   9 Render      render hooks (cameras, UI, screenshots)
//  10 EndOfFrame  deferred destruction, a pending scene load, end-of-frame hooks
//
// Modules attach their work to a stage with AddHook; hooks of one stage run in the
// order they were added. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class FrameStage { Input, FixedStep, Tweens, Render, EndOfFrame };

class Engine {
 public:
  // FixedStep hooks receive the fixed step in seconds; the others the scaled frame delta.
  static int AddHook(FrameStage stage, std::string name, std::function<void(float dt)> hook);
  static void RemoveHook(int id);

  // Runs one frame that lasted realDelta seconds of real time.
  static void RunFrame(double realDelta);

  static void RequestQuit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  // Longest scaled step one frame may take, so a stall does not explode the fixed steps.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  // Destroys every object, stops all sequences, forgets hooks, resets time and the
  // scene registry: the state of a fresh process (tests, end of run).
  static void Shutdown();

 private:
  static inline bool quitRequested_ = false;
  static inline double fixedAccumulator_ = 0;
};

}  // namespace platform
