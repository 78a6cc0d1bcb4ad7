// Device services: the in-game message dialog and its script command, the browser's
// address rule, the device language, safe area, quitting and vibration without SDL.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/script_commands.h"
#include "platform/services/browser.h"
#include "platform/services/device.h"
#include "platform/services/dialog.h"
#include "platform/services/vibration.h"

using namespace platform;

namespace {

// Drives the device services without a window, a real browser or a controller. Dialogs are shown
// with an answer callback and then answered directly, by the script command, or by a default
// answer on Update. The browser only records the addresses it accepts, and the language comes from
// a locale pair, the environment or an override. Most of this state is shared by the whole
// process, so tests reset or restore what they touch.
DialogSpec Spec(const std::string& title) { return {title, "Open in browser?", "Open", "Cancel"}; }

class DialogTest : public ::testing::Test {
 protected:
  // The dialog is a singleton, so a dialog or mode left by another test would otherwise still be
  // there; the reset in TearDown also drops callbacks that hold references to a finished test's
  // locals.
  void SetUp() override { MessageDialog::Instance().Reset(); }
  void TearDown() override { MessageDialog::Instance().Reset(); }
  MessageDialog& dialog = MessageDialog::Instance();
};

TEST_F(DialogTest, OneDialogAtATimeAndEachAnswerOnce) {
  std::vector<bool> answers;
  ASSERT_TRUE(dialog.Show(Spec("Confirm"), [&](bool yes) { answers.push_back(yes); }));
  // The refused dialog's callback would push false, so the check on answers below also proves that
  // it was dropped and not queued.
  EXPECT_FALSE(dialog.Show(Spec("Second"), [&](bool) { answers.push_back(false); }));

  // Reads the open dialog through the presenter interface, where a null pointer means that nothing
  // is open.
  const DialogPresenter& presenter = dialog;
  ASSERT_NE(presenter.OpenDialog(), nullptr);
  EXPECT_EQ(presenter.OpenDialog()->title, "Confirm");
  EXPECT_EQ(presenter.OpenDialog()->yesText, "Open");
  EXPECT_EQ(presenter.OpenDialog()->noText, "Cancel");

  EXPECT_TRUE(dialog.Answer(true));
  // The first answer closed the dialog, so a second one finds nothing to answer and must not run
  // the callback again.
  EXPECT_FALSE(dialog.Answer(false));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(DialogTest, AnswerHandlerMayOpenTheNextDialog) {
  bool secondOpened = false;
  // Show succeeds here only if Answer closes the first dialog before it runs the callback; in the
  // other order the second would be refused as a duplicate.
  dialog.Show(Spec("First"), [&](bool) { secondOpened = dialog.Show(Spec("Second"), {}); });
  dialog.Answer(false);
  EXPECT_TRUE(secondOpened);
  ASSERT_TRUE(dialog.IsOpen());
  EXPECT_EQ(dialog.OpenDialog()->title, "Second");
}

TEST_F(DialogTest, ScriptCommandAnswersTheOpenDialog) {
  RegisterServiceScriptCommands();
  const ScriptCommandHandler* answer = FindScriptCommand("answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE((*answer)({"yes"}).error.has_value()) << "no dialog is open";

  std::optional<bool> got;
  dialog.Show(Spec("Confirm"), [&](bool yes) { got = yes; });
  // An unknown word is an error and must leave the dialog open, so that the "no" below still has
  // something to answer.
  EXPECT_TRUE((*answer)({"maybe"}).error.has_value());
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_FALSE((*answer)({"no"}).error.has_value());
  EXPECT_EQ(got, false);
}

TEST_F(DialogTest, DefaultAnswerComesOnTheNextUpdate) {
  dialog.SetDefaultAnswer(true);
  std::optional<bool> got;
  dialog.Show(Spec("Confirm"), [&](bool yes) { got = yes; });
  // Even with a default answer set, Show returns before the callback runs; callers can rely on it
  // not being re-entered.
  EXPECT_FALSE(got.has_value());
  dialog.Update();
  EXPECT_EQ(got, true);
}

TEST_F(DialogTest, NativeModeWithoutVideoFallsBackToTheInGameDialog) {
  dialog.SetMode(DialogMode::Native);  // SDL video is not running in tests: must not block
  ASSERT_TRUE(dialog.Show(Spec("Confirm"), {}));
  EXPECT_TRUE(dialog.IsOpen());
}

TEST(BrowserTest, OnlyHttpAndHttpsAddressesAreOpened) {
  Browser& browser = Browser::Instance();
  browser.ClearRecorded();
  ASSERT_FALSE(browser.OpensRealBrowser()) << "tests must never start a browser";
  // The upper-case scheme belongs here too: schemes compare without regard to case.
  const std::vector<std::string> accepted{"https://nimlet.example/help/en", "http://127.0.0.1:8080/Webview/credit",
                                          "HTTPS://nimlet.example/"};
  for (const auto& url : accepted) EXPECT_TRUE(browser.Open(url)) << url;
  // Besides foreign schemes, this covers a missing scheme, a missing host, a space in the host, an
  // empty string and a line break.
  for (const char* url : {"ftp://nimlet.example/", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
                          "nimlet.example/help", "http://", "https:///path", "http://exa mple.com/", "",
                          "http://nimlet.example/\nsecond line", "steam://run/1"}) {
    EXPECT_FALSE(browser.Open(url)) << url;
  }
  // Comparing the whole list shows that the refused addresses left no record, and that accepted
  // ones keep their order and spelling, with HTTPS still in capitals.
  EXPECT_EQ(browser.Recorded(), accepted);
  browser.ClearRecorded();
}

TEST(DeviceLanguage, LocalesMapToTheGamesLanguages) {
  struct Case {
    const char* language;
    const char* country;
    DeviceLanguage expected;
  };
  // For Chinese, either the country or a script tag inside the language part decides: TW, HK and
  // Hant give Traditional, while a bare "zh" falls to Simplified.
  for (const Case& c : {Case{"ja", "JP", DeviceLanguage::Japanese}, Case{"JA", "", DeviceLanguage::Japanese},
                        Case{"zh", "TW", DeviceLanguage::TraditionalChinese},
                        Case{"zh", "HK", DeviceLanguage::TraditionalChinese},
                        Case{"zh-Hant", "", DeviceLanguage::TraditionalChinese},
                        Case{"zh", "CN", DeviceLanguage::SimplifiedChinese},
                        Case{"zh", "", DeviceLanguage::SimplifiedChinese},
                        Case{"zh_Hans", "SG", DeviceLanguage::SimplifiedChinese},
                        Case{"en", "US", DeviceLanguage::Other}, Case{"", "", DeviceLanguage::Other}}) {
    EXPECT_EQ(LanguageFromLocale(c.language, c.country), c.expected) << c.language << "_" << c.country;
  }
  EXPECT_EQ(GameLanguageCode(DeviceLanguage::Japanese), "JP");
  EXPECT_EQ(GameLanguageCode(DeviceLanguage::TraditionalChinese), "TW");
  EXPECT_EQ(GameLanguageCode(DeviceLanguage::SimplifiedChinese), "CN");
  EXPECT_EQ(GameLanguageCode(DeviceLanguage::Other), "EN");
}

TEST(DeviceLanguage, ReadsTheEnvironmentAndSurvivesNoLocale) {
  // An override wins over the environment, as the end of this test shows, so it has to be gone
  // before the variables are tried.
  SetDeviceLanguageOverride(std::nullopt);
  // Copied into a string because the pointer from getenv may go stale once the variable is
  // changed.
  std::string oldLanguage = std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "";
  std::string oldLang = std::getenv("LANG") ? std::getenv("LANG") : "";
  unsetenv("LANGUAGE");
  setenv("LANG", "C.UTF-8", 1);  // SDL answers NULL here
  EXPECT_EQ(GetDeviceLanguage(), DeviceLanguage::Other);
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(GetDeviceLanguage(), DeviceLanguage::Japanese);
  unsetenv("LANG");  // SDL lists LANG before LANGUAGE
  setenv("LANGUAGE", "zh_TW:en", 1);
  EXPECT_EQ(GetDeviceLanguage(), DeviceLanguage::TraditionalChinese);
  SetDeviceLanguageOverride(DeviceLanguage::SimplifiedChinese);
  EXPECT_EQ(GetDeviceLanguage(), DeviceLanguage::SimplifiedChinese);
  SetDeviceLanguageOverride(std::nullopt);
  oldLanguage.empty() ? unsetenv("LANGUAGE") : setenv("LANGUAGE", oldLanguage.c_str(), 1);
  oldLang.empty() ? unsetenv("LANG") : setenv("LANG", oldLang.c_str(), 1);
}

TEST(DeviceFacts, SafeAreaQuitAndVibrationWithoutSdl) {
  // With no display to ask, the safe area is the full size passed in, starting at 0,0.
  SafeArea area = GetSafeArea(1334, 750);
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, 1334);
  EXPECT_EQ(area.height, 750);

  int handled = 0;
  SetQuitHandler([&] { ++handled; });
  EXPECT_FALSE(QuitRequested());
  QuitApp();
  // A repeated request keeps the flag set but must not run the handler a second time.
  QuitApp();
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(handled, 1);
  // The handler holds a reference to the local counter, so it is removed before the test ends.
  SetQuitHandler({});
  // Shutdown also clears the quit flag, which would otherwise stay set for later tests in this
  // process.
  ShutdownServices();
  EXPECT_FALSE(QuitRequested());

  EXPECT_FALSE(Vibrate(200)) << "no controller support without SDL";
}

}  // namespace
