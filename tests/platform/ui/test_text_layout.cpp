// Text layout with the real Noto Sans CJK faces, headless: wrapping, line breaking
// rules, alignment, best fit, line spacing, canvas scale, language and missing fonts.
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/detail/fonts.h"
#include "platform/ui/detail/utf8.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class TextLayoutTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetTextLanguage("JP");
    canvas_ = &CreateCanvas("Canvas");
  }
  void TearDown() override {
    SetTextLanguage("JP");
    UiTest::TearDown();
  }
  Text& MakeText(const std::string& s, glm::vec2 size, float fontSize = 20) {
    auto& rt = Element(canvas_->transform(), "text", {0, 0}, {0, 0}, {0, 0}, size, {0, 0});
    auto& t = rt.gameObject().AddComponent<Text>(s, fontSize);
    return t;
  }
  static std::vector<std::string> Lines(const TextLayout& l) {
    std::map<int, std::vector<char32_t>> lines;
    for (const TextGlyph& g : l.glyphs) lines[g.line].push_back(g.codepoint);
    std::vector<std::string> out;
    for (auto& [n, cps] : lines) out.push_back(platform::ui::detail::EncodeUtf8(cps));
    return out;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(TextLayoutTest, LatinWrapsAtSpacesCjkBetweenCharactersKeepingPunctuationOffLineStarts) {
  ASSERT_TRUE(TextFontAvailable());
  float firstWords = MakeText("hello brave", {1000, 100}).preferredWidth();
  Text& latin = MakeText("hello brave new world", {firstWords + 1, 200});
  EXPECT_EQ(Lines(latin.layout()), (std::vector<std::string>{"hello brave ", "new world"}));

  // Full-width characters are one em wide: three fit a 60-unit line at size 20.
  Text& cjk = MakeText("あいう。えお", {60, 200});
  EXPECT_EQ(Lines(cjk.layout()), (std::vector<std::string>{"あい", "う。え", "お"}));
  Text& quote = MakeText("あい「う」", {60, 200});  // the opening mark goes down with its word
  EXPECT_EQ(Lines(quote.layout()), (std::vector<std::string>{"あい", "「う」"}));

  // A word longer than the line breaks inside it rather than overflowing.
  Text& longWord = MakeText("abcdefghijklmnopqrstuvwxyz", {60, 400});
  EXPECT_GT(longWord.layout().lineWidths.size(), 2u);
  for (float w : longWord.layout().lineWidths) EXPECT_LE(w, 60.0f);

  Text& breaks = MakeText("one\n\nthree", {500, 200});
  EXPECT_EQ(breaks.layout().lineWidths.size(), 3u);
  EXPECT_FLOAT_EQ(breaks.layout().lineWidths[1], 0);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRect) {
  struct Case {
    TextAnchor anchor;
    float xFraction, yFraction;
  };
  for (Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                 Case{TextAnchor::LowerRight, 1, 1}, Case{TextAnchor::UpperRight, 1, 0}}) {
    Text& t = MakeText("ねこ cat", {400, 200}, 30);
    t.alignment = c.anchor;
    const TextLayout& l = t.layout();
    ASSERT_FALSE(l.glyphs.empty());
    float left = l.glyphs.front().position.x;
    float top = l.glyphs.front().position.y;
    float width = l.lineWidths[0];
    EXPECT_NEAR(left, (400 - width) * c.xFraction, 1.01f);
    EXPECT_NEAR(top, (200 - l.height) * c.yFraction, 1.01f);
  }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  const std::string s = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
  for (glm::vec2 box : {glm::vec2(300, 60), glm::vec2(200, 200), glm::vec2(600, 40)}) {
    Text& fitted = MakeText(s, box, 20);
    fitted.bestFit = true;
    fitted.minSize = 8;
    fitted.maxSize = 60;
    const TextLayout& l = fitted.layout();
    float size = l.fontSize;
    EXPECT_GE(size, 8);
    EXPECT_LE(size, 60);
    EXPECT_FALSE(l.truncated);
    EXPECT_LE(l.height, box.y + 0.01f);
    if (size < 60) {
      Text& bigger = MakeText(s, box, size + 1);
      const TextLayout& b = bigger.layout();
      EXPECT_TRUE(b.truncated || b.height > box.y) << "size " << size + 1 << " should not fit " << box.x << "x" << box.y;
    }
  }
  Text& small = MakeText("OK", {300, 100}, 20);
  small.bestFit = true;
  small.minSize = 10;
  small.maxSize = 36;
  EXPECT_FLOAT_EQ(small.layout().fontSize, 36);
}

TEST_F(TextLayoutTest, SizeTagsLineSpacingAndTruncation) {
  Text& t = MakeText("a<size=40>B</size>c\nd", {500, 500}, 20);
  const TextLayout& l = t.layout();
  ASSERT_EQ(l.glyphs.size(), 4u);
  EXPECT_EQ(l.glyphs[1].pixelSize, 40);
  EXPECT_EQ(l.glyphs[0].pixelSize, 20);
  // Small glyphs sit on the big one's baseline: their tops are lower.
  EXPECT_GT(l.glyphs[0].position.y, l.glyphs[1].position.y);

  Text& single = MakeText("x\ny", {500, 500}, 20);
  float gap1 = single.layout().glyphs[1].position.y - single.layout().glyphs[0].position.y;
  single.lineSpacing = 2;
  float gap2 = single.layout().glyphs[1].position.y - single.layout().glyphs[0].position.y;
  EXPECT_NEAR(gap2, 2 * gap1, 1.01f);

  Text& clipped = MakeText("1\n2\n3\n4\n5", {100, 70}, 20);
  EXPECT_TRUE(clipped.layout().truncated);
  EXPECT_LT(clipped.layout().lineWidths.size(), 5u);
  clipped.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(clipped.layout().lineWidths.size(), 5u);
}

TEST_F(TextLayoutTest, GlyphsRasteriseAtTheCanvasScale) {
  Text& t = MakeText("拡大", {300, 100}, 20);
  EXPECT_EQ(t.layout().glyphs[0].pixelSize, 20);
  float width = t.layout().lineWidths[0];
  Screen::SetSize(2668, 1500);  // same canvas, twice the pixels
  EXPECT_EQ(t.layout().glyphs[0].pixelSize, 40);
  EXPECT_NEAR(t.layout().lineWidths[0], width, 0.5f);
}

TEST_F(TextLayoutTest, TextPagesKeepCoverageOnlyAndPicturesKeepTheirColours) {
  ASSERT_TRUE(TextFontAvailable());
  ui::detail::Fonts& fonts = ui::detail::Fonts::Get();
  ui::detail::FontKey key;
  key.pixelSize = 32;
  const ui::detail::AtlasGlyph& g = fonts.Glyph(key, U'骨');
  ASSERT_GE(g.page, 0);
  std::shared_ptr<Texture> page = fonts.PageTexture(g.page);
  ASSERT_TRUE(page->alphaOnly());
  EXPECT_EQ(page->pixels().size(), static_cast<size_t>(page->width()) * page->height());
  // The glyph's ink is there, and reads back as white at its coverage.
  int x0 = static_cast<int>(g.uv.x * page->width()), y0 = static_cast<int>(g.uv.y * page->height());
  float ink = 0;
  for (int y = y0; y < y0 + g.size.y; ++y)
    for (int x = x0; x < x0 + g.size.x; ++x) {
      glm::vec4 p = page->GetPixel(x, y);
      EXPECT_EQ(glm::vec3(p), glm::vec3(1));
      ink = std::max(ink, p.a);
    }
  EXPECT_EQ(ink, 1.0f);
  // Plain colour quads sample an opaque white patch of a text page, so they batch with text.
  glm::vec4 uv;
  std::shared_ptr<Texture> white = fonts.WhiteTexture(uv);
  EXPECT_TRUE(white->alphaOnly());
  EXPECT_EQ(white->GetPixel(static_cast<int>(uv.x * white->width()), static_cast<int>(uv.y * white->height())),
            glm::vec4(1));
  // Pictures of more than one colour keep them on pages of their own.
  SpritePtr panel = PanelSprite({.radius = 6, .borderWidth = 2, .fill = glm::vec4(1), .borderColor = {1, 0.5f, 0, 1}});
  ASSERT_TRUE(panel && panel->texture);
  EXPECT_FALSE(panel->texture->alphaOnly());
  EXPECT_NE(panel->texture, page);
  EXPECT_EQ(panel->texture->pixels().size(), static_cast<size_t>(panel->texture->width()) * panel->texture->height() * 4);
}

TEST_F(TextLayoutTest, PicturesOfMixedSizesPackApartAndFillPagesBeforeOpeningMore) {
  ui::detail::Fonts& fonts = ui::detail::Fonts::Get();
  struct Placed {
    int page;
    glm::ivec4 box;  // x, y, w, h in texels
  };
  std::vector<Placed> placed;
  long area = 0;
  // Sizes as the interface makes them: many small icons, some panels, a few large ones.
  for (int i = 0; i < 400; ++i) {
    int size = i % 40 == 0 ? 500 : i % 7 == 0 ? 190 : 36 + (i * 37) % 100;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    ui::detail::AtlasGlyph g;
    ASSERT_TRUE(fonts.StoreImage(px, size, size, g));
    std::shared_ptr<Texture> page = fonts.PageTexture(g.page);
    ASSERT_FALSE(page->alphaOnly());
    glm::ivec4 box(std::lround(g.uv.x * page->width()), std::lround(g.uv.y * page->height()), size, size);
    EXPECT_GE(box.x, 1);
    EXPECT_GE(box.y, 1);
    EXPECT_LE(box.x + size + 1, page->width());
    EXPECT_LE(box.y + size + 1, page->height());
    for (const Placed& p : placed)
      if (p.page == g.page) {
        // At least one clear texel between any two pictures.
        bool apart = box.x >= p.box.x + p.box.z + 1 || p.box.x >= box.x + box.z + 1 ||
                     box.y >= p.box.y + p.box.w + 1 || p.box.y >= box.y + box.w + 1;
        ASSERT_TRUE(apart) << "picture " << i << " overlaps another";
      }
    placed.push_back({g.page, box});
    area += static_cast<long>(size + 1) * (size + 1);
  }
  std::set<int> pages;
  for (const Placed& p : placed) pages.insert(p.page);
  double texels = 0;
  for (int p : pages) texels += static_cast<double>(fonts.PageTexture(p)->width()) * fonts.PageTexture(p)->height();
  EXPECT_LE(texels, std::ceil(area / (1024.0 * 1024.0) * 1.35) * 1024.0 * 1024.0);
  // Too large for any page: refused, not cut.
  ui::detail::AtlasGlyph huge;
  EXPECT_FALSE(fonts.StoreImage(std::vector<uint8_t>(1100u * 10 * 4, 255), 1100, 10, huge));
}

// A big round panel that fits no open page gets a page of its own size rather than a
// whole page; it still goes on an open page with room for it.
TEST_F(TextLayoutTest, ALargePictureThatFitsNoOpenPageGetsAPageOfItsOwnSize) {
  ui::detail::Fonts& fonts = ui::detail::Fonts::Get();
  fonts.Close();
  auto store = [&](int size, bool coverage) {
    ui::detail::AtlasGlyph g;
    EXPECT_TRUE(fonts.StoreImage(std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255), size, size, g, coverage));
    return fonts.PageTexture(g.page);
  };
  std::shared_ptr<Texture> own = store(600, false);
  EXPECT_LT(own->width(), 610);
  EXPECT_LT(own->height(), 610);
  std::shared_ptr<Texture> whole = store(100, false);
  EXPECT_NE(whole, own);
  EXPECT_EQ(whole->width(), 1024);
  EXPECT_EQ(store(600, false), whole);
  // Coverage pages start with the whole text page and its white patch.
  whole = store(600, true);
  EXPECT_EQ(whole->width(), 1024);
  own = store(600, true);
  EXPECT_LT(own->width(), 610);
  glm::vec4 uv;
  EXPECT_EQ(fonts.WhiteTexture(uv), whole);
  fonts.Close();
}

TEST(AlphaTexture, TakesTheAlphaOfWhatItIsGivenAndKeepsItThroughCopies) {
  auto t = CreateTextureAlpha(2, 1, true);
  EXPECT_EQ(t->GetPixel(0, 0), glm::vec4(1, 1, 1, 0));
  const uint8_t rgba[8] = {10, 20, 30, 40, 0, 0, 0, 255};
  t->SetPixels(2, 1, rgba);
  EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{40, 255}));
  t->SetPixel(0, 0, glm::vec4(0, 0, 0, 1));
  std::shared_ptr<Texture> copy = t->Clone();
  EXPECT_TRUE(copy->alphaOnly());
  EXPECT_EQ(copy->pixels(), (std::vector<uint8_t>{255, 255}));
  EXPECT_EQ(copy->GetPixel(5, 0), glm::vec4(0));  // outside
}

TEST_F(TextLayoutTest, LanguagePicksTheFaceAndRelaysOut) {
  Text& t = MakeText("骨", {300, 100}, 20);  // drawn differently in each face
  EXPECT_EQ(t.layout().glyphs[0].face, 0);  // JP
  SetTextLanguage("TW");
  EXPECT_EQ(t.layout().glyphs[0].face, 2);
  SetTextLanguage("CN");
  EXPECT_EQ(t.layout().glyphs[0].face, 1);
  SetTextLanguage("EN");
  EXPECT_EQ(t.layout().glyphs[0].face, 0);
  SetTextLanguage("XX");  // ignored with a warning
  EXPECT_EQ(TextLanguage(), "EN");
  t.language = "TW";  // a text held to one face whatever the setting
  EXPECT_EQ(t.layout().glyphs[0].face, 2);
}

// A text held to another language (the settings' language names) opens that face; it
// closes again once idle, and the text still draws from what the atlas and caches hold.
TEST_F(TextLayoutTest, FacesOfOtherLanguagesCloseWhenIdleAndTheirTextStillDraws) {
  ASSERT_TRUE(TextFontAvailable());
  ui::detail::Fonts& fonts = ui::detail::Fonts::Get();
  auto idle = [&] {
    for (int i = 0; i < 400; ++i) fonts.EndFrame();
  };
  Text& own = MakeText("骨", {300, 100}, 20);
  own.layout();
  idle();  // faces earlier tests opened
  const int base = fonts.OpenTextFaces();
  ASSERT_GE(base, 1) << "the language's own face stays open";

  Text& other = MakeText("繁體中文", {300, 100}, 20);
  other.language = "TW";
  std::vector<LocalQuad> before;
  other.Populate(before);
  EXPECT_EQ(fonts.OpenTextFaces(), base + 1);
  idle();
  EXPECT_EQ(fonts.OpenTextFaces(), base);
  std::vector<LocalQuad> after;
  other.Populate(after);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].texture, before[i].texture);
    EXPECT_EQ(after[i].uv, before[i].uv);
  }
  EXPECT_EQ(fonts.OpenTextFaces(), base) << "nothing new to draw, nothing reopened";

  // A glyph not drawn yet opens the face again.
  other.text = "體育";
  std::vector<LocalQuad> more;
  other.Populate(more);
  EXPECT_EQ(fonts.OpenTextFaces(), base + 1);
  EXPECT_EQ(own.layout().glyphs[0].face, 0);
}

TEST_F(TextLayoutTest, MissingFontNamesThePackageAndLaysOutEmpty) {
  FontPaths original = GetFontPaths();
  FontPaths broken = original;
  broken.regular = "/nonexistent/NotoSansCJK-Regular.ttc";
  std::vector<std::string> errors;
  SetLogSink([&](LogLevel level, const std::string& msg) {
    if (level == LogLevel::Error) errors.push_back(msg);
  });
  SetFontPaths(broken);
  Text& t = MakeText("テキスト", {300, 100}, 20);
  EXPECT_TRUE(t.layout().glyphs.empty());
  EXPECT_FALSE(TextFontAvailable());
  SetLogSink(nullptr);
  SetFontPaths(original);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("fonts-noto-cjk"), std::string::npos);
  EXPECT_FALSE(t.layout().glyphs.empty());  // back once the font is there
}

}  // namespace
