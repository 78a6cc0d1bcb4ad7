// Web links and news pictures: the one confirmation in front of every page, the
// advertisement's page through it, the failed-download test, and the television's
// picture on a small screen object, from the embedded content and from a server that
// answers 404 or garbage.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/game_fixture.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "online/texture_bogus_extensions.h"
#include "online/web_image_texture.h"
#include "online/web_view_manager.h"
#include "platform/render/render.h"
#include "platform/services/ads.h"
#include "platform/services/browser.h"
#include "platform/services/content_provider.h"
#include "platform/services/http_client.h"

namespace nimlet {
namespace {

using platform::Browser;
using platform::MessageDialog;

// Checks the rules for links and news first as plain functions, then at work in a loaded Title
// scene. There a request for a page stores its address, raises a flag and opens a dialog; the
// answer command lowers the flag, and a yes passes the address to the browser service, whose
// record the tests read. The television tests build a screen, run frames until the loader has a
// link or is done, and look at the texture on its material. Content comes from the HTTP client's
// embedded provider, which one test replaces with fixed answers.
TEST(WebLinkRules, HelpPageAndDialogTextsByLanguage) {
  const std::pair<const char*, const char*> help[] = {
      {"JP", "Webview/help/ja"}, {"EN", "Webview/help/en"}, {"TW", "Webview/help/tw"},
      {"CN", "Webview/help/en"}, {"FR", "Webview/help/en"}};
  // CN has dialog texts of its own but shares the English help page, which is also what FR gets.
  for (const auto& [lang, path] : help) EXPECT_EQ(WebViewManager::HelpPathFor(lang), path) << lang;
  EXPECT_EQ(WebViewManager::DialogTextFor("JP").message, "ブラウザを開きますか？");
  EXPECT_EQ(WebViewManager::DialogTextFor("JP").yesText, "開く");
  // XX is no known language and must fall back to the same texts as EN.
  for (const char* lang : {"EN", "XX"}) {
    platform::DialogSpec d = WebViewManager::DialogTextFor(lang);
    EXPECT_EQ(d.title, "Confirm") << lang;
    EXPECT_EQ(d.message, "Open in your browser?") << lang;
    EXPECT_EQ(d.noText, "Cancel") << lang;
  }
  EXPECT_EQ(WebViewManager::DialogTextFor("TW").message, "要在瀏覽器中開啟嗎？");
  EXPECT_EQ(WebViewManager::DialogTextFor("CN").yesText, "打开");
}

TEST(WebLinkRules, NewsFilesAndBannerTurns) {
  EXPECT_EQ(ParseNewsCount("3"), 3);
  // Blanks and line ends around the number are accepted, since the count is read from the text of
  // a served file.
  EXPECT_EQ(ParseNewsCount(" 12\r\n"), 12);
  // Zero is a valid count, distinct from the missing value that unreadable text gives.
  EXPECT_EQ(ParseNewsCount("0"), 0);
  // The whole text has to be a plain number: a sign, a fraction or markup gives no value. 99999999
  // would fit an int, so it is turned down by the parser's own limit and not by overflow.
  for (const char* bad : {"", "three", "-1", "3.0", "<html>404</html>", "99999999"})
    EXPECT_FALSE(ParseNewsCount(bad).has_value()) << bad;
  EXPECT_EQ(ParseNewsLink("https://a.example/x\n"), "https://a.example/x");
  struct Case {
    int last, count, next;
  };
  // The turn goes one further and starts again at 1 after the last: 2 of 3 gives 3, and 3 of 3
  // gives 1. A stored number outside the range, such as 5 of 3 after the count has shrunk, or -5,
  // also gives 1.
  for (const Case& c : {Case{3, 3, 1}, Case{5, 3, 1}, Case{0, 3, 1}, Case{1, 3, 2}, Case{2, 3, 3}, Case{-5, 3, 1}}) {
    EXPECT_EQ(WebImageTexture_RawImage::NextBanner(c.last, c.count), c.next) << c.last << " of " << c.count;
  }
}

TEST(TextureBogus, TheErrorPictureAndNothingElseIsBogus) {
  EXPECT_TRUE(TextureBogusExtensions::isBogus(nullptr));
  EXPECT_FALSE(TextureBogusExtensions::ErrorPicturePng().empty());
  auto error = platform::DownloadErrorTexture();
  EXPECT_TRUE(TextureBogusExtensions::isBogus(error));
  EXPECT_TRUE(TextureBogusExtensions::isBogus(error->Clone())) << "a copy of the placeholder is still the placeholder";
  // The first argument says the download succeeded, yet a body that is no picture still yields the
  // placeholder, just as a failed download does on the next line.
  EXPECT_TRUE(TextureBogusExtensions::isBogus(platform::TextureFromDownload(true, "<html>Not Found</html>")));
  EXPECT_TRUE(TextureBogusExtensions::isBogus(platform::TextureFromDownload(false, "")));
  // Same size, one pixel different: a real picture.
  auto almost = error->Clone();
  almost->SetPixel(3, 3, glm::vec4(1));
  // Clones count as the placeholder and this one does not, so neither the pointer nor the size can
  // decide; the pixels must.
  EXPECT_FALSE(TextureBogusExtensions::isBogus(almost));
}

// A content server of fixed answers.
class FixedContent : public platform::ContentProvider {
 public:
  std::map<std::string, std::string> files;
  platform::HttpResult Fetch(std::string_view path) override {
    platform::HttpResult r;
    // The map compares std::string keys, so the view has to be turned into a string for the
    // lookup.
    auto it = files.find(std::string(path));
    // A path without an entry answers as a server would for a missing page; ok is set on the found
    // path only.
    if (it == files.end()) {
      r.status = 404;
      r.error = "HTTP 404";
      return r;
    }
    r.ok = true;
    r.status = 200;
    r.body = it->second;
    return r;
  }
};

class WebLinkTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Both managers are installed before Title loads, and the web view manager is fetched after
    // it. If it is null, the assertion ends the setup and the test body does not run.
    InstallAdManager();
    InstallWebViewManager();
    Browser::Instance().ClearRecorded();
    Load("Title", 30);
    web = WebViewManager::Instance();
    ASSERT_NE(web, nullptr);
  }
  void TearDown() override {
    // The client, the browser record and the dialog are reached through shared instances that
    // outlive the fixture. A test may have put FixedContent in the client, so the usual provider
    // is put back.
    platform::HttpClient::Instance().SetEmbeddedProvider(std::make_shared<platform::EmbeddedContentProvider>());
    Browser::Instance().ClearRecorded();
    MessageDialog::Instance().Reset();
    ShellTest::TearDown();
  }

  // A television: a quad with a scene texture, and the loader on it.
  WebImageTexture& Television() {
    platform::GameObject& screen = platform::GameObject::Create("TVScreen");
    screen.SetTag("TVScreen");
    // Kept in the fixture so that a failed load can be checked by comparing the material's texture
    // with this very one.
    sceneTexture = platform::WhiteTexture();
    screen.AddComponent<platform::MeshRenderer>(platform::Mesh::Box({1.6f, 0.9f, 0.05f}), platform::Material::Create(glm::vec4(1), sceneTexture));
    return screen.AddComponent<WebImageTexture>();
  }
  static void WaitFor(const std::function<bool()>& done) {
    // Bounded by 600 frames and not by the clock; reaching the limit is no failure in itself, so
    // the callers check the result.
    for (int i = 0; i < 600 && !done(); ++i) Frames();
  }

  WebViewManager* web = nullptr;
  std::shared_ptr<platform::Texture> sceneTexture;
};

TEST_F(WebLinkTest, OneDialogAtATimeAndOnlyYesOpensExactlyThatAddress) {
  const std::string url = "https://nimlet.example/news/tv1";
  web->MoveURL(url);
  ASSERT_TRUE(MessageDialog::Instance().IsOpen());
  EXPECT_TRUE(web->isBrowserAlert);
  // Were this address to replace the first, a yes would open a page other than the one the player
  // was asked about.
  web->MoveURL("https://nimlet.example/other");
  EXPECT_EQ(web->currentUrl, url) << "a second request while the dialog is open is dropped";
  ASSERT_TRUE(Command("answer", {"no"}));
  EXPECT_FALSE(web->isBrowserAlert);
  EXPECT_TRUE(Browser::Instance().Recorded().empty());

  web->MoveURL(url);
  ASSERT_TRUE(MessageDialog::Instance().IsOpen()) << "after Cancel a new request asks again";
  ASSERT_TRUE(Command("answer", {"yes"}));
  EXPECT_EQ(Browser::Instance().Recorded(), std::vector<std::string>{url});
  EXPECT_FALSE(web->isBrowserAlert);
}

TEST_F(WebLinkTest, PagesOfTheGameAndNoOtherSchemes) {
  // Starts from an unmarked player, so the check after the loop shows that OpenReview(false) left
  // the mark alone.
  SetInt(DataManager::IS_REVIEW_USER, 0);
  struct Case {
    std::function<void()> open;
    std::string url;
  };
  const std::string base = WebViewManager::kDefaultContentBase;
  platform::PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "TW");
  const Case cases[] = {
      {[&] { web->OpenHelp(); }, base + "Webview/help/tw"},
      {[&] { web->OpenCredit(); }, base + "Webview/credit"},
      {[&] { web->OpenPrivacyPolicy(); }, "https://nimlet.example/info/privacy"},
      {[&] { web->OpenTrade(); }, "https://nimlet.example/info/trade"},
      {[&] { web->OpenReview(false); }, WebViewManager::kStorePage},
      {[&] { web->OpenMakerSite(); }, "https://nimlet.example/"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, because the record is compared with a list of exactly one address.
    Browser::Instance().ClearRecorded();
    c.open();
    ASSERT_TRUE(Command("answer", {"yes"})) << c.url;
    EXPECT_EQ(Browser::Instance().Recorded(), std::vector<std::string>{c.url});
  }
  EXPECT_FALSE(PrefsEx::GetBool(DataManager::IS_REVIEW_USER)) << "only the review request marks the reviewer";
  web->OpenReview(true);
  // The answer is no and the mark is set all the same: it belongs to the request, not to the page
  // being opened.
  ASSERT_TRUE(Command("answer", {"no"}));
  EXPECT_TRUE(PrefsEx::GetBool(DataManager::IS_REVIEW_USER));

  Browser::Instance().ClearRecorded();
  web->MoveURL("file:///etc/passwd");
  // The dialog does open for this address; the refusal comes after the yes. The flag must still go
  // down, or the player would seem to have a question pending.
  ASSERT_TRUE(Command("answer", {"yes"}));
  EXPECT_TRUE(Browser::Instance().Recorded().empty()) << "the browser service opens http(s) only";
  EXPECT_FALSE(web->isBrowserAlert);
}

TEST_F(WebLinkTest, AnAdvertisementsPageAsksFirst) {
  // ShowingCard and PressCard are used through the local network's own type; the cast gives null
  // if another network is in place.
  auto* net = dynamic_cast<platform::LocalAdNetwork*>(&platform::Ads());
  ASSERT_NE(net, nullptr);
  Seconds(2);  // the interstitial loads first
  ASSERT_TRUE(Command("ads", {"inters"}));
  WaitFor([&] { return net->ShowingCard() != nullptr; });
  ASSERT_NE(net->ShowingCard(), nullptr);
  // Copied before the press, so the comparison at the end does not depend on the card still being
  // there.
  const std::string url = net->ShowingCard()->creative->url;
  ASSERT_TRUE(net->PressCard());
  EXPECT_TRUE(Browser::Instance().Recorded().empty()) << "nothing opens before the answer";
  ASSERT_TRUE(MessageDialog::Instance().IsOpen());
  ASSERT_TRUE(Command("answer", {"yes"}));
  EXPECT_EQ(Browser::Instance().Recorded(), std::vector<std::string>{url});
}

TEST_F(WebLinkTest, TelevisionShowsTheNewsOfTheDevicesLanguage) {
  for (auto language : {platform::DeviceLanguage::Japanese, platform::DeviceLanguage::Other}) {
    // Set before the television is built, so that its loader already finds the language of this
    // turn.
    platform::SetDeviceLanguageOverride(language);
    // The game's own language does not choose the folder.
    platform::PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
    WebImageTexture& tv = Television();
    WaitFor([&] { return !tv.URL.empty(); });
    const std::string folder =
        language == platform::DeviceLanguage::Japanese ? "tv_screen_android/" : "tv_screen_android_english/";
    // With Japanese and adNo 1, for example, the path is TVscreen/tv_screen_android/img1.jpg.
    EXPECT_EQ(tv.img_path, "TVscreen/" + folder + "img" + std::to_string(tv.adNo) + ".jpg");
    ASSERT_TRUE(tv.hasPicture);
    auto& material = tv.gameObject().GetComponent<platform::MeshRenderer>()->material();
    ASSERT_NE(material.mainTexture, nullptr);
    EXPECT_EQ(material.mainTexture->width(), 320);
    EXPECT_EQ(tv.URL, "https://nimlet.example/news/tv" + std::to_string(tv.adNo));

    Browser::Instance().ClearRecorded();
    tv.MoveURL();
    ASSERT_TRUE(Command("answer", {"yes"}));
    EXPECT_EQ(Browser::Instance().Recorded(), std::vector<std::string>{tv.URL});
    // Each turn builds its own television, so the old one is destroyed and a frame run before the
    // next is made.
    platform::GameObject::Destroy(tv.gameObject());
    Frames();
  }
}

TEST_F(WebLinkTest, TelevisionKeepsItsScreenWhenTheServerFails) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    bool linked;  // the link still comes
  };
  const std::string jp = "TVscreen/tv_screen_android/";
  // Each case lets the loader get further than the one before. The switched-off case has a good
  // count of 1, so the switch alone stops it. In the last case the picture cannot be read but the
  // link can, which shows that one does not depend on the other.
  const Case cases[] = {
      {"nothing at all (404)", {}, false},
      {"switched off", {{"TVscreen/switch.html", "off"}, {"TVscreen/number.html", "1"}}, false},
      {"a count that is no number", {{"TVscreen/switch.html", "on"}, {"TVscreen/number.html", "<b>two</b>"}}, false},
      {"a picture that is garbage",
       {{"TVscreen/switch.html", "on"}, {"TVscreen/number.html", "1"}, {jp + "img1.jpg", "not a jpeg"},
        {jp + "url1.html", "https://nimlet.example/news/tv1"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fixed = std::make_shared<FixedContent>();
    fixed->files = c.files;
    // The provider is replaced before the television exists, so its first request already meets
    // this case's answers.
    platform::HttpClient::Instance().SetEmbeddedProvider(fixed);
    WebImageTexture& tv = Television();
    // Most cases never bring a link, so isDone ends the wait here.
    WaitFor([&] { return tv.isDone; });
    ASSERT_TRUE(tv.isDone);
    EXPECT_FALSE(tv.hasPicture);
    EXPECT_EQ(tv.gameObject().GetComponent<platform::MeshRenderer>()->material().mainTexture, sceneTexture);
    EXPECT_EQ(!tv.URL.empty(), c.linked);
    if (!c.linked) {
      tv.MoveURL();
      EXPECT_FALSE(MessageDialog::Instance().IsOpen()) << "no link, nothing to open";
    }
    // Dialog and flag are both cleared by hand, so that no case begins with a question left over
    // from the last.
    MessageDialog::Instance().Reset();
    web->isBrowserAlert = false;
    platform::GameObject::Destroy(tv.gameObject());
    Frames();
  }
}

}  // namespace
}  // namespace nimlet
