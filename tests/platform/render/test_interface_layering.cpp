// The interface over a 3D scene, drawn for real and read back: opaque quads go in before
// the scene (writing depth) and the rest after it, and the result must still look as if
// every quad were painted in submission order over the room. Needs a display; skips
// without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "platform/render/ui_batch.h"
#include "test_window.h"

using namespace platform;

namespace {

// Submits the same quads every frame: B (opaque) covers part of A, C blends over B.
class LayeredQuads : public Component {
 public:
  void Update() override {
    UiBatch::Submit(UiQuad::Rect({100, 100}, {200, 200}, {1, 1, 1, 0.5f}));  // A
    UiQuad b = UiQuad::Rect({200, 200}, {200, 200}, {1, 0, 0, 1});         // B
    b.opaque = true;
    UiBatch::Submit(b);
    UiBatch::Submit(UiQuad::Rect({350, 350}, {150, 150}, {0, 0, 0, 0.5f}));  // C
    UiQuad d = UiQuad::Rect({600, 100}, {100, 100}, {1, 1, 0, 1});           // D, over a near box
    d.opaque = true;
    UiBatch::Submit(d);
    // Far off screen on both sides, as a broken layout might put one: drawn as nothing.
    for (float at : {-3e30f, 1e30f}) {
      UiQuad far = UiQuad::Rect({at, at}, {2e30f, 2e30f}, {1, 0, 1, 1});
      far.opaque = true;
      UiBatch::Submit(far);
    }
  }
};

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const std::vector<uint8_t>& rgba, int w, int x, int y) {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2]};
}

// Draws the scene with the camera covering `rect` of the screen and returns the frame.
bool DrawFrame(glm::vec4 rect, std::vector<uint8_t>& rgba, int& w, int& h) {
  TestWindow window;
  if (!window.Open()) return false;
  SceneManager::Register("Layering", [rect] {
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetPosition({0, 0, -5});
    cam.transform().LookAt({0, 0, 0});
    auto& c = cam.AddComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.backgroundColor = {0, 0, 1, 1};
    c.rect = rect;
    // A green wall filling the view, and a box right in front of the camera.
    auto green = Material::Create({0, 1, 0, 1});
    green->unlit = true;
    GameObject& wall = GameObject::Create("Wall");
    wall.AddComponent<MeshRenderer>(Mesh::Box({40, 40, 0.1f}), green);
    GameObject& nearBox = GameObject::Create("NearBox");
    nearBox.transform().SetPosition({0, 0, -4.6f});
    nearBox.AddComponent<MeshRenderer>(Mesh::Box({3, 3, 0.1f}), green);
    GameObject::Create("Quads").AddComponent<LayeredQuads>();
  });
  if (!SceneManager::LoadSceneNow("Layering")) return false;
  const auto path = std::filesystem::temp_directory_path() / ("nimlet_layers_" + std::to_string(getpid()) + ".png");
  for (int frame = 1; frame <= 3; ++frame) {
    if (frame == 3 && !Renderer::RequestScreenshot(path.string())) return false;
    window.Frame();
  }
  window.Close();
  bool ok = Renderer::ReadPng(path.string(), w, h, rgba);
  std::filesystem::remove(path);
  return ok;
}

}  // namespace

// The full-screen camera takes the opaque quads before its scene; a camera that leaves
// part of the screen uncovered draws every quad after it. Both must look the same.
TEST(InterfaceLayering, QuadsLookPaintedInOrderOverTheScene) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  for (glm::vec4 rect : {glm::vec4(0, 0, 1, 1), glm::vec4(0, 0, 0.9f, 1)}) {
    SCOPED_TRACE(rect.z < 1 ? "camera covering part of the screen" : "full-screen camera");
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(DrawFrame(rect, rgba, w, h));
    ASSERT_EQ(w, 1334);
    struct Probe {
      int x, y;
      Rgb want;
      const char* what;
    } probes[] = {
        {150, 150, {128, 255, 128}, "A half white over the wall"},
        {250, 250, {255, 0, 0}, "B hides A where it lies above it"},
        {375, 375, {128, 0, 0}, "C half black over B"},
        {450, 450, {0, 128, 0}, "C half black over the wall"},
        {650, 150, {255, 255, 0}, "D stays above a box right in front of the camera"},
        {900, 400, {0, 255, 0}, "the wall where no quad lies"},
    };
    for (const Probe& p : probes) {
      Rgb got = PixelAt(rgba, w, p.x, p.y);
      EXPECT_NEAR(got.r, p.want.r, 3) << p.what;
      EXPECT_NEAR(got.g, p.want.g, 3) << p.what;
      EXPECT_NEAR(got.b, p.want.b, 3) << p.what;
    }
  }
}

namespace {

bool coverBox = true;

// An opaque card over the middle of the screen, or a see-through one.
class MiddleCard : public Component {
 public:
  void Update() override {
    UiQuad q = UiQuad::Rect({467, 175}, {400, 400}, {1, 1, 1, coverBox ? 1.0f : 0.5f});
    q.opaque = coverBox;
    UiBatch::Submit(q);
  }
};

}  // namespace

// A mesh wholly behind an opaque card is not drawn; behind a see-through one it is.
TEST(InterfaceLayering, MeshesHiddenBehindAnOpaqueCardAreNotDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open());
  SceneManager::Register("Hidden", [] {
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetPosition({0, 0, -5});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;
    GameObject::Create("SmallBox").AddComponent<MeshRenderer>(Mesh::Box({0.5f, 0.5f, 0.5f}), Material::Create());
    GameObject::Create("Card").AddComponent<MiddleCard>();
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Hidden"));
  auto culled = [&] {
    window.Frame();
    return Renderer::stats().culled;
  };
  coverBox = false;
  int drawn = culled();
  coverBox = true;
  EXPECT_EQ(culled(), drawn + 1) << "the box lies wholly behind the opaque card";
  coverBox = false;
  EXPECT_EQ(culled(), drawn);
}
