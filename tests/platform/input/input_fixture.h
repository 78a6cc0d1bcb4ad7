// Fixture of the input tests: a fresh engine with the input hook, frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"

namespace inputtest {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Shutdown();
    platform::Input::Reset();
    platform::Gestures::Reset();
    platform::Screen::SetSize(1334, 750);
    platform::Screen::SetDpi(96);
    platform::Input::Install();
  }
  void TearDown() override {
    platform::Engine::Shutdown();
    platform::Input::Reset();
    platform::Gestures::Reset();
    platform::Screen::SetDpi(96);
  }
  static void Frame() { platform::Engine::RunFrame(1.0 / 60); }
};

}  // namespace inputtest
