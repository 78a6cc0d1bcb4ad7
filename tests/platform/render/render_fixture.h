// Shared by the render tests: a headless renderer and a clean engine per test.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"

class HeadlessRender : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Shutdown();
    platform::Screen::SetSize(1334, 750);
    ASSERT_TRUE(platform::Renderer::Init(true));
  }
  void TearDown() override {
    platform::Engine::Shutdown();
    platform::Renderer::Shutdown();
    platform::RenderSettings::Reset();
    platform::Screen::SetSize(1334, 750);
  }
};
