// The small shared components and the interface fades.
#include "common/game_fixture.h"

#include "services/delete_particle.h"
#include "services/loading_rotation.h"
#include "services/loading_text_animation.h"
#include "services/safe_area_padding.h"
#include "services/system_manager.h"

namespace shelltest {
namespace {

using nimlet::SystemManager;

// Shop is loaded for two things the tests borrow: its canvas as a parent for interface objects,
// and the SystemManager that runs the fade coroutines.
class SmallComponentsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Load("Shop", 2);
    canvas = Find("Canvas");
  }
  platform::GameObject* canvas = nullptr;
};

TEST_F(SmallComponentsTest, LoadingTextCycles) {
  auto& o = platform::ui::CreateUiObject("loadingText", &canvas->transform());
  auto& text = o.AddComponent<platform::ui::Text>();
  o.AddComponent<nimlet::LoadingTextAnimation>();
  // The text changes every 0.5 seconds. Starting a quarter second in puts the samples at 0.25,
  // 0.75, 1.25, 1.75 and 2.25, halfway between changes, where a frame more or less does not
  // matter. The fifth sample shows the wrap back to no dots.
  Seconds(0.25);  // between steps
  std::vector<std::string> seen{text.text};
  for (int i = 0; i < 4; ++i) {
    Seconds(0.5);
    seen.push_back(text.text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));
}

TEST_F(SmallComponentsTest, LoadingRotationTurnsBackwards) {
  auto& o = platform::ui::CreateUiObject("loadingIcon", &canvas->transform());
  o.AddComponent<nimlet::LoadingRotation>();
  Seconds(0.25);
  const float z = o.transform().localEulerAngles().z;
  // A quarter second gives a quarter turn backwards, so the speed is 360 degrees a second. The
  // same angle may read as -90 or 270, and 3 degrees of slack equal 1/120 of a second.
  EXPECT_TRUE(std::abs(z + 90) < 3 || std::abs(z - 270) < 3) << z;
}

TEST_F(SmallComponentsTest, SpentParticlesAreRemoved) {
  platform::GameObject& o = platform::GameObject::Create("sparkle");
  auto& particles = o.AddComponent<platform::ParticleSystem>();
  // Emission ends after 0.2 seconds and a particle lives for 0.2, so the system is spent by about
  // 0.4. At 20 a second they come 0.05 apart, so the early check also shows that an effect which
  // has barely begun is not taken for a spent one.
  particles.looping = false;
  particles.duration = 0.2f;
  particles.rateOverTime = 20;
  particles.startLifetime = {0.2f, 0.2f};
  o.AddComponent<nimlet::DeleteParticle>();
  // The handle can be asked after the object is destroyed, while the reference o must not be used
  // any more by then.
  const platform::ObjectHandle handle = o.handle();
  Frames(3);
  EXPECT_TRUE(handle);
  Seconds(1);
  EXPECT_FALSE(handle);
}

TEST_F(SmallComponentsTest, SafeAreaFollowsTheScreen) {
  auto& o = platform::ui::CreateUiObject("safeArea", &canvas->transform());
  auto* rect = o.GetComponent<platform::ui::RectTransform>();
  // Deliberately wrong anchors, so that the full stretch checked below can only come from the
  // component.
  rect->SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
  o.AddComponent<nimlet::SafeAreaPadding>();
  Frames(2);
  EXPECT_EQ(rect->anchorMin, glm::vec2(0));
  EXPECT_EQ(rect->anchorMax, glm::vec2(1));
}

TEST_F(SmallComponentsTest, FadesEndWhereTheyShould) {
  auto& o = platform::ui::CreateUiObject("fadePanel", &canvas->transform());
  auto& image = o.AddComponent<platform::ui::Image>();
  image.color = {0.2f, 0.4f, 0.6f, 1};
  auto* system = SystemManager::Instance();
  system->StartCoroutine(SystemManager::FadeImage(platform::Ref<platform::ui::Image>(&image), 0.5f, 0, false));
  // Halfway through the half second the alpha is near 0.5, and the wide bounds allow for easing
  // and frame steps.
  Seconds(0.25);
  EXPECT_GT(image.color.a, 0.2f);
  EXPECT_LT(image.color.a, 0.8f);
  EXPECT_FLOAT_EQ(image.color.r, 0.2f) << "keeps its colour";
  Seconds(0.5);
  EXPECT_FALSE(o.activeSelf());
  // The alpha returns to 1 only once the object is off. Otherwise the next use would switch on an
  // invisible image.
  EXPECT_FLOAT_EQ(image.color.a, 1.0f) << "ready for its next use";

  // Here 0.58 is the alpha at which the darkening stops, leaving a dimmed view. Fading back out
  // ends like FadeImage, switched off with alpha 1.
  system->StartCoroutine(SystemManager::FadeBlack(platform::Ref<platform::ui::Image>(&image), 0.3f, 0.58f, true));
  Seconds(0.5);
  EXPECT_TRUE(o.activeSelf());
  EXPECT_EQ(image.color, glm::vec4(0, 0, 0, 0.58f));
  system->StartCoroutine(SystemManager::FadeBlack(platform::Ref<platform::ui::Image>(&image), 0.3f, 0.58f, false));
  Seconds(0.5);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(image.color, glm::vec4(0, 0, 0, 1));

  auto& group = o.AddComponent<platform::ui::CanvasGroup>();
  system->StartCoroutine(SystemManager::FadeCanvasGroup(platform::Ref<platform::ui::CanvasGroup>(&group), 0.3f, 0.2f, true));
  Seconds(0.1);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f) << "waits first";
  // Wait and fade add up to 0.5 seconds, and 0.7 have passed by now, so the group must be fully
  // visible.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST_F(SmallComponentsTest, PopUpPanelOpensAtItsOwnSize) {
  auto& panel = platform::ui::CreateUiObject("presentPanel", &canvas->transform());
  panel.SetActive(false);
  SystemManager::PopUpPanel(panel, true);
  EXPECT_TRUE(panel.activeSelf());
  Frames(3);
  // Closing after three frames catches the panel at a scale partway through the pop. The next
  // opening must still end at 1; taking the current scale as the panel's own size would shrink it
  // a little with every interrupted opening.
  SystemManager::PopUpPanel(panel, false);  // closed mid-pop
  EXPECT_FALSE(panel.activeSelf());
  SystemManager::PopUpPanel(panel, true);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
  SystemManager::ChangeActive(panel);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace shelltest
