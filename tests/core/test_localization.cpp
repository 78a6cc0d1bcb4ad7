// Which of the four versions of a text is shown.
#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "game_state_fixture.h"

using namespace nimlet;
using platform::PrefsStore;

namespace {

// Checks how a language code picks one of four texts, how a device locale becomes such a code, and
// how named slots in a pattern are filled. The language tests store a code under SETTING_LANGUAGE,
// or override the device language, and then call lookup functions that take no language argument
// and so depend on that shared state. The slot tests pass everything in and need no fixture. The
// last test joins both parts: GameText takes the pattern for the stored language and fills its
// slots, while a log sink collects the errors.
class LocalizationTest : public gamestate_test::GameStateTest {};

TEST_F(LocalizationTest, CodeTextsFallBackToEnglishTableTextsToJapanese) {
  const struct { const char* stored; const char* code; const char* table; } cases[] = {
      {"JP", "ja", "ja"}, {"EN", "en", "en"}, {"TW", "tw", "tw"}, {"CN", "cn", "cn"},
      {"FR", "en", "ja"},  // a value no build of the game writes
      {"", "en", "ja"},    {"jp", "en", "ja"},
  };
  for (const auto& c : cases) {
    PrefsStore::SetString(DataManager::SETTING_LANGUAGE, c.stored);
    // Both lookups get the same four texts and differ only for an unknown code: "FR" gives "en"
    // here and "ja" from TableText. Case counts, so "jp" is unknown too.
    EXPECT_EQ(StringTranslationText("ja", "en", "tw", "cn"), c.code) << c.stored;
    EXPECT_EQ(TableText(TextQuad{"ja", "en", "tw", "cn"}), c.table) << c.stored;
  }
}

TEST_F(LocalizationTest, DeviceLanguageGivesTheSetting) {
  const struct { const char* language; const char* country; const char* setting; } cases[] = {
      {"ja", "JP", "JP"}, {"de", "DE", "EN"}, {"zh", "TW", "TW"}, {"zh", "HK", "TW"}, {"zh", "CN", "CN"},
      {"en", "US", "EN"},
  };
  for (const auto& c : cases) {
    // The country decides only between the two Chinese settings: zh with HK gives TW, zh with CN
    // gives CN.
    platform::SetDeviceLanguageOverride(platform::LanguageFromLocale(c.language, c.country));
    EXPECT_EQ(DeviceLanguageSetting(), c.setting) << c.language << "_" << c.country;
  }
}

}  // namespace

namespace {

using nimlet::FillSlots;
using nimlet::TextSlots;

// A plural slot takes its second form for 0 as well as for 5, and # becomes the number. The
// article follows the sound, so Unicorn gets "a" but Urashima "an". Ordinals look at the last two
// digits first: 113 ends in "th" although 3 gives "3rd".
TEST(TextSlots, NamedSlotsAndPluralForms) {
  const struct { const char* pattern; TextSlots slots; const char* out; } cases[] = {
      {"{name}が{age}さいになりました！", {{"name", "Momo"}, {"age", 3}}, "Momoが3さいになりました！"},
      {"{days|# day|# days} in a row", {{"days", 1}}, "1 day in a row"},
      {"{days|# day|# days} in a row", {{"days", 5}}, "5 days in a row"},
      {"{days|# day|# days} in a row", {{"days", 0}}, "0 days in a row"},
      {"Day {day}", {{"day", 12}, {"unused", "x"}}, "Day 12"},
      {"grown into {a:kind}!", {{"kind", "Nugget"}}, "grown into a Nugget!"},
      {"grown into {a:kind}!", {{"kind", "Acorn"}}, "grown into an Acorn!"},
      {"grown into {a:kind}!", {{"kind", "Unicorn"}}, "grown into a Unicorn!"},
      {"grown into {a:kind}!", {{"kind", "Urashima"}}, "grown into an Urashima!"},
      {"{o:n}", {{"n", 1}}, "1st"}, {"{o:n}", {{"n", 2}}, "2nd"}, {"{o:n}", {{"n", 3}}, "3rd"},
      {"{o:n}", {{"n", 4}}, "4th"}, {"{o:n}", {{"n", 11}}, "11th"}, {"{o:n}", {{"n", 12}}, "12th"},
      {"{o:n}", {{"n", 22}}, "22nd"}, {"{o:n}", {{"n", 113}}, "113th"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillSlots(c.pattern, c.slots), c.out) << c.pattern;
  std::vector<std::string> missing;
  // A slot without a value stays in the text with its braces, its name goes to the list, and the
  // other slots are still filled.
  EXPECT_EQ(FillSlots("Hi {name}, {count}", {{"count", 2}}, &missing), "Hi {name}, 2");
  EXPECT_EQ(missing, std::vector<std::string>{"name"});
  std::string error;
  EXPECT_EQ(nimlet::SlotNames("{a} and {b|x|y} {a:c}", &error), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(error.empty());
  for (const char* bad : {"open {name", "close }", "{}", "{|x}"}) {
    // Cleared for each pattern, or the message of an earlier one would let a later one pass.
    error.clear();
    nimlet::SlotNames(bad, &error);
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST_F(LocalizationTest, TextsComeFromTheTableInTheStoredLanguage) {
  std::vector<std::string> errors;
  // The sink holds a reference to the local list, so it has to be removed before the test returns.
  platform::SetLogSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  const struct { const char* lang; const char* text; } cases[] = {
      {"JP", "3日目"}, {"EN", "Day 3"}, {"TW", "第3天"}, {"CN", "第3天"}, {"FR", "Day 3"}};
  for (const auto& c : cases) {
    PrefsStore::SetString(DataManager::SETTING_LANGUAGE, c.lang);
    EXPECT_EQ(nimlet::GameText("LOGIN_DAY", {{"day", 3}}), c.text) << c.lang;
  }
  EXPECT_TRUE(errors.empty());
  // A missing id or slot shows what is missing and says so; nothing crashes.
  EXPECT_EQ(nimlet::GameText("NO_SUCH_TEXT"), "NO_SUCH_TEXT");
  // The loop left "FR" stored, hence the English pattern.
  EXPECT_EQ(nimlet::GameText("LOGIN_DAY"), "Day {day}");
  EXPECT_EQ(errors.size(), 2u);
  platform::SetLogSink(nullptr);
}

}  // namespace
