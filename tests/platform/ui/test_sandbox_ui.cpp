// The Sandbox scene's interface, headless, driven the way scripts drive it: a tap fires
// a button, a drag scrolls the card list, the panel is "over UI" and the room is not.
#include "platform/core/scene_manager.h"
#include "platform/core/script_commands.h"
#include "platform/render/render.h"
#include "sandbox/sandbox.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Builds the real scene anew for each test, so the tap count starts at 0 and the list at its first
// item.
class SandboxUiTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Renderer::Init(true);
    UiSystem::Install(false);
    // The scene is loaded by name below, so it has to be registered first.
    RegisterSandboxScene();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
    Frame(2);
  }
  // Returns canvas units, which Tap and Drag convert to pixels. A name that doesn't resolve fails
  // the test and yields (-1, -1) instead of dereferencing an empty optional.
  static glm::vec2 At(const std::string& name) {
    auto p = ResolveScriptPoint(name);
    EXPECT_TRUE(p) << name;
    return p.value_or(glm::vec2(-1));
  }
  static std::string TextOf(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    EXPECT_TRUE(o) << name;
    return o ? ReadScriptText(*o).value_or("") : "";
  }
};

TEST_F(SandboxUiTest, TapOnAButtonFiresIt) {
  // The spaces around the digit match the whole number, so a count of 10 would not pass for 1 or
  // 0.
  EXPECT_NE(TextOf("tapCountText").find(" 0 "), std::string::npos);
  Tap(At("Btn_Feed"));
  Frame();
  EXPECT_NE(TextOf("tapCountText").find(" 1 "), std::string::npos) << TextOf("tapCountText");
  Tap(At("Btn_Shop"));
  Frame();
  // Both buttons feed one counter, so a tap on the second brings it to 2.
  EXPECT_NE(TextOf("tapCountText").find(" 2 "), std::string::npos);
  EXPECT_NE(TextOf("tapCountText").find("Shop"), std::string::npos);
}

TEST_F(SandboxUiTest, DragOnTheCardListScrollsIt) {
  auto* content = GameObject::Find("List_Cards")->transform().Find("content")->gameObject().GetComponent<RectTransform>();
  float before = content->anchoredPosition().y;
  auto* list = GameObject::Find("List_Cards")->GetComponent<EndlessList>();
  ASSERT_EQ(list->cards()[0].itemIndex, 0);
  glm::vec2 centre = At("List_Cards");
  // Canvas y grows downwards, so this pulls up by 500 units, 50 per frame.
  Drag(centre + glm::vec2(0, 200), centre - glm::vec2(0, 300), 10);
  Frame(120);
  // The finger moved 500, so passing that mark takes the glide during the 120 frames (two seconds)
  // after release.
  EXPECT_LT(content->anchoredPosition().y, before - 500);
  EXPECT_GT(list->cards()[0].itemIndex, 0);  // the first card was recycled further down
}

TEST_F(SandboxUiTest, PanelIsOverUiTheRoomIsNot) {
  for (const char* name : {"Panel_Buttons", "Btn_Play", "Panel_Cards", "Panel_Languages", "Slider_Volume"})
    EXPECT_TRUE(EventSystem::IsPointerOverUI(Screen::CanvasToScreen(At(name)))) << name;
  EXPECT_FALSE(EventSystem::IsPointerOverUI(Screen::CanvasToScreen({667, 250})));
  Input::InjectPointerMove(0, Screen::CanvasToScreen(At("Btn_Feed")));
  Frame();
  // Without an argument the check uses the injected pointer, hence the move and the frame before
  // it.
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  Input::InjectPointerMove(0, Screen::CanvasToScreen({667, 250}));
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace
