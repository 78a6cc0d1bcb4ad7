// Rich-text tags: <color>, <size>, <b>, <i>. A tag that does not parse is text.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

// Splits marked-up text into runs that each have one colour, size, weight and slant.
// ParseRichText() scans byte by byte and asks ReadTag() about every '<'; a recognised tag changes
// the open styles and starts a new run, and anything else is copied as text. ParseColor() and
// ParseSize() validate tag values and reject the tag when they fail. StripRichText() reuses the
// same parser, so both agree on what counts as a tag.
struct NamedColor {
  const char* name;
  uint32_t rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},  {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080}, {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},  {"yellow", 0xffff00},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquote(std::string_view v) {
  // Removes one matching pair of quotes; a lone or mismatched quote stays and makes the value fail
  // later.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquote(v);
  float value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // The whole value must be consumed, so "20px" is rejected, as are zero, negatives, NaN and
  // anything above 1000.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value) || value <= 0 || value > 1000)
    return std::nullopt;
  return value;
}

enum class TagKind { Color, Size, Bold, Italic };

// kind has no default; every path in ReadTag() that returns a Tag sets it first.
struct Tag {
  TagKind kind;
  bool closing = false;
  glm::vec4 color{1};
  float size = 0;
  size_t length = 0;  // bytes of the tag including < and >
};

// at must be the index of a '<'. Tag names are case-sensitive, so "<B>" remains text.
std::optional<Tag> ReadTag(std::string_view s, size_t at) {
  size_t close = s.find('>', at);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = s.substr(at + 1, close - at - 1);
  // Keeps a stray '<' from pairing with a '>' much further on.
  if (body.size() > 40) return std::nullopt;
  Tag tag;
  tag.length = close - at + 1;
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (body == "color") tag.kind = TagKind::Color;
    else if (body == "size") tag.kind = TagKind::Size;
    else if (body == "b") tag.kind = TagKind::Bold;
    else if (body == "i") tag.kind = TagKind::Italic;
    else return std::nullopt;
    return tag;
  }
  if (body == "b") {
    tag.kind = TagKind::Bold;
    return tag;
  }
  if (body == "i") {
    tag.kind = TagKind::Italic;
    return tag;
  }
  if (body.starts_with("color=")) {
    auto c = ParseColor(body.substr(6));
    if (!c) return std::nullopt;
    tag.kind = TagKind::Color;
    tag.color = *c;
    return tag;
  }
  if (body.starts_with("size=")) {
    auto v = ParseSize(body.substr(5));
    if (!v) return std::nullopt;
    tag.kind = TagKind::Size;
    tag.size = *v;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    // Six digits leave alpha at 1 and eight set it; three-digit forms are not accepted here.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    glm::vec4 c{1};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Each pair of digits fills one channel: in "#ff8000" the pair "80" is 8 * 16 + 0 = 128, or
      // about 0.502.
      c[static_cast<int>(i / 2)] = (hi * 16 + lo) / 255.0f;
    }
    return c;
  }
  // Lowercased to match the table, so "Red" and "RED" both work.
  std::string lower(value);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  for (const NamedColor& n : kNamedColors)
    if (lower == n.name)
      return glm::vec4(((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f, 1);
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, bool baseBold, bool baseItalic) {
  std::vector<TextRun> runs;
  // Colours and sizes need stacks, because closing a tag brings back the previous value. Bold and
  // italic are on or off, so a count of open tags is enough. The four are independent, so tags may
  // overlap: "<b>a<i>b</b>c</i>" gives a bold, b bold italic and c italic.
  std::vector<glm::vec4> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
  TextRun current;
  auto style = [&] {
    TextRun r;
    if (!colors.empty()) r.color = colors.back();
    r.size = sizes.empty() ? baseSize : sizes.back();
    r.bold = baseBold || bold > 0;
    r.italic = baseItalic || italic > 0;
    return r;
  };
  auto flush = [&] {
    if (!current.text.empty()) runs.push_back(current);
    current = style();
  };
  current = style();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (auto tag = ReadTag(text, i)) {
        // Becomes false for a closing tag with nothing open, which then stays visible as text.
        bool applied = true;
        switch (tag->kind) {
          case TagKind::Color:
            if (!tag->closing) colors.push_back(tag->color);
            else if (!colors.empty()) colors.pop_back();
            else applied = false;
            break;
          case TagKind::Size:
            if (!tag->closing) sizes.push_back(tag->size);
            else if (!sizes.empty()) sizes.pop_back();
            else applied = false;
            break;
          case TagKind::Bold:
            if (!tag->closing) ++bold;
            else if (bold > 0) --bold;
            else applied = false;
            break;
          case TagKind::Italic:
            if (!tag->closing) ++italic;
            else if (italic > 0) --italic;
            else applied = false;
            break;
        }
        if (applied) {
          // Style changes start a new run; the text so far keeps the old style.
          std::string pending = std::move(current.text);
          // The text was moved out first, so this copies just the old style. Runs without text are
          // not stored, so "<b><i>x" yields one run.
          TextRun before = current;
          before.text = std::move(pending);
          if (!before.text.empty()) runs.push_back(before);
          current = style();
          i += tag->length;
          continue;
        }
      }
    }
    // Only this byte is taken as text and scanning resumes at the next one, so in "a<b<b>c" the
    // first "<b" is text and the second still opens bold.
    current.text += text[i];
    ++i;
  }
  // Stores the last run; styles left open simply last to the end of the text.
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // The base size of 1 has no effect, as only the text of each run is used.
  for (const TextRun& r : ParseRichText(text, 1)) out += r.text;
  return out;
}

}  // namespace platform::ui
