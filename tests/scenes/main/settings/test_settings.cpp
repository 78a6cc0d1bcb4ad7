// The settings panel in the loaded "Main" scene: its texts by language, opening and the
// back key through both layouts, a language change that reloads the room, battery
// saving and its frame rate, the volume sliders and the reference code's copy.
#include <string>

#include "common/game_fixture.h"
#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "online/web_view_manager.h"
#include "platform/services/browser.h"
#include "platform/services/clipboard.h"
#include "scenes/main/menu/ui_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::PrefsStore;
using platform::WallClock;

// Settings are checked at two levels: UIManager's static text and index rules are called directly,
// without a scene, and the fixture's tests work the panel in a loaded room. Those tests seed the
// preferences, load the room, act through taps, key presses or "ui" commands, then read the result
// from the scene's objects, the preferences or the platform's state. LoadMain has to run before
// anything uses u, and u must be fetched again after a reload.
TEST(SettingRules, ReferenceLineLanguageButtonAndBatteryText) {
  // The number follows the code after a dot, without padding, so "ab12cd34" and 7 end in
  // "ab12cd34.7".
  EXPECT_EQ(UIManager::ReferenceCodeLine("JP", "ab12cd34", 7), "お問い合わせコード：ab12cd34.7");
  for (const char* lang : {"EN", "TW", "CN", "FR"})
    EXPECT_EQ(UIManager::ReferenceCodeLine(lang, "ab12cd34", 12), "REFERENCE CODE:ab12cd34.12") << lang;
  // A language without a button of its own, such as FR, falls back to index 0, which is the
  // English button.
  const std::pair<const char*, int> index[] = {{"EN", 0}, {"JP", 1}, {"TW", 2}, {"CN", 3}, {"FR", 0}, {"", 0}};
  for (const auto& [lang, i] : index) EXPECT_EQ(UIManager::LanguageButtonIndex(lang), i) << lang;
  EXPECT_EQ(UIManager::BatterySavingText("JP", true), "省電力モード ON");
  EXPECT_EQ(UIManager::BatterySavingText("EN", false), "Battery saving: OFF");
  EXPECT_EQ(UIManager::BatterySavingText("TW", true), "節電模式：ON");
  EXPECT_EQ(UIManager::BatterySavingText("CN", false), "节电模式：OFF");
}

class SettingsTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallAdManager();
    InstallWebViewManager();
    // The legal notice test compares the whole recorded list, so an address left by an earlier
    // test would make it fail.
    platform::Browser::Instance().ClearRecorded();
  }
  void TearDown() override {
    platform::MessageDialog::Instance().Reset();
    // The frame rate is global: a battery test that stops halfway could leave 30 behind for the
    // next test.
    platform::Time::SetTargetFrameRate(60);
    ShellTest::TearDown();
  }

  // The preferences are written before the scene loads, so the room starts from them. Battery
  // saving and the volumes are left alone, which lets a test call this twice to see whether they
  // were kept.
  void LoadMain(const std::string& language) {
    PrefsStore::SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 6);
    PrefsStore::SetString(DataManager::SETTING_LANGUAGE, language);
    PrefsStore::SetString(DataManager::MY_CODE, "k3x9q2mz");
    // These login days become the ".12" at the end of the reference code line.
    PrefsStore::SetInt(DataManager::LOGIN_DAYS, 12);
    // No login detour: today's bonus is taken.
    PrefsStore::SetInt(DataManager::TIME_LOGIN_BONUS, 99999999);
    PrefsEx::SetLong(DataManager::LAST_MEAL_TIME, WallClock::UtcTicks());
    PrefsEx::SetLong(DataManager::LAST_PETTING_TIME, WallClock::UtcTicks());
    Load("Main", 120);
    // Fetched after every load, since a manager from the previous scene must not be used.
    u = UIManager::InstanceIfAny();
    ASSERT_NE(u, nullptr);
  }
  void OpenFromMenu() {
    ASSERT_TRUE(Tap("Btn_Menu"));
    // The menu gets a second to open before its settings button is tapped.
    Seconds(1);
    ASSERT_TRUE(Tap("Btn_Menu_Setting"));
    Seconds(0.5);
  }
  // An object under an inactive parent counts as off, and so does an empty handle.
  static bool IsOn(const platform::ObjectHandle& h) { return h.Get() && h.Get()->activeInHierarchy(); }
  // A missing object or text component gives an empty string, so the comparison fails instead of
  // the test crashing.
  static std::string TextOf(const platform::ObjectHandle& h) {
    auto* t = h.Get() ? h.Get()->GetComponent<platform::ui::Text>() : nullptr;
    return t ? t->text : "";
  }
  static std::string ChildText(const platform::ObjectHandle& h, const char* child) {
    platform::Transform* t = h.Get() ? h.Get()->transform().Find(child) : nullptr;
    auto* text = t ? t->gameObject().GetComponent<platform::ui::Text>() : nullptr;
    return text ? text->text : "";
  }

  UIManager* u = nullptr;
};

TEST_F(SettingsTest, TheMenuButtonOpensItAndTheBackKeyStepsOutThroughAbout) {
  LoadMain("EN");
  OpenFromMenu();
  EXPECT_TRUE(IsOn(u->SettingPanel));
  EXPECT_FALSE(IsOn(u->mainPanel));
  EXPECT_TRUE(IsOn(u->layoutSetting));
  EXPECT_FALSE(IsOn(u->layoutAbout));
  EXPECT_EQ(TextOf(u->myCodeText), "REFERENCE CODE:k3x9q2mz.12");
  // The chosen language is marked by its sprite; the array follows LanguageButtonIndex, with
  // English at 0 and Japanese at 1.
  EXPECT_EQ(u->Btn_Language[0].Get()->GetComponent<platform::ui::Image>()->sprite, u->activeBtnLanguage);
  EXPECT_NE(u->Btn_Language[1].Get()->GetComponent<platform::ui::Image>()->sprite, u->activeBtnLanguage);

  ASSERT_TRUE(Tap("Btn_About"));
  EXPECT_TRUE(IsOn(u->layoutAbout));
  EXPECT_FALSE(IsOn(u->btnTrade)) << "the legal notice is for Japanese players";
  PressKey("escape");
  EXPECT_TRUE(IsOn(u->layoutSetting));
  EXPECT_TRUE(IsOn(u->SettingPanel)) << "the first press only leaves About";
  PressKey("escape");
  EXPECT_FALSE(IsOn(u->SettingPanel));
  EXPECT_TRUE(IsOn(u->mainPanel));
  EXPECT_FALSE(platform::MessageDialog::Instance().IsOpen()) << "nothing asked to quit";
}

TEST_F(SettingsTest, AnUnknownStoredLanguageMarksEnglishAndJapaneseShowsTheLegalNotice) {
  LoadMain("FR");
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  EXPECT_EQ(u->Btn_Language[0].Get()->GetComponent<platform::ui::Image>()->sprite, u->activeBtnLanguage);
  // An argument the command can't read as on or off is refused.
  EXPECT_FALSE(Command("ui", {"OpenSetting", "maybe"}));
  LoadMain("JP");
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  EXPECT_EQ(TextOf(u->myCodeText), "お問い合わせコード：k3x9q2mz.12");
  ASSERT_TRUE(Command("ui", {"OpenAbout"}));
  EXPECT_TRUE(IsOn(u->btnTrade));
  ASSERT_TRUE(Tap("btnTrade"));
  // The tap alone is not enough: the page opens once the question is answered with yes.
  ASSERT_TRUE(Command("answer", {"yes"}));
  EXPECT_EQ(platform::Browser::Instance().Recorded(), std::vector<std::string>{"https://nimlet.example/info/trade"});
}

TEST_F(SettingsTest, ChoosingALanguageReloadsTheRoomInIt) {
  LoadMain("JP");
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  ASSERT_TRUE(Tap("Btn_Language_TW"));
  Seconds(3);
  EXPECT_EQ(PrefsStore::GetString(DataManager::SETTING_LANGUAGE), "TW");
  EXPECT_EQ(Active(), "Main");
  // The reload replaced the scene, so the pointer from LoadMain is stale here.
  u = UIManager::InstanceIfAny();
  ASSERT_NE(u, nullptr);
  EXPECT_FALSE(IsOn(u->SettingPanel)) << "the reload closes the panel";
  EXPECT_EQ(ChildText(u->Btn_Menu, "Label"), "選單");
  // The language already on does not reload.
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  ASSERT_TRUE(Tap("Btn_Language_TW"));
  Seconds(1);
  // A reload would have closed the panel, so finding it still open shows that none happened.
  EXPECT_TRUE(IsOn(u->SettingPanel));
}

TEST_F(SettingsTest, BatterySavingSwitchesTheFrameRateAndTheButton) {
  LoadMain("EN");
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  EXPECT_EQ(platform::Time::targetFrameRate(), 60);
  EXPECT_EQ(ChildText(u->Btn_BatterySaving, "Text"), "Battery saving: OFF");
  // The button's opacity shows the state too: 0.3 when off, 1 when on.
  EXPECT_FLOAT_EQ(u->Btn_BatterySaving.Get()->GetComponent<platform::ui::Image>()->color.a, 0.3f);
  ASSERT_TRUE(Tap("Btn_BatterySaving"));
  EXPECT_TRUE(PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE));
  EXPECT_EQ(platform::Time::targetFrameRate(), 30);
  EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(), 1.0f / 30) << "physics steps once a frame too";
  EXPECT_EQ(ChildText(u->Btn_BatterySaving, "Text"), "Battery saving: ON");
  EXPECT_FLOAT_EQ(u->Btn_BatterySaving.Get()->GetComponent<platform::ui::Image>()->color.a, 1.0f);
  // Kept: the next start of the room runs at 30.
  LoadMain("EN");
  // LoadMain doesn't write this setting, so 30 can only come from the value stored by the tap.
  EXPECT_EQ(platform::Time::targetFrameRate(), 30);
  // The command takes no argument and flips the current state, here from on to off.
  ASSERT_TRUE(Command("ui", {"ChangeBatterySavingMode"}));
  EXPECT_EQ(platform::Time::targetFrameRate(), 60);
  EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(), 1.0f / 60);
  EXPECT_FALSE(PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE));
}

TEST_F(SettingsTest, SlidersShowTheStoredVolumesAndActAtOnce) {
  LoadMain("EN");
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  Frames(2);
  auto* music = Find("Slider_BGM")->GetComponent<platform::ui::Slider>();
  EXPECT_FLOAT_EQ(music->value(), 10) << "the start-up's stored 10 (a float) shows as 10";
  ASSERT_TRUE(Command("ui", {"SetVolume", "bgm", "3"}));
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(DataManager::SETTING_BGM_VOLUME), 3);
  // The slider's value is stored as it is and divided by ten for the player, so 3 plays at 0.3.
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.3f);
  ASSERT_TRUE(Command("ui", {"SetVolume", "se", "0"}));
  EXPECT_FLOAT_EQ(audio().GetEffectVolume(), 0);
  // The scale ends at 10, and a channel name other than the known ones is refused as well.
  EXPECT_FALSE(Command("ui", {"SetVolume", "bgm", "11"}));
  EXPECT_FALSE(Command("ui", {"SetVolume", "loud", "3"}));
  // Kept across a reload.
  LoadMain("EN");
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  Frames(2);
  // Still 3, so the refused 11 did not overwrite the stored volume either.
  EXPECT_FLOAT_EQ(Find("Slider_BGM")->GetComponent<platform::ui::Slider>()->value(), 3);
  EXPECT_FLOAT_EQ(audio().GetMusicVolume(), 0.3f);
}

TEST_F(SettingsTest, TheCopyButtonPutsTheCodeOnTheClipboard) {
  LoadMain("EN");
  ASSERT_TRUE(Command("ui", {"OpenSetting", "1"}));
  ASSERT_TRUE(Tap("Btn_CopyMyCode"));
  // Only the bare code is copied, without the label and the ".12" that the panel shows around it.
  EXPECT_EQ(platform::Clipboard::Text(), "k3x9q2mz");
}

}  // namespace
}  // namespace nimlet
