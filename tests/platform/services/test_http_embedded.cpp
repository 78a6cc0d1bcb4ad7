// The embedded content provider: day stamp from a driven clock, static files, traversal
// refused, and the shipped content folder being complete.
#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"
#include "platform/services/content_provider.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "services_test_support.h"

using namespace platform;
using services_test::TempDir;

namespace {

// Checks the day stamp arithmetic, the embedded content provider and the content that ships with
// the game. The fixture builds a small content folder in a temporary directory, puts a file and a
// symlink around it to tempt a path outside, and hands the provider a clock that tests move by
// hand. Requests then go through HttpClient and are answered in the next Poll, without a network.
// The last test uses a plain client instead, so it reads the real shipped folder.
int64_t Utc(int y, int mo, int d, int h, int mi, int s) { return WallClock::FromCivil(y, mo, d, h, mi, s); }

TEST(DayStamp, EqualWithinALocalDayAndLargerLater) {
  // Local day 2026-12-23 in UTC+9 runs from 12-22 15:00 UTC to 12-23 14:59:59 UTC.
  const int jst = 9 * 60;
  int32_t morning = DayStamp(Utc(2026, 12, 22, 15, 0, 0), jst);
  int32_t night = DayStamp(Utc(2026, 12, 23, 14, 59, 59), jst);
  int32_t next = DayStamp(Utc(2026, 12, 23, 15, 0, 0), jst);
  // The stamp is the local date as year * 10000 + month * 100 + day, here 20260000 + 1200 + 23, so
  // later dates compare larger.
  EXPECT_EQ(morning, 20261223);
  EXPECT_EQ(night, morning);
  EXPECT_GT(next, night);
  // The year must outweigh month and day: 20270101 is larger than 20261231.
  EXPECT_GT(DayStamp(Utc(2027, 1, 1, 0, 0, 0), 0), DayStamp(Utc(2026, 12, 31, 23, 59, 59), 0));
  EXPECT_GT(DayStamp(Utc(2027, 3, 1, 0, 0, 0), 0), DayStamp(Utc(2027, 2, 28, 12, 0, 0), 0));
}

TEST(DayStamp, LocalOffsetDecidesTheDate) {
  int64_t t = Utc(2026, 12, 23, 20, 0, 0);
  EXPECT_EQ(DayStamp(t, 0), 20261223);
  // 20:00 UTC plus nine hours is 05:00 on the 24th.
  EXPECT_EQ(DayStamp(t, 9 * 60), 20261224);
  EXPECT_EQ(DayStamp(t, -5 * 60), 20261223);
  // 02:00 UTC minus five hours is 21:00 on the 22nd.
  EXPECT_EQ(DayStamp(Utc(2026, 12, 23, 2, 0, 0), -5 * 60), 20261222);
}

class EmbeddedProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path() / "content";
    dir_.Write("content/TVscreen/switch.html", "on");
    dir_.Write("content/TitleBtn/img1.png", services_test::TinyPng());
    dir_.Write("content/TitleBtn/broken.png", "not a picture");
    // Lies beside the content folder and not in it; its text "outside" showing up in a reply would
    // reveal an escape.
    dir_.Write("secret.txt", "outside");
    // The link sits inside the root but leads to its parent, so "escape/secret.txt" leaves the
    // root without a single "..".
    std::filesystem::create_directory_symlink(dir_.path(), root_ / "escape");
    // The lambda reads now_ at each call, so a test moves the provider's time by changing that
    // field.
    provider_ = std::make_shared<EmbeddedContentProvider>(root_, [this] { return now_; });
    client_.SetEmbeddedProvider(provider_);
  }

  HttpResult Fetch(HttpRequest req) {
    // One Poll is enough, since the provider answers from local files and its clock.
    client_.Poll();
    EXPECT_TRUE(req.Done());
    return req.Result();
  }

  TempDir dir_;
  std::filesystem::path root_;
  // 10:00 UTC is 19:00 local time on the 23rd.
  ClockReading now_{Utc(2026, 12, 23, 10, 0, 0), 9 * 60};
  std::shared_ptr<EmbeddedContentProvider> provider_;
  HttpClient client_;
};

TEST_F(EmbeddedProviderTest, AnswersTheDayStampFromItsClockThroughPoll) {
  ASSERT_TRUE(client_.UsesEmbeddedProvider());
  HttpRequest req = client_.GetText("info/time");
  EXPECT_FALSE(req.Done()) << "results arrive in Poll, as network ones do";
  HttpResult r = Fetch(req);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.body, "20261223");

  // 19:00 plus 20 hours is 15:00 local time on the 24th, while UTC stands at 06:00.
  now_.utcTicks += 20 * 3600 * kTicksPerSecond;  // past local midnight
  EXPECT_EQ(Fetch(client_.GetText("info/time")).body, "20261224");
  // 06:00 UTC on the 24th minus ten hours is 20:00 on the 23rd, so the stamp goes back a day.
  now_.offsetMinutes = -10 * 60;  // same instant, ten hours behind UTC
  EXPECT_EQ(Fetch(client_.GetText("info/time")).body, "20261223");
}

TEST_F(EmbeddedProviderTest, ServesFilesAndPictures) {
  HttpResult text = Fetch(client_.GetText("TVscreen/switch.html"));
  EXPECT_TRUE(text.ok);
  EXPECT_EQ(text.body, "on");
  EXPECT_EQ(text.contentType, "text/html; charset=utf-8");

  HttpResult picture = Fetch(client_.GetPicture("TitleBtn/img1.png"));
  EXPECT_TRUE(picture.ok) << picture.error;
  EXPECT_EQ(picture.picture, PictureFormat::Png);

  HttpResult broken = Fetch(client_.GetPicture("TitleBtn/broken.png"));
  EXPECT_FALSE(broken.ok);

  HttpResult missing = Fetch(client_.GetText("TitleBtn/img2.png"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);

  // The provider only reads content, so an upload fails and does not pretend to have been stored.
  HttpResult upload = Fetch(client_.Post("collect", "{}", "application/json"));
  EXPECT_FALSE(upload.ok);
}

TEST_F(EmbeddedProviderTest, RefusesPathsThatLeaveTheRoot) {
  // Covers plain and percent-coded "..", a coded slash, backslashes, a drive letter, the symlink,
  // empty and "." segments, an empty path and a coded null byte.
  for (const char* path : {"../secret.txt", "/etc/passwd", "TitleBtn/../../secret.txt", "%2e%2e/secret.txt",
                           "..%2fsecret.txt", "..\\secret.txt", "C:/secret.txt", "escape/secret.txt",
                           "TitleBtn//img1.png", "./TitleBtn/img1.png", "", "TitleBtn/img1.png%00.txt"}) {
    SCOPED_TRACE(path);
    // Asks the provider directly first, because the client has its own path check that could hide
    // a gap in this one.
    HttpResult direct = provider_->Fetch(path);
    EXPECT_FALSE(direct.ok);
    EXPECT_EQ(direct.body.find("outside"), std::string::npos);
    EXPECT_TRUE(direct.status == 403) << direct.status << " " << direct.error;
    EXPECT_FALSE(Fetch(client_.GetText(path)).ok);
  }
  EXPECT_FALSE(ResolveContentPath(root_, "escape/secret.txt"));
  // The query is not part of the file name: "?v=2" is ignored and the path still resolves.
  EXPECT_TRUE(ResolveContentPath(root_, "TitleBtn/img1.png?v=2"));
}

// The content that ships with the game: every count names files that exist and decode.
TEST(ShippedContent, NewsCountsMatchTheirPicturesAndLinks) {
  // No server base and no test provider are set, so this client answers from the shipped content.
  HttpClient client;
  auto fetch = [&](HttpRequest req) {
    client.Poll();
    return req.Result();
  };
  EXPECT_EQ(fetch(client.GetText("CSV/Version_Android.csv")).body, std::string(kAppVersion));
  EXPECT_EQ(fetch(client.GetText("TVscreen/switch.html")).body, "on");

  // The count is plain text; stoi throws on an empty body, so a missing file also fails the test.
  int banners = std::stoi(fetch(client.GetText("TitleBtn/value.html")).body);
  EXPECT_GT(banners, 0);
  for (int n = 1; n <= banners; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(fetch(client.GetPicture("TitleBtn/img" + std::to_string(n) + ".png")).ok);
    // rfind with position 0 can only match at the start, so this checks that the link begins with
    // https.
    EXPECT_EQ(fetch(client.GetText("TitleBtn/url" + std::to_string(n) + ".html")).body.rfind("https://", 0), 0u);
  }
  int pictures = std::stoi(fetch(client.GetText("TVscreen/number.html")).body);
  EXPECT_GT(pictures, 0);
  for (const char* folder : {"tv_screen_android", "tv_screen_android_english"}) {
    // Both language folders share one count, so adding a picture means adding it to each of them.
    for (int n = 1; n <= pictures; ++n) {
      std::string base = std::string("TVscreen/") + folder + "/";
      SCOPED_TRACE(base + std::to_string(n));
      HttpResult img = fetch(client.GetPicture(base + "img" + std::to_string(n) + ".jpg"));
      EXPECT_TRUE(img.ok) << img.error;
      EXPECT_EQ(img.picture, PictureFormat::Jpeg);
      EXPECT_EQ(fetch(client.GetText(base + "url" + std::to_string(n) + ".html")).body.rfind("https://", 0), 0u);
    }
  }
  for (const char* page : {"Webview/help/ja", "Webview/help/en", "Webview/help/tw", "Webview/credit"}) {
    EXPECT_TRUE(fetch(client.GetText(page)).ok) << page;
  }
}

}  // namespace
