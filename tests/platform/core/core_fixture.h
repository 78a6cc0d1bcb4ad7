// Shared fixture of the core tests: a fresh engine per test, frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"

namespace coretest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Engine::Shutdown(); }
  void TearDown() override { platform::Engine::Shutdown(); }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) platform::Engine::RunFrame(dt);
  }
};

}  // namespace coretest
