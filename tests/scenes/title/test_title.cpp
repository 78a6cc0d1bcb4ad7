// The title: version comparison and label, the start button's next scene for new and
// returning players, the login detour decided by the day stamp, and the language button
// kept clear of the smart banner and the logo.
#include <gtest/gtest.h>

#include <memory>

#include "common/game_fixture.h"
#include "common/screen_cover.h"
#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "online/ad_manager.h"
#include "online/web_image_texture.h"
#include "online/web_view_manager.h"
#include "platform/services/ads.h"
#include "platform/services/browser.h"
#include "platform/services/content_provider.h"
#include "platform/services/http_client.h"
#include "scenes/title/title_script.h"
#include "scenes/title/version_manager.h"

namespace {

using nimlet::DataManager;
using nimlet::VersionManager;

TEST(VersionManagerRules, CompareVersionString) {
  struct Case {
    const char *a, *b;
    int expected;
  };
  for (const Case& c : {Case{"1.2", "1.10", -1}, Case{"1.2", "1.2.0", -1}, Case{"2.0", "1.9", 1},
                        Case{"1.2.0", "1.2", 1}, Case{"1.0.0", "1.0.0", 0}, Case{"1.x", "1.0", 0},
                        Case{"1.0.1", "1.0.0", 1}, Case{"", "0", 0}}) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(VersionManager::CompareVersionString(c.a, c.b), c.expected);
  }
}

TEST(VersionManagerRules, VersionTextIsADottedNumberOrZero) {
  EXPECT_EQ(VersionManager::ParseVersionText("1.0.0"), "1.0.0");
  EXPECT_EQ(VersionManager::ParseVersionText(" 2.5 \n"), "2.5");
  EXPECT_EQ(VersionManager::ParseVersionText("beta"), "0");
  EXPECT_EQ(VersionManager::ParseVersionText("1..2"), "0");
  EXPECT_EQ(VersionManager::ParseVersionText(""), "0");
}

class TitleTest : public shelltest::ShellTest {
 protected:
  // Loads the title and waits for the day-stamp reply (the embedded time service).
  void OpenTitle() {
    Load("Title", 10);
    for (int i = 0; i < 300 && DataManager::Instance()->LoginTime == 0; ++i) Frames();
    Frames(120);  // cover fade and logo drop
  }
  void StartAndWait() {
    ASSERT_TRUE(Tap("Btn_Start"));
    Seconds(1.5);
  }
};

TEST_F(TitleTest, TitleStartsMusicLabelAndCoverFade) {
  OpenTitle();
  EXPECT_EQ(audio().CurrentMusic(), "BGM_title");
  auto* version = VersionManager::Instance();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->versionText->text, "ver.1.0.0");
  EXPECT_FALSE(Find("btnUpdate"));
  EXPECT_FALSE(Find("ColorCover")) << "the cover faded out and switched off";
  EXPECT_GT(DataManager::Instance()->LoginTime, 0) << "the day stamp arrived";
  EXPECT_TRUE(Find("logo"));
}

TEST_F(TitleTest, NewPlayerGoesToRoomEvenWithABonusDue) {
  OpenTitle();
  ASSERT_TRUE(DataManager::Instance()->isLoginBonus);
  StartAndWait();
  EXPECT_EQ(Active(), "Room");
}

TEST_F(TitleTest, AfterTheTutorialADueBonusDetoursThroughLogin) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
  OpenTitle();
  StartAndWait();
  EXPECT_EQ(Active(), "Login");
}

TEST_F(TitleTest, BonusAlreadyTakenForTodaysStampGoesStraightToMain) {
  SetInt(DataManager::COMPLETE_TUTORIAL_NUMBER, 5);
  OpenTitle();
  SetInt(DataManager::TIME_LOGIN_BONUS, DataManager::Instance()->LoginTime);
  Load("Title", 10);  // a second start the same day
  for (int i = 0; i < 300 && !DataManager::Instance()->LoginTime; ++i) Frames();
  Frames(120);
  EXPECT_FALSE(DataManager::Instance()->isLoginBonus);
  StartAndWait();
  EXPECT_EQ(Active(), "Main");
}

TEST_F(TitleTest, LanguagePanelOpensAndCloses) {
  OpenTitle();
  ASSERT_TRUE(Tap("Btn_Language"));
  Frames(30);
  ASSERT_TRUE(Find("languagePanel"));
  ASSERT_TRUE(Tap("Btn_LanguageClose"));
  Frames(30);
  EXPECT_FALSE(Find("languagePanel"));
  // The back key closes it too, and stays on the title.
  ASSERT_TRUE(Tap("Btn_Language"));
  Frames(30);
  ASSERT_TRUE(Find("languagePanel"));
  PressKey("escape");
  Frames(30);
  EXPECT_FALSE(Find("languagePanel"));
  EXPECT_EQ(Active(), "Title");
}

// The smart banner's strip is measured by the local network itself, so a taller strip
// or a button moved up shows here. Landscape phone windows, from a small one whose
// strip is taller in canvas units to a wide, dense one.
TEST_F(TitleTest, LanguageButtonSitsBelowTheBannerStripAndBesideTheLogo) {
  OpenTitle();
  Seconds(1.5);  // the logo's drop has landed
  platform::LocalAdNetwork ads;
  ads.CreateBanner(platform::AdFormat::SmartBanner, "prod/smart", platform::AdPosition::Top);
  ads.LoadBanner(platform::AdFormat::SmartBanner, {});
  ads.Update(ads.Settings().loadSeconds + 0.1);
  auto* button = Find("Btn_Language")->GetComponent<platform::ui::RectTransform>();
  platform::GameObject* logo = Find("logoText");
  for (glm::ivec2 window : {glm::ivec2(1334, 750), glm::ivec2(640, 320), glm::ivec2(667, 375),
                            glm::ivec2(1920, 1080), glm::ivec2(2436, 1125), glm::ivec2(1024, 768),
                            glm::ivec2(1280, 1024)}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    platform::Screen::SetSize(window.x, window.y);
    Frames();
    platform::ui::UiSystem::UpdateLayout();
    auto banners = ads.VisibleBanners(window.x, window.y);
    ASSERT_EQ(banners.size(), 1u);
    const float stripBottom = (banners[0].y + banners[0].height) / platform::Screen::canvasScale();
    const auto corners = button->GetWorldCorners();  // TL, TR, BR, BL
    EXPECT_GE(corners[0].y, stripBottom) << "the button's top is under the banner";
    EXPECT_LE(corners[1].x, platform::Screen::canvasSize().x) << "the button runs off the right edge";
    const float lettersRight = logo->GetComponent<platform::ui::RectTransform>()->WorldCenter().x +
                               logo->GetComponent<platform::ui::Text>()->preferredWidth() / 2 *
                                   logo->transform().lossyScale().x;
    EXPECT_GT(corners[0].x, lettersRight) << "the button covers the logo's letters";
  }
  platform::Screen::SetSize(1334, 750);
  Frames();
  platform::ui::UiSystem::UpdateLayout();
  // The top edge of the button, just below the strip, opens the choice.
  const auto corners = button->GetWorldCorners();
  const glm::vec2 px = platform::Screen::CanvasToScreen({(corners[0].x + corners[1].x) / 2, corners[0].y + 4});
  platform::Input::InjectPointerDown(0, px);
  Frames();
  platform::Input::InjectPointerUp(0, px);
  Frames(30);
  EXPECT_TRUE(Find("languagePanel"));
}

}  // namespace

namespace {

// The news banner: the next of the server's banners in turn, its page behind the
// confirmation, and nothing at all when the server answers garbage.
class TitleBannerTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    nimlet::InstallWebViewManager();
    platform::Browser::Instance().ClearRecorded();
  }
  void TearDown() override {
    platform::HttpClient::Instance().SetEmbeddedProvider(std::make_shared<platform::EmbeddedContentProvider>());
    platform::MessageDialog::Instance().Reset();
    platform::Browser::Instance().ClearRecorded();
    ShellTest::TearDown();
  }
  nimlet::WebImageTexture_RawImage* Banner() {
    platform::GameObject* o = Find("TitleNewsBanner");
    return o ? o->GetComponent<nimlet::WebImageTexture_RawImage>() : nullptr;
  }
};

TEST_F(TitleBannerTest, BannersTakeTurnsAndOpenTheirPageAfterYes) {
  struct Case {
    int stored;  // -1: none
    int shown;
  };
  for (const Case& c : {Case{-1, 1}, Case{1, 2}, Case{3, 1}, Case{5, 1}}) {
    SCOPED_TRACE(c.stored);
    if (c.stored < 0)
      platform::PrefsStore::DeleteKey(DataManager::TITLE_NEWS_NO);
    else
      SetInt(DataManager::TITLE_NEWS_NO, c.stored);
    Load("Title", 60);
    auto* banner = Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->no, c.shown);
    EXPECT_EQ(platform::PrefsStore::GetInt(DataManager::TITLE_NEWS_NO), c.shown);
    EXPECT_EQ(banner->URL, "https://nimlet.example/news/title" + std::to_string(c.shown));
    auto* image = banner->gameObject().GetComponent<platform::ui::RawImage>();
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->width(), 360) << "shown at its natural size";
    EXPECT_FLOAT_EQ(banner->gameObject().GetComponent<platform::ui::RectTransform>()->sizeDelta.x, 360);
  }
  ASSERT_TRUE(Tap("TitleNewsBanner"));
  ASSERT_TRUE(Command("answer", {"no"}));
  EXPECT_TRUE(platform::Browser::Instance().Recorded().empty());
  ASSERT_TRUE(Tap("TitleNewsBanner"));
  ASSERT_TRUE(Command("answer", {"yes"}));
  EXPECT_EQ(platform::Browser::Instance().Recorded(), std::vector<std::string>{Banner()->URL});
}

class GarbageContent : public platform::ContentProvider {
 public:
  platform::HttpResult Fetch(std::string_view path) override {
    platform::HttpResult r;
    if (path == "info/time") return platform::EmbeddedContentProvider().Fetch(path);
    r.ok = path != "TitleBtn/img1.png";
    r.status = r.ok ? 200 : 404;
    r.body = path == "TitleBtn/value.html" ? "1" : "<html>oops</html>";
    return r;
  }
};

TEST_F(TitleBannerTest, AServerOfGarbageLeavesNoBannerAndTheTitleRuns) {
  platform::HttpClient::Instance().SetEmbeddedProvider(std::make_shared<GarbageContent>());
  Load("Title", 90);
  auto* banner = Banner();
  ASSERT_NE(banner, nullptr);
  auto* image = banner->gameObject().GetComponent<platform::ui::RawImage>();
  EXPECT_EQ(image->texture, nullptr);
  EXPECT_FALSE(image->raycastTarget) << "an empty banner takes no taps";
  EXPECT_TRUE(banner->URL.empty());
  EXPECT_TRUE(Find("Btn_Start"));
}

}  // namespace

namespace {

// The smart banner, shown by the advertising service as in the game, hides none of the
// title's controls, the news banner or the open language choice.
class TitleCoverTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::LocalAdSettings settings;
    settings.loadSeconds = 0.1;
    platform::SetAdService(std::make_unique<platform::LocalAdNetwork>(settings));
    nimlet::AdManager::isTestAdMode = false;
    nimlet::AdManager::isNoBanner = false;
    nimlet::InstallAdManager();
  }
  void TearDown() override {
    ShellTest::TearDown();
    platform::SetAdService(nullptr);
  }
};

TEST_F(TitleCoverTest, TheSmartBannerHidesNoControlOfTheTitle) {
  Load("Title", 10);
  Seconds(3);  // the day stamp, the cover's fade, the logo's drop, the banner's load
  nimlet_test::ExpectControlsClear("the title", {"AdSmartBanner"}, {},
                                   {"logoRibbon", "Btn_Start", "Btn_Language", "TitleNewsBanner"});
  ASSERT_TRUE(Tap("Btn_Language"));
  Seconds(1);
  nimlet_test::ExpectControlsClear("the language choice", {"AdSmartBanner"}, {},
                                   {"Btn_Lang_JP", "Btn_Lang_EN", "Btn_Lang_TW", "Btn_Lang_CN", "Btn_LanguageClose"});
}

}  // namespace
