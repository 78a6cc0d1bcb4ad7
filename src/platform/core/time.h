// Engine time: frame time, time scale, unscaled time, frame count and the fixed step.
// Values are set by the frame loop (engine.cpp) and read by everyone. Seconds throughout.
// Main thread only.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  // Scaled: stands still while the time scale is 0.
  static double time() { return time_; }
  static float deltaTime() { return deltaTime_; }
  // Unscaled: runs on whatever the time scale is.
  static double unscaledTime() { return unscaledTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }

  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }
  // True while fixed-step callbacks run; deltaTime() then reads the fixed step.
  static bool inFixedTimeStep() { return inFixedStep_; }

  static int64_t frameCount() { return frameCount_; }

  // Frames per second the frame loop aims at; 0 means as fast as possible.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

  // Puts every value back to its start-up state (tests, a fresh run).
  static void Reset();

 private:
  friend class Engine;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline float frameDeltaTime_ = 0;
  static inline float timeScale_ = 1;
  static inline float fixedDeltaTime_ = 1.0f / 60.0f;
  static inline bool inFixedStep_ = false;
  static inline int64_t frameCount_ = 0;
  static inline int targetFrameRate_ = 60;
};

}  // namespace platform
