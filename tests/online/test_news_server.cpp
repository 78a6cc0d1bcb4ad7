// The news against a real HTTP server on the loopback: the title's banner and the
// television's picture from the content server, and both quietly absent when the server
// is down, answers 404, or answers garbage.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "common/game_fixture.h"
#include "online/web_image_texture.h"
#include "online/web_view_manager.h"
#include "platform/core/paths.h"
#include "platform/render/render.h"
#include "platform/services/http_client.h"
#include "platform/services/services_test_support.h"

namespace nimlet {
namespace {

// Runs the Title scene and a hand-built television against a loopback HTTP server that answers
// according to one mode. Each test first points the HTTP client at an address, then loads the
// scene, and runs frames in real time until the loaders have a link or report that they are done.
// Good answers are files read from the content assets, where an empty read counts as not found.
// Teardown lets go of the client before the server, a member of the fixture, is destroyed.
std::string AssetBytes(const std::string& relative) {
  std::ifstream in(platform::AssetPath("content/" + relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Mode { Good, NotFound, Garbage };

class NewsServerTest : public shelltest::ShellTest {
 protected:
  void TearDown() override {
    platform::HttpClient::Instance().SetServerBase("");
    platform::HttpClient::DestroyInstance();
    ShellTest::TearDown();
  }
  void Serve(Mode mode) {
    // The pattern captures what follows the leading slash, so /info/time gives info/time. The mode
    // is captured by value because the handler runs after Serve has returned.
    server_.server().Get(R"(/(.*))", [mode](const httplib::Request& req, httplib::Response& res) {
      const std::string path = req.matches[1];
      if (mode == Mode::NotFound) {
        res.status = 404;
        return;
      }
      if (mode == Mode::Garbage) {
        // No status is set here, so the page goes out as a success and the loaders can only turn
        // it down by its content.
        res.set_content("<html><body>maintenance</body></html>", "text/html");
        return;
      }
      if (path == "info/time") {
        res.set_content("20261223", "text/plain");
        return;
      }
      std::string bytes = AssetBytes(path);
      // A file that cannot be opened reads as an empty string, so a missing file and an empty one
      // both answer 404.
      if (bytes.empty()) {
        res.status = 404;
        return;
      }
      res.set_content(bytes, path.ends_with(".png") ? "image/png" : path.ends_with(".jpg") ? "image/jpeg" : "text/html");
    });
    // The route is registered before the server starts, and the address is asked for only once it
    // is running.
    server_.Start();
    ASSERT_TRUE(platform::HttpClient::Instance().SetServerBase(server_.Url()));
  }
  // Frames in real time, so the transfers on the worker thread come in.
  static void RunUntil(const std::function<bool()>& done, double seconds = 5) {
    // Running out of time does not fail by itself; the caller has to assert the outcome
    // afterwards.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  WebImageTexture& Television() {
    platform::GameObject& screen = platform::GameObject::Create("TVScreen");
    screen.SetTag("TVScreen");
    screen.AddComponent<platform::MeshRenderer>(platform::Mesh::Box({1.6f, 0.9f, 0.05f}), platform::Material::Create());
    return screen.AddComponent<WebImageTexture>();
  }
  WebImageTexture_RawImage* Banner() {
    // Looked up afresh on each call and null while the banner is absent, which is why the wait
    // conditions test Banner() before using it.
    platform::GameObject* o = Find("TitleNewsBanner");
    return o ? o->GetComponent<WebImageTexture_RawImage>() : nullptr;
  }

  services_test::LoopbackServer server_;
};

TEST_F(NewsServerTest, TheServersBannerAndTelevisionPicture) {
  Serve(Mode::Good);
  // The stored number is the banner shown last: 2 moves on to 3, hence the title3 link below.
  SetInt(DataManager::TITLE_NEWS_NO, 2);
  Load("Title", 5);
  WebImageTexture& tv = Television();
  RunUntil([&] { return Banner() && !Banner()->URL.empty() && !tv.URL.empty(); });
  ASSERT_NE(Banner(), nullptr);
  EXPECT_EQ(Banner()->no, 3);
  EXPECT_EQ(Banner()->URL, "https://nimlet.example/news/title3");
  EXPECT_NE(Banner()->gameObject().GetComponent<platform::ui::RawImage>()->texture, nullptr);
  EXPECT_TRUE(tv.hasPicture);
  // The loader picks the number itself, so the expected address is built from its adNo.
  EXPECT_EQ(tv.URL, "https://nimlet.example/news/tv" + std::to_string(tv.adNo));
}

TEST_F(NewsServerTest, NotFoundEverywhere) {
  Serve(Mode::NotFound);
  Load("Title", 5);
  WebImageTexture& tv = Television();
  // No link ever arrives in this mode, so the wait ends on isDone and not on the URL.
  RunUntil([&] { return Banner() && Banner()->isDone && tv.isDone; });
  ASSERT_NE(Banner(), nullptr);
  EXPECT_TRUE(Banner()->isDone && tv.isDone);
  EXPECT_EQ(Banner()->gameObject().GetComponent<platform::ui::RawImage>()->texture, nullptr);
  EXPECT_TRUE(Banner()->URL.empty());
  EXPECT_FALSE(tv.hasPicture);
  EXPECT_TRUE(tv.URL.empty());
  EXPECT_TRUE(Find("Btn_Start"));
}

TEST_F(NewsServerTest, GarbageFromTheServer) {
  Serve(Mode::Garbage);
  Load("Title", 5);
  WebImageTexture& tv = Television();
  RunUntil([&] { return Banner() && Banner()->isDone && tv.isDone; });
  ASSERT_NE(Banner(), nullptr);
  EXPECT_TRUE(Banner()->isDone && tv.isDone);
  EXPECT_EQ(Banner()->gameObject().GetComponent<platform::ui::RawImage>()->texture, nullptr);
  EXPECT_FALSE(tv.hasPicture);
  EXPECT_TRUE(tv.URL.empty());
}

TEST_F(NewsServerTest, AServerThatIsDown) {
  // A port nothing listens on: bound, then closed.
  int port = 0;
  {
    services_test::LoopbackServer gone;
    gone.Start();
    // Read while the server still exists; once the block ends, its destructor has given the port
    // up.
    port = gone.port();
  }
  // Setting the base succeeds although nobody listens there, so the failure first shows when the
  // loaders make their requests.
  ASSERT_TRUE(platform::HttpClient::Instance().SetServerBase("http://127.0.0.1:" + std::to_string(port) + "/"));
  Load("Title", 5);
  WebImageTexture& tv = Television();
  RunUntil([&] { return Banner() && Banner()->isDone && tv.isDone; });
  ASSERT_NE(Banner(), nullptr);
  EXPECT_TRUE(Banner()->isDone && tv.isDone);
  EXPECT_TRUE(Banner()->URL.empty());
  EXPECT_FALSE(tv.hasPicture);
  EXPECT_TRUE(Find("Btn_Start"));
}

}  // namespace
}  // namespace nimlet
