// Localizing scene texts and pictures, and the language change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "common/test_save_dir.h"
#include "core/data_manager.h"
#include "core/game_tables.h"
#include "core/master_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"
#include "platform/services/device.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/ui.h"
#include "services/localization_components.h"
#include "services/localization_language.h"

namespace {

using nimlet::LocalizeImage;
using nimlet::LocalizeText;
namespace ui = platform::ui;

class ShellLocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Shutdown();
    dir_ = nimlet_test::OpenTestSaveDir("nimlet-l10n");
    // The clock and the device language are fixed so that the results don't depend on the machine
    // running the test.
    platform::WallClock::Set(platform::WallClock::FromCivil(2026, 3, 14, 1, 0, 0), 540);
    platform::SetDeviceLanguageOverride(platform::DeviceLanguage::Japanese);
    platform::SetLogSink([](platform::LogLevel, const std::string&) {});
  }
  void TearDown() override {
    platform::Engine::Shutdown();
    platform::PrefsStore::Close();
    platform::SetLogSink({});
    // The master data and the game tables are reached through static calls and would outlive this
    // test, so they are reset along with the clock and the language override.
    nimlet::MasterData::Reset();
    nimlet::GameTables::Reset();
    platform::SetDeviceLanguageOverride(std::nullopt);
    platform::WallClock::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Writes the stored setting directly, without the renaming and reload that ChangeLanguage
  // performs, so a test can choose its starting language quietly.
  static void SetLanguage(const std::string& lang) {
    platform::PrefsStore::SetString(nimlet::DataManager::SETTING_LANGUAGE, lang);
  }

  // A sprite with only a name and a size is enough here: the tests compare which picture was
  // chosen and how large it is.
  static ui::SpritePtr Picture(const std::string& name, glm::vec2 size) {
    auto s = std::make_shared<ui::Sprite>();
    s->name = name;
    s->size = size;
    return s;
  }

  std::filesystem::path dir_;
};

TEST_F(ShellLocalizationTest, LabelTakesTheVersionOfTheStoredLanguage) {
  struct Case {
    const char* lang;
    const char* text;
    float size;
  };
  // Traditional Chinese has no size of its own, so the authored 30 stays.
  const Case cases[] = {{"JP", "はじめる", 30}, {"EN", "Start", 24}, {"TW", "開始", 30}, {"CN", "开始", 26},
                        {"FR", "はじめる", 30}};
  for (const Case& c : cases) {
    // The language is stored before the label is built, because the label picks its version during
    // the frame run below. FR has no version, so the authored Japanese text and size 30 stay.
    SetLanguage(c.lang);
    platform::GameObject& label = ui::CreateUiObject("Btn_Start_Text");
    auto& text = label.AddComponent<ui::Text>("はじめる", 30.0f);
    auto& loc = label.AddComponent<LocalizeText>();
    loc.englishText = "Start";
    loc.englishFontSize = 24;
    loc.tiwaniseText = "開始";
    loc.chineseText = "开始";
    loc.chineseFontSize = 26;
    platform::Engine::RunFrame(1.0 / 60);
    EXPECT_EQ(text.text, c.text) << c.lang;
    EXPECT_EQ(text.fontSize, c.size) << c.lang;
    // Ends the case with an empty engine, so the next label of the same name starts alone. The
    // references to the text and its component are dead after this, so the checks come first.
    platform::Engine::Shutdown();
  }
}

TEST_F(ShellLocalizationTest, PictureOfTheLanguageShowsAtItsNaturalSize) {
  struct Case {
    const char* lang;
    const char* picture;
  };
  // No traditional Chinese picture: the Japanese one stays.
  const Case cases[] = {{"JP", "logo_ja"}, {"EN", "logo_en"}, {"TW", "logo_ja"}, {"CN", "logo_cn"}, {"FR", "logo_ja"}};
  for (const Case& c : cases) {
    SetLanguage(c.lang);
    platform::GameObject& obj = ui::CreateUiObject("TitleLogo");
    auto& image = obj.AddComponent<ui::Image>(Picture("logo_ja", {400, 120}));
    // The rectangle starts at the Japanese picture's size. English must therefore change it to 520
    // by 100 and Chinese to 300 by 140, while JP, TW and FR keep 400 by 120.
    obj.GetComponent<ui::RectTransform>()->sizeDelta = {400, 120};
    auto& loc = obj.AddComponent<LocalizeImage>();
    loc.englishImage = Picture("logo_en", {520, 100});
    loc.chineseImage = Picture("logo_cn", {300, 140});
    platform::Engine::RunFrame(1.0 / 60);
    EXPECT_EQ(image.sprite->name, c.picture) << c.lang;
    EXPECT_EQ(obj.GetComponent<ui::RectTransform>()->sizeDelta, image.sprite->nativeSize()) << c.lang;
    platform::Engine::Shutdown();
  }
}

TEST_F(ShellLocalizationTest, ChangingToTheActiveLanguageDoesNothing) {
  SetLanguage("EN");
  int reloads = 0;
  // Asking for the language already stored returns false and never calls the reload, so the scene
  // isn't rebuilt for nothing.
  EXPECT_FALSE(nimlet::ChangeLanguage("EN", [&] { ++reloads; }));
  EXPECT_EQ(reloads, 0);
}

TEST_F(ShellLocalizationTest, ChangingLanguageStoresItRenamesTheKindAndReloads) {
  SetLanguage("JP");
  // Created after the language is set to JP, so it starts with the Japanese name of kind 0, the
  // same row that is read from the master data below.
  auto& data = platform::GameObject::Create("DataManager").AddComponent<nimlet::DataManager>();
  const nimlet::NimletParam& baby = nimlet::MasterData::Get().nimletData.param.at(0);
  ASSERT_EQ(data.myNimletNo, 0);
  EXPECT_EQ(data.myNimletName, baby.nameJa);
  int reloads = 0;
  std::string nameAtReload;
  // The callback copies the name at the moment of the reload. Checking it only afterwards would
  // also pass if the renaming came too late for the rebuilt scene.
  EXPECT_TRUE(nimlet::ChangeLanguage("TW", [&] {
    ++reloads;
    nameAtReload = data.myNimletName;
  }));
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(nameAtReload, baby.nameTw);  // renamed before the scene comes back
  EXPECT_EQ(platform::PrefsStore::GetString(nimlet::DataManager::SETTING_LANGUAGE), "TW");
  // The text system's own language has to follow the stored one.
  EXPECT_EQ(ui::TextLanguage(), "TW");
}

}  // namespace
