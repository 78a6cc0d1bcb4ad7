// The backend without a window or devices: tests, scripted runs and CI.
// With a fixed step every frame lasts exactly that long and nothing waits, so runs
// repeat exactly; without one, frames are paced in real time to the target rate.
#pragma once

#include <memory>

#include "platform/backends/backend.h"

namespace platform {

std::unique_ptr<Backend> CreateHeadlessBackend(double fixedStepSeconds);

}  // namespace platform
