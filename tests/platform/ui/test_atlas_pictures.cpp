// Generated pictures in the atlas, headless: one-colour ones (icons, plain panels) keep
// only their coverage and carry the colour as a tint the image applies; the rest keep
// their colours. Each can draw itself again for what reads it with no CPU copy about
// (a radial fill's mask in a windowed run).
#include <cmath>

#include "platform/render/render.h"
#include "platform/ui/detail/fonts.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class AtlasPicturesTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &CreateCanvas("Canvas");
  }
  Image& MakeImage(SpritePtr sprite, glm::vec4 colour, glm::vec2 size = {80, 60}) {
    auto& rt = Element(canvas_->transform(), "picture", {0, 0}, {0, 0}, {0, 0}, size, {10, 10});
    return rt.gameObject().AddComponent<Image>(std::move(sprite), colour);
  }
  static const std::vector<UiQuad>& Draw() {
    UiBatch::Clear();
    UiSystem::UpdateLayout();
    UiSystem::Draw();
    return UiBatch::quads();
  }
  // The sprite's region as its page samples it, straight RGBA8.
  static std::vector<uint8_t> Sampled(const Sprite& s) {
    const Texture& t = *s.texture;
    int x0 = static_cast<int>(std::lround(s.uv.x * t.width())), y0 = static_cast<int>(std::lround(s.uv.y * t.height()));
    std::vector<uint8_t> out;
    for (int y = 0; y < static_cast<int>(s.size.y); ++y)
      for (int x = 0; x < static_cast<int>(s.size.x); ++x) {
        glm::vec4 p = t.GetPixel(x0 + x, y0 + y) * 255.0f;
        for (int c = 0; c < 4; ++c) out.push_back(static_cast<uint8_t>(std::lround(p[c])));
      }
    return out;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(AtlasPicturesTest, OneColourPicturesKeepCoverageAndTintTheImage) {
  const glm::vec4 orange(1, 0.6f, 0.2f, 1), blue(0.2f, 0.4f, 1, 1);
  struct Case {
    const char* what;
    SpritePtr sprite;
    bool coverage;
    glm::vec3 tint;
  };
  const Case cases[] = {
      {"a white panel", PanelSprite({.radius = 12}), true, glm::vec3(1)},
      {"an orange panel", PanelSprite({.radius = 30, .fill = orange}), true, glm::vec3(orange)},
      {"a rim the colour of its fill", PanelSprite({.radius = 9, .borderWidth = 3, .fill = blue, .borderColor = blue}),
       true, glm::vec3(blue)},
      {"a white ring with a clear middle",
       PanelSprite({.radius = 22, .borderWidth = 7, .fill = glm::vec4(0), .borderColor = glm::vec4(1)}), true,
       glm::vec3(1)},
      {"an orange rim", PanelSprite({.radius = 9, .borderWidth = 3, .fill = glm::vec4(1), .borderColor = orange}),
       false, glm::vec3(1)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.sprite && c.sprite->texture) << c.what;
    EXPECT_EQ(c.sprite->texture->alphaOnly(), c.coverage) << c.what;
    // The stored colour, rounded to bytes as before, now comes from the tint.
    EXPECT_LT(glm::length(c.sprite->tint - glm::round(c.tint * 255.0f) / 255.0f), 1e-6f) << c.what;
    Image& image = MakeImage(c.sprite, glm::vec4(0.5f, 1, 1, 0.8f));
    image.type = ImageType::Sliced;
    for (const UiQuad& q : Draw()) EXPECT_EQ(q.color, glm::vec4(0.5f, 1, 1, 0.8f) * glm::vec4(c.sprite->tint, 1)) << c.what;
    GameObject::Destroy(image.gameObject());
    Engine::RunFrame(1.0 / 60);
  }
  // Plain colour quads still sample the white patch untinted.
  MakeImage(nullptr, orange);
  ASSERT_FALSE(Draw().empty());
  EXPECT_EQ(Draw()[0].color, orange);
}

TEST_F(AtlasPicturesTest, IconsKeepCoverageAndEmojiTheirColours) {
  SpritePtr icon = IconSprite("home", 48);
  SpritePtr emoji = EmojiSprite("🍰", 64);
  if (!icon || !emoji) GTEST_SKIP() << "the icon or emoji font is not installed";
  EXPECT_TRUE(icon->texture->alphaOnly());
  EXPECT_EQ(icon->tint, glm::vec3(1));
  EXPECT_FALSE(emoji->texture->alphaOnly());
  // Both draw themselves again as their page holds them.
  for (const SpritePtr& s : {icon, emoji}) {
    ASSERT_TRUE(s->redraw) << s->name;
    EXPECT_EQ(s->redraw(), Sampled(*s)) << s->name;
  }
  SpritePtr panel = PanelSprite({.radius = 10, .fill = {0.3f, 0.7f, 0.1f, 1}});
  EXPECT_EQ(panel->redraw(), Sampled(*panel)) << "white at its coverage, as it samples";
}

// A radial fill of a picture whose page has no CPU copy (as in a windowed run) masks
// what the sprite draws again, white where it is coverage, and tints the quad.
TEST_F(AtlasPicturesTest, RadialFillOfAPictureWithNoCpuCopyMasksItsRedrawnPixels) {
  SpritePtr stored = PanelSprite({.radius = 8, .fill = {0.9f, 0.3f, 0.3f, 1}});
  ASSERT_TRUE(stored && stored->texture->alphaOnly());
  auto onGpu = std::make_shared<Sprite>(*stored);
  onGpu->texture = CreateGpuOnlyTexture(stored->texture->width(), stored->texture->height(), true, true);
  Image& image = MakeImage(onGpu, glm::vec4(1), {60, 60});
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  image.fillAmount = 0.25f;  // from the bottom, clockwise: the lower left quarter
  const std::vector<UiQuad>& quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  const Texture& mask = *quads[0].texture;
  EXPECT_EQ(quads[0].color, glm::vec4(stored->tint, 1));
  const int w = mask.width(), h = mask.height();
  EXPECT_EQ(glm::vec2(w, h), stored->size);
  EXPECT_EQ(mask.GetPixel(w / 4, h * 3 / 4), glm::vec4(1)) << "filled, white";
  EXPECT_EQ(mask.GetPixel(w * 3 / 4, h / 4).a, 0) << "outside the wedge";
  EXPECT_EQ(mask.GetPixel(0, h - 1).a, 0) << "the rounded corner stays clear";
  // A copy given another region cannot be drawn again: no mask rather than a wrong one.
  auto moved = std::make_shared<Sprite>(*onGpu);
  moved->uv.z -= 1.0f / moved->texture->width();
  moved->size.x -= 1;
  image.sprite = moved;
  for (const UiQuad& q : Draw()) EXPECT_NE(q.texture.get(), &mask);
}

}  // namespace

// A panel is drawn a texel a screen pixel: at the reference window a unit is a texel,
// on a window twice as large two; a style that names its density keeps it.
TEST_F(AtlasPicturesTest, PanelsTakeTheTexelsTheScreenShows) {
  Screen::SetSize(1334, 750);
  SpritePtr atOne = PanelSprite({.radius = 40});
  EXPECT_EQ(atOne->pixelsPerUnit, 1);
  EXPECT_EQ(atOne->size, glm::vec2(2 * 41 + 2));  // two corners and the two-texel middle
  Screen::SetSize(2668, 1500);
  SpritePtr atTwo = PanelSprite({.radius = 40});
  EXPECT_EQ(atTwo->pixelsPerUnit, 2);
  EXPECT_EQ(atTwo->size, glm::vec2(2 * 81 + 2));
  EXPECT_NE(atOne, atTwo);
  Screen::SetSize(2000, 1125);  // one and a half: a half step
  EXPECT_EQ(PanelSprite({.radius = 40})->pixelsPerUnit, 1.5f);
  Screen::SetSize(1334, 750);
  EXPECT_EQ(PanelSprite({.radius = 40, .pixelsPerUnit = 3})->pixelsPerUnit, 3);
  EXPECT_EQ(PanelSprite({.radius = 40}), atOne) << "the same look is the same sprite";
  // Sliced, the corners keep their size in units whatever the density.
  EXPECT_EQ(atOne->border / atOne->pixelsPerUnit, glm::vec4(41));
  EXPECT_EQ(atTwo->border / atTwo->pixelsPerUnit, glm::vec4(40.5f));
}
