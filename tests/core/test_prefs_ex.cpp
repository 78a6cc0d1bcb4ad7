// The saved-game text forms: exact stored text, read-back, empty writers, damaged text.
#include <cmath>
#include <cstring>
#include <functional>

#include "core/prefs_ex.h"
#include "game_state_fixture.h"

using namespace nimlet;
using platform::PrefsStore;

namespace {

// Checks the text forms of saved values: how each type is written, how it is read back, and what
// happens to missing, empty or damaged text. Tests either write through PrefsEx and look at the
// raw string in PrefsStore, or store a raw string and read it through PrefsEx, so each direction
// is held to the exact text. Commas separate numbers and the fields of a slot, while bars separate
// strings, slots and dictionary entries. The fixture collects log and warning lines, and several
// tests count them to see that a problem is reported once.
class PrefsExTest : public gamestate_test::GameStateTest {};

TEST_F(PrefsExTest, BoolIsTrueOnlyForOne) {
  const struct { const char* name; std::function<void()> store; bool expected; } cases[] = {
      {"missing", [] {}, false},
      {"one", [] { PrefsStore::SetInt("B", 1); }, true},
      {"zero", [] { PrefsStore::SetInt("B", 0); }, false},
      {"two", [] { PrefsStore::SetInt("B", 2); }, false},
      {"minus one", [] { PrefsStore::SetInt("B", -1); }, false},
      {"setter", [] { PrefsEx::SetBool("B", true); }, true},
  };
  for (const auto& c : cases) {
    // Empties the store so that a value left by the case before cannot stand in for this one.
    PrefsStore::DeleteAll();
    c.store();
    // Only a stored 1 is true. 2 and -1 read as false, unlike in a plain conversion from int to
    // bool.
    EXPECT_EQ(PrefsEx::GetBool("B"), c.expected) << c.name;
  }
  PrefsEx::SetBool("B", false);
  // The default of 9 would show if the key were missing, so the 0 proves that false is stored.
  EXPECT_EQ(PrefsStore::GetInt("B", 9), 0);
}

TEST_F(PrefsExTest, WritersStoreTheExactText) {
  PrefsEx::SetLong("L", -12);
  PrefsEx::SetFloatArray("F", std::vector<float>{1.5f, 0.1f, -2.25f});
  PrefsEx::SetVector3("V", {0.3f, 0.1f, 1.5f});
  PrefsEx::SetIntArray("I", std::vector<int32_t>{0, 0, 0, 0, 1, 0});
  PrefsEx::SetLongArray("LA", std::vector<int64_t>{12, -7});
  PrefsEx::SetStringArray("S", std::vector<std::string>{"a", "b", "", "d"});
  PrefsDictionary d;
  d["a"] = 2;
  d["b"] = 1;
  PrefsEx::SetDictionary("D", d);
  EXPECT_EQ(PrefsStore::GetString("L"), "-12");
  // Floats are written in short form: 0.1f becomes 0.1 and not the longer digits of its exact
  // value.
  EXPECT_EQ(PrefsStore::GetString("F"), "1.5,0.1,-2.25");
  EXPECT_EQ(PrefsStore::GetString("V"), "0.3,0.1,1.5");
  EXPECT_EQ(PrefsStore::GetString("I"), "0,0,0,0,1,0");
  EXPECT_EQ(PrefsStore::GetString("LA"), "12,-7");
  // The empty third string keeps its place as two bars in a row, so later elements do not move up.
  EXPECT_EQ(PrefsStore::GetString("S"), "a|b||d");
  // Each entry has a bar in front of it, so the text begins with one, and the reader relies on
  // that.
  EXPECT_EQ(PrefsStore::GetString("D"), "|a:2|b:1");
}

TEST_F(PrefsExTest, ValuesReadBackExactly) {
  const std::vector<float> floats = {1.0f / 3, 1e-7f, 3.4e38f, -0.0f, 123456.789f, 0.1f};
  PrefsEx::SetFloatArray("F", floats);
  std::vector<float> back = PrefsEx::GetFloatArray("F");
  ASSERT_EQ(back.size(), floats.size());
  // Compares the bits, because == would take 0.0 for -0.0 and hide a lost sign.
  for (size_t i = 0; i < floats.size(); ++i) EXPECT_EQ(std::memcmp(&back[i], &floats[i], 4), 0) << i;

  // The extreme values rule out a detour through double, which cannot hold INT64_MAX exactly.
  const std::vector<int64_t> longs = {INT64_MAX, INT64_MIN, 0, 638'000'000'000'000'000};
  PrefsEx::SetLongArray("LA", longs);
  EXPECT_EQ(PrefsEx::GetLongArray("LA"), longs);
  PrefsEx::SetLong("L", INT64_MIN);
  EXPECT_EQ(PrefsEx::GetLong("L"), INT64_MIN);

  // Empty strings at both ends are stored as "|x|", which has to read back as three pieces and not
  // one.
  PrefsEx::SetStringArray("S", std::vector<std::string>{"", "x", ""});
  EXPECT_EQ(PrefsEx::GetStringArray("S"), (std::vector<std::string>{"", "x", ""}));

  PrefsEx::SetVector3("V", {0.3f, -0.1f, 1.5f});
  EXPECT_EQ(PrefsEx::GetVector3("V"), glm::vec3(0.3f, -0.1f, 1.5f));
}

TEST_F(PrefsExTest, MissingKeysReadAsNothingOrEmpty) {
  EXPECT_TRUE(PrefsEx::GetIntArray("none").empty());
  EXPECT_TRUE(PrefsEx::GetLongArray("none").empty());
  EXPECT_TRUE(PrefsEx::GetFloatArray("none").empty());
  // A missing list of numbers reads as an empty list, but a missing string list or dictionary
  // gives no value at all, so the caller has to test for it before use.
  EXPECT_FALSE(PrefsEx::GetStringArray("none").has_value());
  EXPECT_FALSE(PrefsEx::GetDictionary("none").has_value());
  EXPECT_EQ(CountLogs("指定されたキーのデータはありません"), 1);
  EXPECT_EQ(PrefsEx::GetLong("none"), 0);
  EXPECT_EQ(CountLogs("KEYが存在しません"), 1);
  EXPECT_EQ(PrefsEx::GetVector3("none"), glm::vec3(0));
  EXPECT_FALSE(PrefsStore::HasKey("none")) << "reading never creates a key";
}

TEST_F(PrefsExTest, EmptyWritersKeepTheStoredValue) {
  const struct { const char* name; std::function<void()> write; const char* log; } cases[] = {
      {"int array", [] { PrefsEx::SetIntArray("K", {}); }, "配列になってません"},
      {"long array", [] { PrefsEx::SetLongArray("K", {}); }, "配列になってません"},
      {"float array", [] { PrefsEx::SetFloatArray("K", {}); }, "配列になってません"},
      {"string array", [] { PrefsEx::SetStringArray("K", {}); }, "配列になってません"},
      {"arrangement", [] { PrefsEx::SetInteriorArray("K", std::span<const std::optional<InteriorSlot>>{}); },
       "配列になってません"},
      {"dictionary", [] { PrefsEx::SetDictionary("K", PrefsDictionary{}); }, "まだデータに値がありません"},
  };
  for (const auto& c : cases) {
    PrefsStore::SetString("K", "|old:1");
    // Drops earlier lines, so the one counted below comes from this write.
    logs.clear();
    // An empty value is refused with a log line and the old text stays. Code that wants to clear a
    // stored list therefore cannot do it by writing an empty one.
    c.write();
    EXPECT_EQ(PrefsStore::GetString("K"), "|old:1") << c.name;
    EXPECT_EQ(CountLogs(c.log), 1) << c.name;
  }
  // The old entries of a dictionary therefore still read back.
  EXPECT_EQ(PrefsEx::GetDictionary("K")->size(), 1u);
}

TEST_F(PrefsExTest, DictionaryTextIsReadAfterItsLeadingBar) {
  const struct { const char* text; std::vector<PrefsDictionary::Entry> entries; } cases[] = {
      {"|a:1|b:2", {{"a", 1}, {"b", 2}}},
      {"a:1", {}},               // no bar: the only piece is the one skipped
      {"", {}},
      {"|a:1|a:5", {{"a", 5}}},  // a repeated key keeps the last value
      {"|b:3|a:-4", {{"b", 3}, {"a", -4}}},
  };
  for (const auto& c : cases) {
    PrefsStore::SetString("D", c.text);
    std::optional<PrefsDictionary> d = PrefsEx::GetDictionary("D");
    // A key with empty text still gives a dictionary, one without entries; only a missing key
    // gives no value.
    ASSERT_TRUE(d) << c.text;
    // Copied into a vector so that the order is compared too: b stays ahead of a, as stored.
    EXPECT_EQ(std::vector<PrefsDictionary::Entry>(d->begin(), d->end()), c.entries) << c.text;
  }
}

TEST_F(PrefsExTest, ExchangeReplacesOneElementOfAStoredList) {
  PrefsEx::ExchangeIntArray("X", 0, 5);
  EXPECT_FALSE(PrefsStore::HasKey("X")) << "a missing key is not created";

  PrefsStore::SetString("X", "1,2,3");
  PrefsEx::ExchangeIntArray("X", 1, -9);
  EXPECT_EQ(PrefsStore::GetString("X"), "1,-9,3");
  // Works on the same comma-separated text as the int version. The new value does not fit into 32
  // bits, while the -9 beside it must stay as it is.
  PrefsEx::ExchangeLongArray("X", 2, 638'000'000'000'000'001);
  EXPECT_EQ(PrefsStore::GetString("X"), "1,-9,638000000000000001");

  // The list has three elements, so 3 is one past the end. This call and the next are both refused
  // with a warning each.
  PrefsEx::ExchangeIntArray("X", 3, 7);
  PrefsEx::ExchangeIntArray("X", -1, 7);
  EXPECT_EQ(PrefsStore::GetString("X"), "1,-9,638000000000000001") << "an index outside the list changes nothing";
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(PrefsExTest, YawRoundsHalfToEven) {
  // Halves go to the even neighbour, so 89.5 and 90.5 both give 90. Negative angles and full turns
  // are brought into one turn first: -90 becomes 270, and 720.5 becomes 0.5 and then 0. Rounding
  // comes last, so 359.6 gives 360, and callers must expect that value as well as 0.
  const struct { float in; int out; } cases[] = {{89.5f, 90}, {90.5f, 90}, {91.5f, 92}, {90.4f, 90}, {90.6f, 91},
                                                 {0.5f, 0},   {-90, 270},   {359.6f, 360}, {720.5f, 0}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(PrefsEx::RoundYaw(c.in), c.out) << c.in;
}

TEST_F(PrefsExTest, ArrangementKeepsItsEmptySlots) {
  InteriorArray slots(3);
  slots[0] = InteriorSlot{"table", "table_01", 89.5f, {1.5f, 0, -2}};
  slots[2] = InteriorSlot{"chair", "chair_02", 270.2f, {-0.04f, 0.26f, 3}};
  PrefsEx::SetInteriorArray("A", slots);
  // Slot 1 is empty, so nothing stands between its bars. Yaw is stored as a whole number and
  // positions with one decimal: 89.5 becomes 90, 0.26 becomes 0.3, and -0.04 keeps its sign as
  // -0.0.
  EXPECT_EQ(PrefsStore::GetString("A"), "table,table_01,90,1.5,0.0,-2.0||chair,chair_02,270,-0.0,0.3,3.0");

  InteriorArray back = PrefsEx::ParseInteriorArray(PrefsStore::GetString("A"));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_FALSE(back[1]);
  // Both slots are read through below, so a missing one has to end the test here.
  ASSERT_TRUE(back[0] && back[2]);
  EXPECT_EQ(back[0]->assetName, "table_01");
  EXPECT_EQ(back[0]->yaw, 90);
  // This position comes back unchanged because it has no more than one decimal. The 0.26 of slot 2
  // would read back as 0.3.
  EXPECT_EQ(back[0]->position, glm::vec3(1.5f, 0, -2));
  EXPECT_EQ(back[2]->category, "chair");

  PrefsEx::SetInteriorArray("E", InteriorArray(15));
  // Fifteen empty slots need 14 bars between them, so the number of slots survives although no
  // slot has content.
  EXPECT_EQ(PrefsStore::GetString("E"), std::string(14, '|'));
  InteriorArray empty = PrefsEx::ParseInteriorArray(PrefsStore::GetString("E"));
  EXPECT_EQ(empty.size(), 15u);
  for (const auto& s : empty) EXPECT_FALSE(s);
}

TEST_F(PrefsExTest, ArrangementFromPlacedPieces) {
  platform::GameObject& table = platform::GameObject::Create("table_01");
  table.transform().SetPosition({1.5f, 0, -2});
  table.transform().SetEulerAngles({0, 271, 0});
  platform::GameObject& gone = platform::GameObject::Create("bed_01");
  // Three kinds of handle: a live piece, an empty handle, and one whose object is destroyed on the
  // next line.
  std::vector<platform::ObjectHandle> slots = {table.handle(), {}, gone.handle()};
  platform::GameObject::Destroy(gone);
  // The callback supplies the category for each piece, while the asset name in the text is the
  // object's own name.
  PrefsEx::SetInteriorArray("A", slots, [](const platform::GameObject& o) {
    return o.name().rfind("table", 0) == 0 ? std::string("table") : std::string("bed");
  });
  EXPECT_EQ(PrefsStore::GetString("A"), "table,table_01,271,1.5,0.0,-2.0||") << "a destroyed piece is an empty slot";
}

TEST_F(PrefsExTest, DamagedArrangementSlotsReadAsEmpty) {
  std::vector<std::string> problems;
  InteriorArray slots = PrefsEx::ParseInteriorArray("table,t1,90,1.5,0.0|chair,c1,x,1,2,3||bed,,0,0,0,0", &problems);
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_FALSE(slots[0]) << "five fields";
  ASSERT_TRUE(slots[1]);
  EXPECT_EQ(slots[1]->yaw, 0) << "a yaw that is no number reads as 0";
  EXPECT_FALSE(slots[2]);
  EXPECT_FALSE(slots[3]) << "no asset name";
  // The slot that is empty on purpose is not a problem. The three come from the missing field, the
  // yaw and the missing asset name, and the yaw costs only its own value and not the slot.
  EXPECT_EQ(problems.size(), 3u);
}

// Damaged pieces read as 0; the mended text is written back with one warning line.
TEST_F(PrefsExTest, DamagedNumbersAreMendedAndWrittenBack) {
  const struct {
    const char* stored;
    // Each reader returns its result as text, so that lists, a single number and a dictionary fit
    // into one table.
    std::function<std::string()> read;
    const char* value;
    const char* mended;
  } cases[] = {
      {"1,x,3", [] { return ::testing::PrintToString(PrefsEx::GetIntArray("K")); }, "{ 1, 0, 3 }", "1,0,3"},
      {"1,,2", [] { return ::testing::PrintToString(PrefsEx::GetIntArray("K")); }, "{ 1, 0, 2 }", "1,0,2"},
      {"99999999999", [] { return ::testing::PrintToString(PrefsEx::GetIntArray("K")); }, "{ 0 }", "0"},
      {"12,abc", [] { return ::testing::PrintToString(PrefsEx::GetLongArray("K")); }, "{ 12, 0 }", "12,0"},
      {"1.5,zz", [] { return ::testing::PrintToString(PrefsEx::GetFloatArray("K")); }, "{ 1.5, 0 }", "1.5,0"},
      {"ten", [] { return std::to_string(PrefsEx::GetLong("K")); }, "0", "0"},
      {"|a:1|b:x|c||d:2:3", [] {
         std::string s;
         // Kept in a variable because a loop straight over the temporary's value could outlive the
         // object it walks.
         const PrefsDictionary d = PrefsEx::GetDictionary("K").value();
         for (const auto& [k, v] : d) s += k + "=" + std::to_string(v) + " ";
         return s;
       }, "a=1 b=0 c=0 d=0 ", "|a:1|b:0|c:0|d:0"},
  };
  for (const auto& c : cases) {
    PrefsStore::SetString("K", c.stored);
    warnings.clear();
    // Reading has a side effect here: it returns the repaired values and also replaces the stored
    // text. 99999999999 is too large for 32 bits and so counts as damaged too.
    EXPECT_EQ(c.read(), c.value) << c.stored;
    // In the dictionary case the empty piece between two bars disappears, while "c" without a
    // number and "d:2:3" with one too many keep their keys with the value 0.
    EXPECT_EQ(PrefsStore::GetString("K"), c.mended) << c.stored;
    EXPECT_EQ(warnings.size(), 1u) << c.stored;
    warnings.clear();
    // The second read must find the text that the first one wrote back, and so has nothing to warn
    // about.
    c.read();
    EXPECT_TRUE(warnings.empty()) << "mended text reads clean: " << c.stored;
  }
}

TEST_F(PrefsExTest, NumberFormsIgnoreTheProcessLocale) {
  // "+5" is accepted as older writers may have produced it; grouping and spaces are not.
  EXPECT_EQ(PrefsEx::ParseInt("+5"), 5);
  EXPECT_EQ(PrefsEx::ParseInt("-0"), 0);
  EXPECT_FALSE(PrefsEx::ParseInt("1 000"));
  EXPECT_FALSE(PrefsEx::ParseInt(""));
  // The comma separates list elements, so it can never be a decimal sign, whatever the locale
  // says.
  EXPECT_FALSE(PrefsEx::ParseFloat("1,5"));
  EXPECT_EQ(PrefsEx::ParseFloat("1E-05"), 1e-5f);
  EXPECT_EQ(PrefsEx::FormatOneDecimal(-0.04f), "-0.0");
  // 1.25 is exact in binary, so this is a true half, and it goes to the even digit: 1.2 and not
  // 1.3.
  EXPECT_EQ(PrefsEx::FormatOneDecimal(1.25f), "1.2");
}

}  // namespace
