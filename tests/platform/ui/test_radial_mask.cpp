// The mask a picture's radial fill is drawn through: it matches a straightforward
// per-texel computation while the amount animates, and is remade when the shape changes.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "platform/render/render.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

using platform::ui::Image;

// Every texel from scratch: its angle from straight up and radius on screen give how far
// it lies inside the wedge, and that distance, clamped half a unit either side, is its cover.
std::vector<uint8_t> ReferenceMask(const Texture& source, glm::ivec4 px, glm::vec2 rectSize, float amount,
                                   int origin, bool clockwise) {
  int tw = source.width(), w = px.z - px.x, h = px.w - px.y;
  int step = static_cast<int>(std::lround(amount * 1024));
  glm::vec2 aspect(rectSize.x / w, rectSize.y / h);
  static const float kStart[4] = {180, 90, 0, 270};
  float start = kStart[std::clamp(origin, 0, 3)];
  float sweep = 360.0f * step / 1024;
  float f0 = clockwise ? start : start - sweep;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  const uint8_t* src = source.pixels().data();
  glm::vec2 centre(w / 2.0f, h / 2.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec2 d = (glm::vec2(x + 0.5f, y + 0.5f) - centre) * aspect;
      float radius = glm::length(d);
      float theta = glm::degrees(std::atan2(d.x, -d.y));
      float rel = std::fmod(theta - f0 + 720.0f, 360.0f);
      float inside = std::min(rel, sweep - rel);
      float outside = std::min(rel - sweep, 360 - rel);
      float edge = rel <= sweep ? inside : -outside;
      float cover = std::clamp(0.5f + glm::radians(edge) * radius / std::max(aspect.x, aspect.y), 0.0f, 1.0f);
      if (radius < 0.5f) cover = sweep > 0 ? 1 : 0;
      const uint8_t* p = src + (static_cast<size_t>(px.y + y) * tw + px.x + x) * 4;
      uint8_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 4;
      o[0] = p[0];
      o[1] = p[1];
      o[2] = p[2];
      o[3] = static_cast<uint8_t>(p[3] * cover + 0.5f);
    }
  return out;
}

// Colour bytes equal, alpha within one step; else where the first few differences lie.
::testing::AssertionResult SameMask(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, int w) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "size " << got.size() << " instead of " << want.size();
  std::ostringstream bad;
  int count = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    int diff = std::abs(got[i] - want[i]);
    if (diff > (i % 4 == 3 ? 1 : 0) && count++ < 5)
      bad << " texel (" << (i / 4) % w << ", " << (i / 4) / w << ") channel " << i % 4 << ": " << int(got[i])
          << " instead of " << int(want[i]) << ";";
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " bytes differ:" << bad.str();
}

// Noisy colours and alpha from clear to opaque, so a wrong texel or channel shows.
std::shared_ptr<Texture> Picture(int w, int h, int seed) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 17 + y * 5 + seed);
      p[1] = static_cast<uint8_t>(x * 3 + y * 29 + seed * 7);
      p[2] = static_cast<uint8_t>((x ^ y) * 11 + seed);
      p[3] = y % 3 == 0 ? 255 : static_cast<uint8_t>(x * 9 + y * 23 + seed);
    }
  return CreateTextureRGBA(w, h, px.data(), true);
}

class RadialMaskTest : public uitest::UiTest {
 protected:
  // A 37 x 29 texel region (odd, so one texel sits on the centre) at (6, 4) of a 50 x 40
  // texture: the mask must read the region, not the texture's corner.
  static constexpr glm::ivec4 kRegion{6, 4, 43, 33};

  void SetUp() override {
    UiTest::SetUp();
    auto& canvas = CreateCanvas("Canvas");
    rect_ = &Element(canvas.transform(), "ring", {0, 0}, {0, 0}, {0, 0}, {90, 50}, {100, 100});
    image_ = &rect_->gameObject().AddComponent<Image>();
    image_->type = ImageType::Filled;
    image_->fillMethod = FillMethod::Radial360;
    source_ = Picture(50, 40, 1);
    image_->sprite = RegionSprite(source_);
  }
  static SpritePtr RegionSprite(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    glm::vec2 ts(texture->width(), texture->height());
    s->uv = glm::vec4(kRegion.x / ts.x, kRegion.y / ts.y, kRegion.z / ts.x, kRegion.w / ts.y);
    s->size = {kRegion.z - kRegion.x, kRegion.w - kRegion.y};
    s->texture = std::move(texture);
    return s;
  }
  // The mask texture the image draws through this frame.
  std::shared_ptr<Texture> Mask() {
    UiBatch::Clear();
    UiSystem::UpdateLayout();
    UiSystem::Draw();
    const auto& quads = UiBatch::quads();
    if (quads.size() != 1 || !quads[0].texture || quads[0].texture == image_->sprite->texture) return nullptr;
    return quads[0].texture;
  }
  std::vector<uint8_t> Expected() const {
    UiRect r = rect_->rect();
    return ReferenceMask(*image_->sprite->texture, kRegion, {r.width, r.height}, image_->fillAmount,
                         image_->fillOrigin, image_->fillClockwise);
  }

  RectTransform* rect_ = nullptr;
  Image* image_ = nullptr;
  std::shared_ptr<Texture> source_;
};

// One element animated through amounts from nothing to a whole turn (both of which
// round to the ends of the sweep), for each origin, both directions and two aspects, in
// that order, so each shape starts from a mask made for the one before.
TEST_F(RadialMaskTest, MatchesTheDirectComputationAtEveryAmountOriginDirectionAndAspect) {
  const float amounts[] = {0.0004f, 0.001f, 0.13f, 0.25f, 0.5f, 0.61f, 0.875f, 0.9996f};
  for (glm::vec2 size : {glm::vec2(90, 50), glm::vec2(40, 70)}) {
    rect_->sizeDelta = size;
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false})
        for (float amount : amounts) {
          image_->fillOrigin = origin;
          image_->fillClockwise = clockwise;
          image_->fillAmount = amount;
          std::shared_ptr<Texture> mask = Mask();
          ASSERT_TRUE(mask);
          ASSERT_EQ(mask->width(), 37);
          ASSERT_EQ(mask->height(), 29);
          EXPECT_TRUE(SameMask(mask->pixels(), Expected(), 37))
              << "size " << size.x << "x" << size.y << " origin " << origin << " clockwise " << clockwise
              << " amount " << amount;
        }
  }
}

// Anything but the amount changing under a mask made for the same amount: the mask
// follows it, though its amount step alone says it is current.
TEST_F(RadialMaskTest, FollowsShapeAndPictureChangesAtAnUnchangedAmount) {
  image_->fillAmount = 0.3f;
  ASSERT_TRUE(Mask());
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  std::shared_ptr<Texture> other = Picture(50, 40, 90);
  const Change changes[] = {
      {"origin", [&] { image_->fillOrigin = 1; }},
      {"direction", [&] { image_->fillClockwise = false; }},
      {"aspect", [&] { rect_->sizeDelta = {50, 90}; }},
      {"another sprite of the same size", [&] { image_->sprite = RegionSprite(other); }},
      {"the sprite's pixels", [&] {
         std::vector<uint8_t> px(other->pixels().rbegin(), other->pixels().rend());
         other->SetPixels(other->width(), other->height(), px.data());
       }},
  };
  for (const Change& change : changes) {
    change.apply();
    std::shared_ptr<Texture> mask = Mask();
    ASSERT_TRUE(mask) << change.what;
    EXPECT_TRUE(SameMask(mask->pixels(), Expected(), 37)) << change.what;
  }
}

// A ring timer's amount moves a little every frame: the texture is only rewritten when
// the amount crosses a step of the mask.
TEST_F(RadialMaskTest, AnAmountWithinOneStepKeepsTheUploadedMask) {
  image_->fillAmount = 0.5f;
  std::shared_ptr<Texture> mask = Mask();
  ASSERT_TRUE(mask);
  uint64_t version = mask->version();
  image_->fillAmount = 0.5f + 0.2f / 1024;
  EXPECT_EQ(Mask(), mask);
  EXPECT_EQ(mask->version(), version);
  image_->fillAmount = 0.5f + 1.0f / 1024;
  EXPECT_EQ(Mask(), mask);  // the same texture, new pixels
  EXPECT_NE(mask->version(), version);
  EXPECT_TRUE(SameMask(mask->pixels(), Expected(), 37));
}

}  // namespace
