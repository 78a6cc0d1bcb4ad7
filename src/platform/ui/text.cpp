// Text: rich-text runs laid out glyph by glyph in whole pixels of the current canvas
// scale, with word wrap (Latin at spaces, CJK between characters, keeping the usual
// characters off the start or end of a line), alignment, line spacing and best fit.
// Layout needs only glyph metrics, so it runs the same headless; glyph pictures are
// made when first drawn.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/screen.h"
#include "platform/ui/detail/fonts.h"
#include "platform/ui/detail/utf8.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

using detail::Face;
using detail::FontKey;
using detail::Fonts;

// One decoded code point with its look. Flatten makes these once per layout, and Run reads them
// again for each size it tries.
struct Char {
  char32_t cp;
  glm::vec4 color;
  // Tells Populate whether to keep this character's own colour or use the element's colour at draw
  // time.
  bool tagged;
  float size;  // canvas units before best fit
  bool bold, italic;
};

// Font choice and pixel metrics for the character at the same index in chars.
struct Shaped {
  FontKey key;
  int advance = 0;
  detail::LineMetrics metrics;
};

struct Line {
  size_t begin = 0, end = 0;  // chars [begin, end); end excludes the line break
  int width = 0;              // without trailing spaces
  int ascent = 0, descent = 0, lineSkip = 0;
};

// Lines and lineTops run in parallel, and shaped is parallel to the chars given to Run.
struct Result {
  std::vector<Line> lines;
  std::vector<Shaped> shaped;
  std::vector<int> lineTops;  // pixels
  // The last line counts with its full lineSkip, without the lineSpacing factor.
  int height = 0;             // pixels, all lines
  int widest = 0;
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters a line should not start with (closing marks, small kana, prolonged sound).
bool NoLineStart(char32_t c) {
  static const std::u32string chars =
      U"、。，．・：；？！）］｝〕〉》」』】〙〗〟’”｠»ゝゞーァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎゕゖ々〻‐゠–〜～?!%),.:;]}";
  return chars.find(c) != std::u32string::npos;
}

// Characters a line should not end with (opening marks).
bool NoLineEnd(char32_t c) {
  static const std::u32string chars = U"（［｛〔〈《「『【〘〖〝‘“｟«([{";
  return chars.find(c) != std::u32string::npos;
}

// Needs i >= 1, since it looks at the character before i; Run calls it only past the start of a
// line.
bool CanBreakBefore(const std::vector<Char>& chars, size_t i) {
  char32_t prev = chars[i - 1].cp, cur = chars[i].cp;
  if (IsSpace(cur)) return false;  // spaces hang at the end of the line
  if (IsSpace(prev)) return true;
  // One CJK neighbour is enough, so a Latin word may be split from the kanji beside it. In "猫。"
  // the full stop may not start a line, so no break is offered between the two.
  if ((IsCjk(prev) || IsCjk(cur)) && !NoLineStart(cur) && !NoLineEnd(prev)) return true;
  return false;
}

// Turns the text into one flat list in which every character carries its own style, so Run needn't
// know about runs or tags. Without rich text the whole string becomes a single run and tags stay
// visible.
std::vector<Char> Flatten(const Text& t, glm::vec4 baseColor) {
  bool bold = t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic;
  bool italic = t.fontStyle == FontStyle::Italic || t.fontStyle == FontStyle::BoldAndItalic;
  std::vector<TextRun> runs;
  if (t.richText) {
    runs = ParseRichText(t.text, t.fontSize, bold, italic);
  } else {
    TextRun r;
    r.text = t.text;
    r.size = t.fontSize;
    r.bold = bold;
    r.italic = italic;
    runs.push_back(std::move(r));
  }
  std::vector<Char> chars;
  for (const TextRun& r : runs)
    for (char32_t cp : detail::DecodeUtf8(r.text)) {
      // Dropping CR makes a CRLF pair count as one line break. Without the joiner, a joined emoji
      // sequence is laid out as its separate emoji.
      if (cp == '\r' || cp == 0xFE0F || cp == 0x200D) continue;  // CR, emoji presentation marks
      if (cp == '\t') cp = ' ';
      chars.push_back({cp, r.color.value_or(baseColor), r.color.has_value(), r.size, r.bold, r.italic});
    }
  return chars;
}

// Lays out chars with sizes times fit, wrapping at limit pixels (<= 0: no wrap).
Result Run(const std::vector<Char>& chars, float fit, float scale, int limit, float lineSpacing, const Char& base,
           Face lang) {
  Fonts& fonts = Fonts::Get();
  Result r;
  r.shaped.resize(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    Shaped& s = r.shaped[i];
    // Sizes are rounded to whole pixels and never fall below 1: 28 units at scale 1.5 and fit 1
    // give 42 pixels.
    s.key.pixelSize = std::max(1, static_cast<int>(std::lround(c.size * fit * scale)));
    s.key.face = fonts.FaceFor(lang, c.cp);
    // The emoji face is keyed without bold or italic. Populate rebuilds this same key from the
    // glyph, so measuring and drawing agree.
    s.key.bold = c.bold && s.key.face != Face::Emoji;
    s.key.italic = c.italic && s.key.face != Face::Emoji;
    s.advance = c.cp == '\n' ? 0 : fonts.Advance(s.key, c.cp);
    s.metrics = fonts.Line(s.key);
  }
  FontKey baseKey;
  baseKey.face = lang;
  baseKey.bold = base.bold;
  baseKey.italic = base.italic;
  baseKey.pixelSize = std::max(1, static_cast<int>(std::lround(base.size * fit * scale)));
  detail::LineMetrics baseMetrics = fonts.Line(baseKey);

  // Closes the line [begin, end) and measures it. The tallest character sets the ascent, descent
  // and line skip, so mixed sizes share one line.
  auto finish = [&](size_t begin, size_t end) {
    Line line;
    line.begin = begin;
    line.end = end;
    int pen = 0;
    for (size_t k = begin; k < end; ++k) {
      pen += r.shaped[k].advance;
      // The width moves on only at visible characters, so spaces at the end don't shift centred or
      // right-aligned lines. Advances 10, 10 and a space of 5 give a width of 20.
      if (!IsSpace(chars[k].cp)) line.width = pen;
      line.ascent = std::max(line.ascent, r.shaped[k].metrics.ascent);
      line.descent = std::max(line.descent, r.shaped[k].metrics.descent);
      line.lineSkip = std::max(line.lineSkip, r.shaped[k].metrics.lineSkip);
    }
    // A line without characters has no metrics of its own, so it takes the height of the base
    // style and blank lines keep their space.
    if (begin == end || line.lineSkip == 0) {
      line.ascent = std::max(line.ascent, baseMetrics.ascent);
      line.descent = std::max(line.descent, baseMetrics.descent);
      line.lineSkip = std::max(line.lineSkip, baseMetrics.lineSkip);
    }
    r.lines.push_back(line);
  };

  size_t n = chars.size();
  size_t lineStart = 0;
  size_t lastBreak = 0;  // 0: no break point in this line yet
  int pen = 0;
  for (size_t i = 0; i < n;) {
    if (chars[i].cp == '\n') {
      finish(lineStart, i);
      lineStart = i + 1;
      lastBreak = 0;
      pen = 0;
      ++i;
      continue;
    }
    // Remembers the latest allowed break. Testing i > lineStart first keeps index i - 1 valid and
    // means a break never leaves an empty line.
    if (i > lineStart && CanBreakBefore(chars, i)) lastBreak = i;
    int adv = r.shaped[i].advance;
    // The first character of a line is placed even when it is wider than the limit; otherwise the
    // loop would never move on. Spaces may run past the limit without causing a wrap.
    if (limit > 0 && i > lineStart && !IsSpace(chars[i].cp) && pen + adv > limit) {
      // Without an allowed break the word is cut right here. For "ab cd" at 10 pixels each and a
      // limit of 40, d overflows, the break before c is used, and the first line is "ab " with
      // width 20.
      size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      finish(lineStart, breakAt);
      lineStart = breakAt;
      while (lineStart < n && IsSpace(chars[lineStart].cp)) ++lineStart;
      lastBreak = 0;
      pen = 0;
      // Goes back to the start of the new line, because characters after the break were already
      // added to the old pen and must be measured again.
      i = lineStart;
      continue;
    }
    pen += adv;
    ++i;
  }
  // Runs even when nothing is left, so there is always at least one line, and text ending in a
  // line break gets an empty last line.
  finish(lineStart, n);

  int y = 0;
  for (size_t k = 0; k < r.lines.size(); ++k) {
    r.lineTops.push_back(y);
    // Spacing moves the next line's top but adds nothing below the last one. Two lines with a skip
    // of 40 at spacing 1.5 have tops 0 and 60 and a height of 100.
    r.height = y + r.lines[k].lineSkip;
    y += static_cast<int>(std::lround(r.lines[k].lineSkip * lineSpacing));
    r.widest = std::max(r.widest, r.lines[k].width);
  }
  return r;
}

// The share of the free width placed left of a line; AlignY does the same for the height above the
// block.
float AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}

float AlignY(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}

// Lines that fit the height when truncating (at least the first).
size_t LinesShown(const Result& r, int heightLimit) {
  size_t shown = 0;
  for (size_t k = 0; k < r.lines.size(); ++k) {
    if (k > 0 && r.lineTops[k] + r.lines[k].lineSkip > heightLimit) break;
    shown = k + 1;
  }
  return shown;
}

}  // namespace

// Copies every input the layout depends on. A new layout setting must be added here and in
// Matches, or changing it would leave a stale layout.
Text::LayoutKey Text::MakeKey(glm::vec2 rectSize) const {
  LayoutKey k;
  k.text = text;
  k.fontSize = fontSize;
  k.fontStyle = fontStyle;
  k.lineSpacing = lineSpacing;
  k.alignment = alignment;
  k.richText = richText;
  k.bestFit = bestFit;
  k.minSize = minSize;
  k.maxSize = maxSize;
  k.horizontalOverflow = horizontalOverflow;
  k.verticalOverflow = verticalOverflow;
  k.language = language;
  k.rectSize = rectSize;
  // Scale and font generation come from outside the element, so a change in either forces a new
  // layout though no field was touched.
  k.canvasScale = Screen::canvasScale();
  k.generation = Fonts::Get().generation();
  return k;
}

// Compares the fields directly instead of building a key, which avoids copying the strings on each
// call. The element's color is left out on purpose of no relayout: Populate applies it when
// drawing.
bool Text::Matches(const LayoutKey& k, glm::vec2 rectSize) const {
  return k.fontSize == fontSize && k.fontStyle == fontStyle && k.lineSpacing == lineSpacing &&
         k.alignment == alignment && k.richText == richText && k.bestFit == bestFit && k.minSize == minSize &&
         k.maxSize == maxSize && k.horizontalOverflow == horizontalOverflow &&
         k.verticalOverflow == verticalOverflow && k.language == language && k.rectSize == rectSize && k.canvasScale == Screen::canvasScale() &&
         k.generation == Fonts::Get().generation() && k.text == text;
}

// The returned reference points at the cached member, so a later call that lays out again changes
// its contents.
const TextLayout& Text::layout() {
  glm::vec2 rectSize = rectTransform().size();
  if (key_ && Matches(*key_, rectSize)) return layout_;
  // Stored before the early return below, so an empty result is cached as well.
  key_ = MakeKey(rectSize);
  layout_ = TextLayout{};
  Fonts& fonts = Fonts::Get();
  if (!fonts.Available() || text.empty()) {
    layout_.fontSize = bestFit ? maxSize : fontSize;
    return layout_;
  }

  float scale = Screen::canvasScale();
  Face lang = fonts.FaceOf(language);
  // White is only a placeholder for untagged characters.
  std::vector<Char> chars = Flatten(*this, glm::vec4(1));
  Char base{' ', glm::vec4(1), false, fontSize, fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic,
            fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic};
  // The small addition absorbs float error before flooring, so 199.995 still counts as 200 pixels.
  int widthPx = static_cast<int>(std::floor(rectSize.x * scale + 0.01f));
  int heightPx = static_cast<int>(std::floor(rectSize.y * scale + 0.01f));
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  // Run takes 0 as no wrapping, so a rect without width must still pass 1.
  int limit = wrap ? std::max(1, widthPx) : 0;
  float baseSize = fontSize > 0 ? fontSize : 1;

  float fit = 1;
  if (bestFit) {
    auto fits = [&](int size) {
      // Every size is scaled by the same factor, so tagged sizes keep their proportion: trying 14
      // with a fontSize of 28 halves a run of size 40 to 20.
      float f = size / baseSize;
      Char b = base;
      b.size = size;
      Result r = Run(chars, f, scale, limit, lineSpacing, b, lang);
      // When wrapping, only the height decides, since the lines were already broken to the width.
      return r.height <= heightPx && (wrap || r.widest <= widthPx);
    };
    int lo = static_cast<int>(std::ceil(std::max(1.0f, minSize)));
    int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), maxSize)));
    int best = lo;
    if (fits(hi)) {
      best = hi;
    } else {
      // Largest size that fits; lo is the answer even when it does not.
      int a = lo, b = hi - 1;
      // Binary search, assuming that a size below a fitting one fits too. With lo 10, hi 40 and 22
      // the largest that fits, it tries 24, 16, 20, 22 and 23 and keeps 22.
      while (a <= b) {
        int mid = (a + b) / 2;
        if (fits(mid)) {
          best = mid;
          a = mid + 1;
        } else {
          b = mid - 1;
        }
      }
    }
    fit = best / baseSize;
  }
  base.size = fontSize * fit;
  Result r = Run(chars, fit, scale, limit, lineSpacing, base, lang);
  size_t shown = r.lines.size();
  if (verticalOverflow == VerticalWrapMode::Truncate) shown = LinesShown(r, heightPx);
  layout_.truncated = shown < r.lines.size();
  layout_.fontSize = fontSize * fit;

  // Only the shown lines count, so truncated text is aligned by what remains visible.
  int shownHeight = shown > 0 ? r.lineTops[shown - 1] + r.lines[shown - 1].lineSkip : 0;
  float inv = 1 / scale;
  // Rounding keeps glyphs on whole pixels. In a height of 100, a middle-aligned block of 60 starts
  // at 20, and one of 140 starts at -20, spilling equally above and below.
  float blockY = std::round((heightPx - shownHeight) * AlignY(alignment));
  for (size_t k = 0; k < shown; ++k) {
    const Line& line = r.lines[k];
    float lineX = std::round((widthPx - line.width) * AlignX(alignment));
    int pen = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Shaped& s = r.shaped[i];
      TextGlyph g;
      g.codepoint = chars[i].cp;
      // Lowers smaller glyphs so that all share one baseline: with a line ascent of 40, a glyph of
      // ascent 25 starts 15 pixels below the line's top.
      g.position = glm::vec2(lineX + pen, blockY + r.lineTops[k] + line.ascent - s.metrics.ascent) * inv;
      g.advance = s.advance * inv;
      g.pixelSize = s.key.pixelSize;
      g.line = static_cast<int>(k);
      g.color = chars[i].color;
      g.tagged = chars[i].tagged;
      g.bold = s.key.bold;
      g.italic = s.key.italic;
      g.face = static_cast<uint8_t>(s.key.face);
      layout_.glyphs.push_back(g);
      pen += s.advance;
    }
    layout_.lineWidths.push_back(line.width * inv);
  }
  layout_.height = shownHeight * inv;
  layout_.preferredWidth = r.widest * inv;
  return layout_;
}

// Has its own key and results, because it measures at fontSize whatever best fit or truncation do
// in layout.
void Text::UpdatePreferred() {
  glm::vec2 rectSize = rectTransform().size();
  if (preferredKey_ && Matches(*preferredKey_, rectSize)) return;
  preferredKey_ = MakeKey(rectSize);
  preferredWidth_ = preferredHeight_ = 0;
  if (!Fonts::Get().Available() || text.empty()) return;
  float scale = Screen::canvasScale();
  std::vector<Char> chars = Flatten(*this, glm::vec4(1));
  Char base{' ', glm::vec4(1), false, fontSize, fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic,
            fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic};
  Face lang = Fonts::Get().FaceOf(language);
  Result unwrapped = Run(chars, 1, scale, 0, lineSpacing, base, lang);
  preferredWidth_ = unwrapped.widest / scale;
  if (horizontalOverflow == HorizontalWrapMode::Wrap) {
    // Same rounding as in layout, so both wrap at the same pixel width.
    int limit = std::max(1, static_cast<int>(std::floor(rectSize.x * scale + 0.01f)));
    preferredHeight_ = Run(chars, 1, scale, limit, lineSpacing, base, lang).height / scale;
  } else {
    preferredHeight_ = unwrapped.height / scale;
  }
}

float Text::preferredWidth() {
  UpdatePreferred();
  return preferredWidth_;
}

float Text::preferredHeight() {
  UpdatePreferred();
  return preferredHeight_;
}

void Text::Populate(std::vector<LocalQuad>& out) {
  const TextLayout& l = layout();
  if (l.glyphs.empty()) return;
  Fonts& fonts = Fonts::Get();
  UiRect r = rectTransform().rect();
  float inv = 1 / Screen::canvasScale();
  for (const TextGlyph& g : l.glyphs) {
    // Spaces, the ideographic one included, need no quad; their advance is already in the
    // positions of later glyphs.
    if (g.codepoint == ' ' || g.codepoint == 0x3000) continue;
    FontKey key;
    key.face = static_cast<Face>(g.face);
    key.bold = g.bold;
    key.italic = g.italic;
    key.pixelSize = g.pixelSize;
    const detail::AtlasGlyph& a = fonts.Glyph(key, g.codepoint);
    // A glyph without an atlas page is skipped, but its advance still keeps its place in the line.
    if (a.page < 0) continue;
    LocalQuad q;
    q.texture = fonts.PageTexture(a.page);
    // Glyph positions start at the rect's top left, while quads are relative to the pivot, so the
    // rect's corner is added. Atlas offsets and sizes are pixels and are scaled back to canvas
    // units.
    glm::vec2 tl = r.min() + g.position + glm::vec2(a.offset) * inv;
    glm::vec2 br = tl + glm::vec2(a.size) * inv;
    q.corners[0] = tl;
    q.corners[1] = {br.x, tl.y};
    q.corners[2] = br;
    q.corners[3] = {tl.x, br.y};
    q.uv = a.uv;
    // Colour pictures keep their own colours and take only the element's alpha. Tagged glyphs
    // multiply both alphas, so 0.5 and 0.5 give 0.25; the rest take the element's colour as it is
    // now.
    if (a.colour)
      q.color = glm::vec4(1, 1, 1, color.a);
    else if (g.tagged)
      q.color = glm::vec4(glm::vec3(g.color), g.color.a * color.a);
    else
      q.color = color;
    q.pixelSnap = true;
    out.push_back(std::move(q));
  }
}

}  // namespace platform::ui
