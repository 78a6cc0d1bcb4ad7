// A picture camera with an interval draws every Nth frame while its picture is shown,
// draws at once when it has never drawn, and catches up when its picture is shown again
// after a while hidden. Needs a display; skips without one.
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

std::shared_ptr<Texture> picture;
bool showPicture = true;

// Shows the picture on a quad while showPicture holds, as a card would.
class PictureCard : public Component {
 public:
  void Update() override {
    if (showPicture) UiBatch::Submit(UiQuad::Rect({10, 10}, {64, 64}, glm::vec4(1), picture));
  }
};

// Draws a frame with a screenshot and returns the colour at the card's centre.
glm::ivec3 CardColour(TestWindow& window) {
  int w = 0;
  const std::vector<uint8_t> rgba = window.FrameWithScreenshot(w);
  EXPECT_FALSE(rgba.empty());
  if (rgba.size() < (static_cast<size_t>(42) * w + 43) * 4) return glm::ivec3(-1);
  const uint8_t* p = &rgba[(static_cast<size_t>(42) * w + 42) * 4];
  return glm::ivec3(p[0], p[1], p[2]);
}

// A scene with a screen camera, a picture camera clearing to `colour` and the card.
Camera* LoadPictureScene(const std::string& name, glm::vec4 colour) {
  static Camera* previewCamera = nullptr;
  SceneManager::Register(name, [colour] {
    GameObject::Create("ScreenCamera").AddComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;
    auto& c = GameObject::Create("PreviewCamera").AddComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.backgroundColor = colour;
    picture = CreateRenderTexture(32, 32);
    c.targetTexture = picture;
    previewCamera = &c;
    GameObject::Create("Card").AddComponent<PictureCard>();
  });
  return SceneManager::LoadSceneNow(name) ? previewCamera : nullptr;
}

}  // namespace

TEST(RenderTargetInterval, DrawsEveryOtherFrameAndCatchesUpWhenShownAgain) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  TestWindow window;
  ASSERT_TRUE(window.Open());
  showPicture = true;
  SceneManager::Register("Interval", [] {
    GameObject& screen = GameObject::Create("ScreenCamera");
    screen.AddComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;
    GameObject& preview = GameObject::Create("PreviewCamera");
    auto& c = preview.AddComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    picture = CreateRenderTexture(32, 32);
    c.targetTexture = picture;
    c.targetInterval = 2;
    GameObject::Create("Card").AddComponent<PictureCard>();
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Interval"));
  auto frame = [&] {
    window.Frame();
    return Renderer::stats().cameras;
  };
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(frame());
  // The first frame draws the picture; after that, every other frame.
  EXPECT_EQ(shown[0], 2);
  for (int i = 1; i + 1 < 6; ++i) EXPECT_EQ(shown[i] + shown[i + 1], 3) << "frames " << i << " and " << i + 1;

  // Hidden for a while: the picture camera rests; shown again: drawn in that frame.
  showPicture = false;
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(frame(), 1);
  showPicture = true;
  EXPECT_EQ(frame(), 2) << "a picture shown again is never stale";

  picture.reset();  // its GL objects go while the context lives
  window.Close();
}

// A window showing the card of one picture camera that clears to magenta.
class PictureCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    ASSERT_TRUE(window.Open());
    showPicture = true;
    previewCamera = LoadPictureScene(::testing::UnitTest::GetInstance()->current_test_info()->name(), {1, 0, 1, 1});
    ASSERT_NE(previewCamera, nullptr);
  }
  void TearDown() override {
    picture.reset();  // its GL objects go while the context lives
    window.Close();
  }
  TestWindow window;
  Camera* previewCamera = nullptr;
};

// The sampled picture follows its camera at most one frame late (it is taken
// at the start of the next frame, when the rasterizer has finished it).
TEST_F(PictureCameraTest, ShownPictureFollowsItsCameraWithinAFrame) {
  EXPECT_EQ(CardColour(window), glm::ivec3(255, 0, 255)) << "the first picture is shown in its first frame";
  previewCamera->backgroundColor = {0, 1, 1, 1};
  window.Frame();
  EXPECT_EQ(CardColour(window), glm::ivec3(0, 255, 255)) << "one frame later the card shows the new picture";
}

// A picture camera that stops clearing draws over its last picture, which the card
// keeps showing (not an older one), and clearing again shows the new colour.
TEST_F(PictureCameraTest, CameraDrawingOverItsPictureKeepsTheLastOne) {
  for (int i = 0; i < 3; ++i) window.Frame();
  // One picture in the new colour, then no more clearing: the older magenta one must
  // never come back.
  previewCamera->backgroundColor = {1, 1, 0, 1};
  window.Frame();
  previewCamera->clearFlags = CameraClearFlags::DepthOnly;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CardColour(window), glm::ivec3(255, 255, 0)) << "frame " << i;
  previewCamera->clearFlags = CameraClearFlags::SolidColor;
  previewCamera->backgroundColor = {0, 1, 1, 1};
  window.Frame();
  EXPECT_EQ(CardColour(window), glm::ivec3(0, 255, 255));
}

// Two cameras draw into one picture in the same frame, the second over the first: the
// card shows their picture every frame, never an older one.
TEST_F(PictureCameraTest, TwoCamerasIntoOnePictureShowTheirLatest) {
  auto& overlay = GameObject::Create("OverlayCamera").AddComponent<Camera>();
  overlay.clearFlags = CameraClearFlags::DepthOnly;
  overlay.targetTexture = picture;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CardColour(window), glm::ivec3(255, 0, 255)) << "frame " << i;
  previewCamera->backgroundColor = {1, 1, 0, 1};
  window.Frame();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CardColour(window), glm::ivec3(255, 255, 0)) << "frame " << i;
}
