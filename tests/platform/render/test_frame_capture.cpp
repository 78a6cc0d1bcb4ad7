// What the renderer leaves out or merges, seen through a recorded frame: the recording
// holds every draw of the frame, interface quads of two textures batch where they do
// not overlap and keep their order where they do, and a faded-out blended mesh costs no
// draw. Needs a display; skips without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/frame_capture.h"
#include "platform/render/render.h"
#include "platform/render/ui_batch.h"
#include "test_window.h"

using namespace platform;

namespace {

// A clear is recorded as a command too, so it is left out here; the comparison adds 0 or 1 per
// command.
int Draws(const FrameCapture& f) {
  int n = 0;
  for (const CapturedCommand& c : f.commands) n += c.kind != CapturedCommand::Kind::Clear;
  return n;
}

// Builds a 4x4 single-colour texture: 64 bytes, filled in steps of four, so the last pixel starts
// at byte 60.
std::shared_ptr<Texture> Plain(glm::u8vec4 rgba) {
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) std::copy(&rgba[0], &rgba[0] + 4, &px[i]);
  return CreateTextureRGBA(4, 4, px.data(), false);
}

// Global because the scene is loaded once and its component reads the flag in each Update; the
// test must set it before running the frame it should affect.
bool overlapping = false;

// Red and blue quads in turn; with `overlapping`, three more stacked over each other.
class TwoTextureQuads : public Component {
 public:
  std::shared_ptr<Texture> red = Plain({255, 0, 0, 255}), blue = Plain({0, 0, 255, 255});
  void Update() override {
    // Left edges fall at 100, 300, 500 and 700 with 100 units of width, so no two touch. The
    // textures alternate, so reaching two draws means merging quads that were not submitted next
    // to each other.
    for (int i = 0; i < 4; ++i)
      UiBatch::Submit(UiQuad::Rect({100.0f + 200.0f * i, 100}, {100, 100}, glm::vec4(1), i % 2 ? blue : red));
    if (!overlapping) return;
    UiBatch::Submit(UiQuad::Rect({150, 400}, {100, 100}, glm::vec4(1), red));
    UiBatch::Submit(UiQuad::Rect({200, 450}, {100, 100}, {1, 1, 1, 0.5f}, blue));
    // Covers part of the blue quad above, so it can't join the earlier red batch: red, blue, red
    // makes three draws.
    UiBatch::Submit(UiQuad::Rect({220, 470}, {100, 100}, {1, 1, 1, 0.5f}, red));
  }
};

}  // namespace

TEST(FrameCapture, InterfaceQuadsBatchByTextureWithoutChangingThePicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open());
  SceneManager::Register("Batching", [] { GameObject::Create("Quads").AddComponent<TwoTextureQuads>(); });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Batching"));
  struct Case {
    bool overlapping;
    int draws;
    const char* what;
  } cases[] = {
      {false, 2, "four quads apart, two textures: one draw a texture"},
      {true, 3, "the last red quad lies over a blue one: it must come after it"},
  };
  // The process id keeps test processes running at the same time from overwriting each other's
  // picture.
  const auto path = std::filesystem::temp_directory_path() / ("nimlet_batching_" + std::to_string(getpid()) + ".png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    overlapping = c.overlapping;
    window.Frame();
    FrameCapture frame;
    // Recording and screenshot are both requested before the same Frame call, so the draw counts
    // and the pixels describe one frame.
    CaptureNextFrame(&frame);
    ASSERT_TRUE(Renderer::RequestScreenshot(path.string()));
    window.Frame();
    ASSERT_TRUE(frame.done);
    EXPECT_EQ(Draws(frame), c.draws);
    EXPECT_EQ(Draws(frame), Renderer::stats().drawCalls) << "the recording holds every draw";
    ASSERT_FALSE(frame.programs.empty());
    EXPECT_NE(frame.programs[0].vertexSource.find("void main"), std::string::npos);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Renderer::ReadPng(path.string(), w, h, rgba));
    auto at = [&](int x, int y) { return glm::ivec3(glm::make_vec3(&rgba[(static_cast<size_t>(y) * w + x) * 4])); };
    EXPECT_EQ(at(150, 150), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(350, 150), glm::ivec3(0, 0, 255));
    if (c.overlapping) {
      // Red, then blue at half, then red at half: painted in that order.
      glm::ivec3 got = at(240, 490);
      // The pixel lies inside all three stacked quads. Red 255 under half blue gives about (128,
      // 0, 128), and half red over that gives (191, 0, 64). Had the last red been merged into the
      // first batch, blue would end on top and red would read about 128.
      EXPECT_NEAR(got.r, 191, 3);
      EXPECT_NEAR(got.b, 64, 3);
    }
  }
  std::filesystem::remove(path);
}

TEST(FrameCapture, FadedBlendedMeshesAreNotDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open());
  // Static so the captureless scene lambda can assign it and the loop below can change its alpha
  // between frames.
  static std::shared_ptr<Material> glass;
  SceneManager::Register("Faded", [] {
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetPosition({0, 0, -5});
    cam.AddComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;
    glass = Material::Create({1, 1, 1, 0});
    glass->blend = BlendMode::AlphaBlend;
    glass->twoSided = true;
    GameObject::Create("Pane").AddComponent<MeshRenderer>(Mesh::Box({2, 2, 0.1f}), glass);
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Faded"));
  struct Case {
    float alpha;
    int draws;
  } cases[] = {{0, 0}, {0.001f, 0}, {0.01f, 1}, {0.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    glass->color.a = c.alpha;
    window.Frame();
    EXPECT_EQ(Renderer::stats().drawCalls, c.draws);
  }
  // Drops the test's reference while the window is still open; a static would otherwise hold it
  // until the process exits.
  glass.reset();
}
