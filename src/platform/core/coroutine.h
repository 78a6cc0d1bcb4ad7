// Timed sequences: C++20 coroutines owned by a component.
//
//   Task Blink(Renderer& r) {
//     for (;;) { r.Toggle(); co_await Wait(0.5); }
//   }
//   component.StartCoroutine(Blink(renderer));
//
// A Task starts running at once when it is started and runs until its first wait. The
// scheduler resumes it after Update in the frame its wait is over. A Task is stopped
// when its owner is destroyed, when its owner's object is deactivated, on
// StopCoroutine / StopAllCoroutines, and with its scene. `co_await OtherTask()` runs a
// nested sequence to its end before going on. Main thread only.
//
// g++ 12 trap: a temporary that owns something (a lambda capturing a shared_ptr or a
// string by value, a std::string argument) inside a `co_await` expression that
// suspends is destroyed once too often. Capture by reference the locals of the
// sequence (`WaitUntil([&request] { ... })`: the frame outlives the wait), or build
// such values in a statement of their own before the co_await.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

enum class WaitKind { None, NextFrame, ScaledTime, UnscaledTime, Condition, Child };

class Task {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double resumeAt = 0;       // ScaledTime / UnscaledTime
    int64_t resumeFrame = 0;   // NextFrame
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;  // owned while waiting on it

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a Task from another Task runs it as a nested sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct ConditionAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Task::Handle h) noexcept {
    h.promise().waitKind = WaitKind::Condition;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

// Seconds of scaled time: stands still while the time scale is 0.
inline WaitAwaiter Wait(double seconds) { return {WaitKind::ScaledTime, seconds}; }
// Seconds of unscaled time.
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::UnscaledTime, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
// Checked once per frame after Update; goes on in the first frame it holds.
inline ConditionAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
inline ConditionAwaiter WaitWhile(std::function<bool()> condition) {
  return {[c = std::move(condition)] { return !c(); }};
}

// Identifies a started coroutine so it can be stopped; 0 is none.
using CoroutineId = uint64_t;

}  // namespace platform
