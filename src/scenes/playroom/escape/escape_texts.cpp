// The escape game's texts (see escape_texts.h), read from the text table.
#include "scenes/playroom/escape/escape_texts.h"

#include <array>

#include "core/text_table.h"

namespace nimlet::escape_texts {

namespace {

// Each text is read from the text table on the first call of its function and kept in a local
// static, so later calls return a reference to the same object.
const std::array<TextQuad, kGodLineCount>& GodLines() {
  // The order here is the index order, and the entries have to match kGodLineCount: extra ones do
  // not compile, missing ones leave default texts at the end.
  static const std::array<TextQuad, kGodLineCount> lines = {{
      TextAll("ESCAPE_GOD_1"), TextAll("ESCAPE_GOD_2"), TextAll("ESCAPE_GOD_3"), TextAll("ESCAPE_GOD_4"),
      TextAll("ESCAPE_GOD_5"), TextAll("ESCAPE_GOD_6"), TextAll("ESCAPE_GOD_7"), TextAll("ESCAPE_GOD_8"),
      TextAll("ESCAPE_GOD_9"), TextAll("ESCAPE_GOD_10"),
  }};
  return lines;
}

}  // namespace

const TextQuad& GodLine(int n) {
  const auto& lines = GodLines();
  // n counts from 0 and the keys from 1, so n = 3 gives ESCAPE_GOD_4, while n = -1 falls back to
  // ESCAPE_GOD_1.
  return n >= 0 && n < kGodLineCount ? lines[static_cast<size_t>(n)] : lines[0];
}

const TextQuad& ExplainTitle() {
  static const TextQuad t = TextAll("ESCAPE_EXPLAIN_TITLE");
  return t;
}

const TextQuad& ExplainSteer() {
  static const TextQuad t = TextAll("ESCAPE_EXPLAIN_STEER");
  return t;
}

const TextQuad& ExplainCoins() {
  static const TextQuad t = TextAll("ESCAPE_EXPLAIN_COINS");
  return t;
}

const TextQuad& ExplainRangers() {
  static const TextQuad t = TextAll("ESCAPE_EXPLAIN_RANGERS");
  return t;
}

const TextQuad& DashLabel() {
  static const TextQuad t = TextAll("ESCAPE_DASH");
  return t;
}

const TextQuad& BestLabel() {
  static const TextQuad t = TextAll("ESCAPE_BEST");
  return t;
}

}  // namespace nimlet::escape_texts
