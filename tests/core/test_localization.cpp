// Which of the four versions of a text is shown.
#include "core/localization.h"
#include "game_state_fixture.h"

using namespace nimlet;
using platform::PrefsStore;

namespace {

class LocalizationTest : public gamestate_test::GameStateTest {};

TEST_F(LocalizationTest, CodeTextsFallBackToEnglishTableTextsToJapanese) {
  const struct { const char* stored; const char* code; const char* table; } cases[] = {
      {"JP", "ja", "ja"}, {"EN", "en", "en"}, {"TW", "tw", "tw"}, {"CN", "cn", "cn"},
      {"FR", "en", "ja"},  // a value no build of the game writes
      {"", "en", "ja"},    {"jp", "en", "ja"},
  };
  for (const auto& c : cases) {
    PrefsStore::SetString(DataManager::SETTING_LANGUAGE, c.stored);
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
    platform::SetDeviceLanguageOverride(platform::LanguageFromLocale(c.language, c.country));
    EXPECT_EQ(DeviceLanguageSetting(), c.setting) << c.language << "_" << c.country;
  }
}

}  // namespace
