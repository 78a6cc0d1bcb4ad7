// A GPU-only texture (an atlas page of a windowed run) as the screen shows it: each
// rectangle written goes up alone and leaves no CPU copy behind, what was never written
// stays clear, and a renderer shutting down reads it back so the next one shows it
// again. Needs a display; skips without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "platform/render/ui_batch.h"
#include "test_window.h"

using namespace platform;

namespace {

std::shared_ptr<Texture> page;

// Shows the whole texture at 1:1 from (100, 100).
class PageCard : public Component {
 public:
  void Update() override { UiBatch::Submit(UiQuad::Rect({100, 100}, {64, 64}, glm::vec4(1), page)); }
};

void LoadPageScene() {
  SceneManager::Register("GpuOnlyPage", [] {
    auto& camera = GameObject::Create("ScreenCamera").AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = glm::vec4(0, 0, 0, 1);
    GameObject::Create("Card").AddComponent<PageCard>();
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("GpuOnlyPage"));
}

// Draws a frame and returns the screen's colours at the texels asked for.
std::vector<glm::ivec3> Shown(TestWindow& window, const std::vector<glm::ivec2>& texels) {
  int w = 0;
  const std::vector<uint8_t> rgba = window.FrameWithScreenshot(w);
  EXPECT_FALSE(rgba.empty());
  std::vector<glm::ivec3> out;
  for (glm::ivec2 t : texels) {
    const size_t i = (static_cast<size_t>(100 + t.y) * w + 100 + t.x) * 4;
    out.push_back(i + 2 < rgba.size() ? glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]) : glm::ivec3(-1));
  }
  return out;
}

std::vector<uint8_t> Solid(int w, int h, std::vector<uint8_t> texel) {
  std::vector<uint8_t> out;
  for (int i = 0; i < w * h; ++i) out.insert(out.end(), texel.begin(), texel.end());
  return out;
}

}  // namespace

TEST(GpuOnlyTexture, ShowsEachRectangleKeepsNoCopyAndComesBackAfterTheRendererRestarts) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open());
  ASSERT_TRUE(GpuTexturesLive());
  page = CreateGpuOnlyTexture(64, 64, false, false);
  LoadPageScene();
  const std::vector<glm::ivec2> probes = {{6, 6}, {40, 40}, {30, 6}};
  const glm::ivec3 red(255, 0, 0), green(0, 255, 0), black(0);
  page->WriteRegion(4, 4, 8, 8, Solid(8, 8, {255, 0, 0, 255}).data());
  page->Apply();
  EXPECT_EQ(Shown(window, probes), (std::vector<glm::ivec3>{red, black, black}));
  EXPECT_EQ(page->cpuBytes(), 0u) << "the rows are freed once uploaded";
  // A second picture beside the first leaves it alone.
  page->WriteRegion(36, 36, 8, 8, Solid(8, 8, {0, 255, 0, 255}).data());
  page->Apply();
  EXPECT_EQ(Shown(window, probes), (std::vector<glm::ivec3>{red, green, black}));
  EXPECT_EQ(page->cpuBytes(), 0u);
  // Written but not drawn yet when the renderer goes: it comes back with the rest.
  page->WriteRegion(28, 4, 4, 4, Solid(4, 4, {0, 0, 255, 255}).data());
  page->Apply();
  window.Close();
  ASSERT_EQ(page->pixels().size(), 64u * 64 * 4);
  EXPECT_EQ(page->GetPixel(6, 6), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(page->GetPixel(40, 40), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(page->GetPixel(30, 6), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(page->GetPixel(20, 20), glm::vec4(0));

  ASSERT_TRUE(window.Open());
  LoadPageScene();
  EXPECT_EQ(Shown(window, probes), (std::vector<glm::ivec3>{red, green, glm::ivec3(0, 0, 255)}));
  EXPECT_EQ(page->cpuBytes(), 0u) << "uploaded whole, then dropped again";
  window.Close();
  page.reset();
}

// A coverage page reads back from its one channel.
TEST(GpuOnlyTexture, CoveragePagesReadBackTheirAlpha) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open());
  page = CreateGpuOnlyTexture(64, 64, true, false);
  LoadPageScene();
  page->WriteRegion(4, 4, 8, 8, std::vector<uint8_t>(64, 200).data());
  page->Apply();
  EXPECT_EQ(Shown(window, {{6, 6}, {40, 40}}), (std::vector<glm::ivec3>{glm::ivec3(200), glm::ivec3(0)}));
  window.Close();
  ASSERT_EQ(page->pixels().size(), 64u * 64);
  EXPECT_EQ(page->pixels()[6 * 64 + 6], 200);
  EXPECT_EQ(page->pixels()[40 * 64 + 40], 0);
  page.reset();
}
