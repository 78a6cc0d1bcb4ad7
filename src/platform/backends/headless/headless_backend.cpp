// Headless backend: keeps the screen size it was given and paces frames by a clock.
#include "platform/backends/headless/headless_backend.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/core/screen.h"
#include "platform/core/time.h"

namespace platform {
namespace {

// Supplies frame timing without a window: a positive fixed step is returned as is, otherwise the
// call sleeps until the frame is due and returns the measured time. OpenWindow only stores the
// size and starts the clock, so PublishScreen must come after it or Screen would get 0 by 0.
class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(double fixedStep) : fixedStep_(fixedStep) {}

  bool OpenWindow(const BackendConfig& config) override {
    size_ = {config.width, config.height};
    last_ = Clock::now();
    return true;
  }
  void PublishScreen() override { Screen::SetSize(size_.first, size_.second); }
  void Shutdown() override {}
  bool IsHeadless() const override { return true; }
  bool PumpEvents() override { return true; }
  void Present() override {}

  double WaitForNextFrame() override {
    if (fixedStep_ > 0) return fixedStep_;
    int fps = Time::targetFrameRate();
    if (fps > 0) {
      auto frame = std::chrono::duration<double>(1.0 / fps);
      // At 50 fps a frame is due 20 ms after `last_`; a late one skips the sleep.
      auto due = last_ + std::chrono::duration_cast<Clock::duration>(frame);
      if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - last_).count();
    // Counting from the actual time rather than `due` means lateness is not made up by shorter
    // frames.
    last_ = now;
    return elapsed;
  }

 private:
  using Clock = std::chrono::steady_clock;
  double fixedStep_;
  std::pair<int, int> size_{0, 0};
  Clock::time_point last_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(double fixedStepSeconds) {
  return std::make_unique<HeadlessBackend>(fixedStepSeconds);
}

}  // namespace platform
