// Which interface quads go out marked opaque (drawn without blending): only those whose
// every sampled texel and final colour are fully opaque.
#include <functional>

#include "platform/render/render.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

using platform::ui::Image;

class OpacityTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &CreateCanvas("Canvas");
  }
  Image& Box(glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
    auto& rt = Element(parent ? *parent : canvas_->transform(), "box", {0, 0}, {0, 0}, {0, 0}, size, pos);
    return rt.gameObject().AddComponent<Image>();
  }
  static std::vector<UiQuad> Draw() {
    UiBatch::Clear();
    UiSystem::UpdateLayout();
    UiSystem::Draw();
    return UiBatch::quads();
  }
  static int OpaqueCount(const std::vector<UiQuad>& quads) {
    int n = 0;
    for (const UiQuad& q : quads) n += q.opaque;
    return n;
  }
  // An opaque w x h texture, with the texels listed given the alpha 254.
  static std::shared_ptr<Texture> Picture(int w, int h, std::vector<glm::ivec2> seeThrough = {}) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    for (glm::ivec2 p : seeThrough) px[(static_cast<size_t>(p.y) * w + p.x) * 4 + 3] = 254;
    return CreateTextureRGBA(w, h, px.data(), true);
  }
  GameObject* canvas_ = nullptr;
};

float Area(const UiQuad& q) { return (q.corners[2].x - q.corners[0].x) * (q.corners[2].y - q.corners[0].y); }

TEST_F(OpacityTest, SlicedPanelsDrawTheirOpaqueMiddleFirstAndBlendOnlyTheRoundedRim) {
  for (const PanelStyle& style : {PanelStyle{.radius = 20}, PanelStyle{.radius = 12, .borderWidth = 3}}) {
    Image& image = Box({100, 100}, {200, 100});
    image.sprite = PanelSprite(style);
    image.type = ImageType::Sliced;
    std::vector<UiQuad> quads = Draw();
    // The middle, then four corners, and each edge as a thin blended rim and the
    // opaque rest.
    ASSERT_EQ(quads.size(), 13u) << style.radius;
    EXPECT_TRUE(quads[0].opaque);
    EXPECT_EQ(OpaqueCount(quads), 5);
    // The first quad is the middle: inside the corners on every side.
    glm::vec2 inset = glm::vec2(image.sprite->border.x, image.sprite->border.y) / image.sprite->pixelsPerUnit;
    EXPECT_EQ(quads[0].corners[0], glm::vec2(100, 100) + inset);
    EXPECT_EQ(quads[0].corners[2], glm::vec2(300, 200) - inset);
    // The pieces tile the panel; what blends is the corners and a rim of a few pixels.
    float total = 0, blended = 0;
    for (const UiQuad& q : quads) {
      total += Area(q);
      if (!q.opaque) blended += Area(q);
      EXPECT_GE(q.corners[0].x, 100);
      EXPECT_LE(q.corners[2].x, 300);
      EXPECT_GE(q.corners[0].y, 100);
      EXPECT_LE(q.corners[2].y, 200);
    }
    EXPECT_NEAR(total, 200 * 100, 0.5f);
    const float corners = 4 * inset.x * inset.y;
    EXPECT_LT(blended, corners + 3 * 2 * (200 + 100)) << style.radius;
    image.gameObject().SetActive(false);
  }
}

TEST_F(OpacityTest, AnythingSeeThroughOnTheWayStaysBlended) {
  struct Case {
    const char* name;
    std::function<void(Image&)> setUp;
  };
  const Case cases[] = {
      {"half-transparent colour", [](Image& i) { i.color.a = 0.5f; }},
      {"faded group", [](Image& i) { i.gameObject().AddComponent<CanvasGroup>().alpha = 0.99f; }},
      {"faded parent group",
       [](Image& i) { i.transform().parent()->gameObject().AddComponent<CanvasGroup>().alpha = 0.5f; }},
      {"see-through tint", [](Image& i) { i.SetTint({1, 1, 1, 0.5f}); }},
      {"see-through panel fill", [](Image& i) { i.sprite = PanelSprite({.fill = {1, 1, 1, 0.9f}}); }},
      {"see-through panel middle under an opaque border",
       [](Image& i) { i.sprite = PanelSprite({.borderWidth = 4, .fill = {1, 1, 1, 0.5f}}); }},
      {"render target", [](Image& i) { i.sprite = SpriteFromTexture(CreateRenderTexture(64, 64), glm::vec4(8)); }},
      {"radial fill of a plain colour",
       [](Image& i) {
         i.sprite = nullptr;
         i.type = ImageType::Filled;
         i.fillAmount = 0.5f;
       }},
      {"radial fill of a panel",
       [](Image& i) {
         i.type = ImageType::Filled;
         i.fillAmount = 0.5f;
       }},
      // Its pixels are opaque, but filtering at its edge reaches the atlas's clear gap.
      {"whole atlas picture", [](Image& i) { i.type = ImageType::Simple; }},
  };
  for (const Case& c : cases) {
    // Each case under its own parent, so a group set on it fades nothing else.
    auto& holder = Element(canvas_->transform(), c.name, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    Image& image = Box({100, 100}, {200, 100}, &holder.transform());
    image.sprite = PanelSprite();
    image.type = ImageType::Sliced;
    c.setUp(image);
    std::vector<UiQuad> quads = Draw();
    EXPECT_FALSE(quads.empty()) << c.name;
    EXPECT_EQ(OpaqueCount(quads), 0) << c.name;
    holder.gameObject().SetActive(false);
  }
}

TEST_F(OpacityTest, OutlineCopiesAreNeverOpaque) {
  Image& image = Box({100, 100}, {200, 100});
  image.gameObject().AddComponent<Outline>().effectColor = {0, 0, 0, 1};
  std::vector<UiQuad> quads = Draw();
  ASSERT_EQ(quads.size(), 9u);  // eight copies, then the image itself
  EXPECT_EQ(OpaqueCount(quads), 1);
  EXPECT_TRUE(quads[8].opaque);
}

TEST_F(OpacityTest, PlainColoursAndStraightFillsAreOpaque) {
  Image& image = Box({100, 100}, {200, 100});
  EXPECT_TRUE(Draw()[0].opaque);  // plain white at alpha 1
  image.color = {0.2f, 0.4f, 0.6f, 1};
  EXPECT_TRUE(Draw()[0].opaque);
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  image.fillAmount = 0.3f;
  EXPECT_TRUE(Draw()[0].opaque);

  auto& raw = Element(canvas_->transform(), "raw", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {400, 100});
  raw.gameObject().AddComponent<RawImage>();
  image.gameObject().SetActive(false);
  EXPECT_EQ(OpaqueCount(Draw()), 1);
}

TEST_F(OpacityTest, TexturesAreMeasuredWithTheTexelFilteringReachesPastTheMiddle) {
  // 8 x 8 with a 3-texel border: the middle is texels 3..4, filtering reaches 2..5.
  struct Case {
    const char* name;
    std::vector<glm::ivec2> seeThrough;
    bool region, centre;
    int opaqueEdges;  // edge slices drawn whole without blending (the texture repeats)
  };
  const Case cases[] = {
      {"all opaque", {}, true, true, 4},
      {"a corner texel", {{0, 0}}, false, true, 4},
      {"one texel outside the reach", {{1, 4}}, false, true, 3},
      {"the texel left of the middle", {{2, 4}}, false, false, 0},
      {"the texel right of the middle", {{5, 3}}, false, false, 0},
      {"the texel below the middle", {{4, 5}}, false, false, 0},
      {"inside the middle", {{3, 3}}, false, false, 0},
  };
  Image& image = Box({100, 100}, {200, 100});
  for (const Case& c : cases) {
    image.sprite = SpriteFromTexture(Picture(8, 8, c.seeThrough), glm::vec4(3));
    image.type = ImageType::Simple;
    EXPECT_EQ(Draw()[0].opaque, c.region) << c.name;
    image.type = ImageType::Sliced;
    std::vector<UiQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(OpaqueCount(quads), c.region ? 9 : c.centre ? 1 + c.opaqueEdges : 0) << c.name;
    EXPECT_EQ(quads[0].opaque, c.centre) << c.name;
  }

  // No left or top border: past the texture's edge a repeating texture fetches the
  // texel across it.
  image.sprite = SpriteFromTexture(Picture(8, 8, {{7, 7}}), glm::vec4(0, 0, 3, 3));
  std::vector<UiQuad> quads = Draw();
  EXPECT_FALSE(quads.empty());
  EXPECT_EQ(OpaqueCount(quads), 0);
}

TEST_F(OpacityTest, AnAnswerIsDroppedWhenThePixelsOrTheSliceChange) {
  // See-through only where a 3-texel border's middle does not reach.
  std::shared_ptr<Texture> texture = Picture(8, 8, {{1, 4}});
  Image& image = Box({100, 100}, {200, 100});
  SpritePtr measured = SpriteFromTexture(texture, glm::vec4(3));
  image.sprite = measured;
  image.type = ImageType::Sliced;
  ASSERT_EQ(OpaqueCount(Draw()), 4);  // the middle and three whole edges

  // A copy with a thinner border reaches that texel.
  auto thinner = std::make_shared<Sprite>(*measured);
  thinner->border = glm::vec4(1);
  image.sprite = thinner;
  EXPECT_EQ(OpaqueCount(Draw()), 0);

  image.sprite = measured;
  std::vector<uint8_t> px(8 * 8 * 4, 255);
  px[(3 * 8 + 3) * 4 + 3] = 0;
  texture->SetPixels(8, 8, px.data());
  EXPECT_EQ(OpaqueCount(Draw()), 0);

  // Mip levels mix in texels far from the middle.
  auto fresh = SpriteFromTexture(Picture(8, 8, {{0, 0}}), glm::vec4(3));
  image.sprite = fresh;
  ASSERT_EQ(OpaqueCount(Draw()), 5);
  fresh->texture->SetMipmaps(true);
  EXPECT_EQ(OpaqueCount(Draw()), 0);
}

}  // namespace
