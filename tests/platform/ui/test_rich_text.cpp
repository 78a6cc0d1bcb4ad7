// Rich-text parsing: colour, size, bold and italic tags, nesting, and what stays text.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

using namespace platform::ui;

namespace {

// A row lists text, colour, size, then the two style flags, which may be left off when false. An
// empty colour means the run carries none of its own, which differs from white.
struct Expected {
  std::string text;
  std::optional<glm::vec4> color;
  float size;
  bool bold = false;
  bool italic = false;
};

// Parses with a base size of 20, so a row with size 20 is text outside any size tag.
void ExpectRuns(const std::string& source, const std::vector<Expected>& expected) {
  std::vector<TextRun> runs = ParseRichText(source, 20);
  // Stops here on a count mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(runs.size(), expected.size()) << source;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(source + " run " + std::to_string(i));
    EXPECT_EQ(runs[i].text, expected[i].text);
    // Must pass before the colours are compared: the loop below dereferences the expected colour
    // whenever the parsed one is set.
    ASSERT_EQ(runs[i].color.has_value(), expected[i].color.has_value());
    if (runs[i].color) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR((*runs[i].color)[k], (*expected[i].color)[k], 1e-3f);
    }
    EXPECT_FLOAT_EQ(runs[i].size, expected[i].size);
    EXPECT_EQ(runs[i].bold, expected[i].bold);
    EXPECT_EQ(runs[i].italic, expected[i].italic);
  }
}

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kYellow{1, 1, 0, 1};

TEST(RichText, TagsSplitTextIntoStyledRuns) {
  ExpectRuns("plain", {{"plain", std::nullopt, 20}});
  ExpectRuns("a<color=#FF0000>red</color>b", {{"a", {}, 20}, {"red", kRed, 20}, {"b", {}, 20}});
  // Eight digits carry alpha in the last pair: 0x80 is 128, so alpha is 128 / 255, about 0.502.
  ExpectRuns("<color=#00FF0080>half</color>", {{"half", glm::vec4(0, 1, 0, 128 / 255.0f), 20}});
  ExpectRuns("<color=yellow>コイン</color>", {{"コイン", kYellow, 20}});
  ExpectRuns("<size=40>大</size>小", {{"大", {}, 40}, {"小", {}, 20}});
  // The inner run inherits bold from the tag around it, so both flags are set.
  ExpectRuns("<b>bold <i>both</i></b>", {{"bold ", {}, 20, true}, {"both", {}, 20, true, true}});
  // Nesting restores the outer style when the inner tag closes.
  ExpectRuns("<color=red>r<color=yellow>y</color>r</color>",
             {{"r", kRed, 20}, {"y", kYellow, 20}, {"r", kRed, 20}});
  ExpectRuns("<size=30><color=red>x</color></size>", {{"x", kRed, 30}});
  // A tag left open applies to the end.
  ExpectRuns("<color=red>open", {{"open", kRed, 20}});
}

TEST(RichText, MalformedOrUnknownTagsStayAsText) {
  for (const char* source : {"<colour=red>x", "<color=#12345>x", "<color=#GG0000>x", "<size=abc>x", "<size=-3>x",
                             "</color>x", "a < b > c", "<color=red", "<u>x</u>", "<size=>x"}) {
    std::vector<TextRun> runs = ParseRichText(source, 20);
    std::string joined;
    for (const TextRun& r : runs) {
      joined += r.text;
      EXPECT_FALSE(r.color.has_value()) << source;
      EXPECT_FLOAT_EQ(r.size, 20) << source;
    }
    // Only the joined text is fixed, so the parser may cut a rejected tag into several runs as
    // long as no character is lost.
    EXPECT_EQ(joined, source);
  }
}

TEST(RichText, NamedColoursAndStripping) {
  EXPECT_EQ(ParseColor("orange"), glm::vec4(1, 0xa5 / 255.0f, 0, 1));
  EXPECT_EQ(ParseColor("Grey"), ParseColor("gray"));
  EXPECT_EQ(ParseColor("\"white\""), glm::vec4(1));
  EXPECT_FALSE(ParseColor("ultraviolet"));
  // The spaces between the tags survive; only the tags go.
  EXPECT_EQ(StripRichText("<color=red>3</color> <size=50>coins</size> <b>!</b>"), "3 coins !");
  EXPECT_EQ(StripRichText("1 < 2"), "1 < 2");
}

}  // namespace
