// A picture camera with an interval draws every Nth frame while its picture is shown,
// draws at once when it has never drawn, and catches up when its picture is shown again
// after a while hidden. Needs a display; skips without one.
#include <gtest/gtest.h>

#include <cstdlib>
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
