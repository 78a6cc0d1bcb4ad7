// The Sandbox frame drawn for real and read back from the PNG: the right size and not
// blank. Needs a display; CI runs it under xvfb-run, elsewhere it skips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "sandbox/sandbox.h"
#include "test_window.h"

using namespace platform;

TEST(SandboxScreenshot, FrameIsDrawnAndNotBlank) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open());
  RegisterSandboxScene();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
  const auto path = std::filesystem::temp_directory_path() / ("nimlet_sandbox_" + std::to_string(getpid()) + ".png");
  for (int frame = 1; frame <= 30; ++frame) {
    if (frame == 30) {
      ASSERT_TRUE(Renderer::RequestScreenshot(path.string()));
    }
    window.Frame();
  }
  EXPECT_GT(Renderer::stats().drawCalls, 10);
  EXPECT_GT(Renderer::stats().particles, 0) << "the sparkles and the steam are alive";
  window.Close();

  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(Renderer::ReadPng(path.string(), w, h, rgba));
  std::filesystem::remove(path);
  EXPECT_EQ(w, 1334);
  EXPECT_EQ(h, 750);
  // Not blank: many colours, real contrast, and the room's warm cardboard dominates.
  double sum = 0, sumSq = 0, red = 0, blue = 0;
  std::vector<bool> seen(1 << 15);
  size_t distinct = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    double l = 0.3 * rgba[i] + 0.59 * rgba[i + 1] + 0.11 * rgba[i + 2];
    sum += l;
    sumSq += l * l;
    red += rgba[i];
    blue += rgba[i + 2];
    size_t key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
    if (!seen[key]) {
      seen[key] = true;
      ++distinct;
    }
  }
  double n = static_cast<double>(rgba.size() / 4);
  double mean = sum / n, stddev = std::sqrt(sumSq / n - mean * mean);
  EXPECT_GT(distinct, 500u);
  EXPECT_GT(stddev, 20);
  EXPECT_GT(mean, 60);
  EXPECT_GT(red, blue * 1.2);
}

// The program compiles the renderer's programs while the first scene is still being
// built, and a start that stops there shuts the renderer down before Init. Either way
// the frame drawn afterwards is the full one.
TEST(SandboxScreenshot, ProgramsPreparedBeforeInitDrawTheFrame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open(false));
  ASSERT_TRUE(Renderer::PrepareGl());
  Renderer::Shutdown();  // a start refused before Init
  ASSERT_TRUE(Renderer::PrepareGl());
  RegisterSandboxScene();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
  ASSERT_TRUE(Renderer::Init(false));
  const auto path = std::filesystem::temp_directory_path() / ("nimlet_prepared_" + std::to_string(getpid()) + ".png");
  for (int frame = 1; frame <= 5; ++frame) {
    if (frame == 5) ASSERT_TRUE(Renderer::RequestScreenshot(path.string()));
    window.Frame();
  }
  EXPECT_GT(Renderer::stats().drawCalls, 10);
  window.Close();
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(Renderer::ReadPng(path.string(), w, h, rgba));
  std::filesystem::remove(path);
  std::vector<bool> seen(1 << 15);
  size_t distinct = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    size_t key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
    if (!seen[key]) seen[key] = true, ++distinct;
  }
  EXPECT_GT(distinct, 500u) << "the room, its interface and its particles";
}
