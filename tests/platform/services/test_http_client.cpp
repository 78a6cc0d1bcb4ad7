// HTTP client against a loopback server in the test: results, failures, timeouts,
// address rules, cancelling, uploads and reachability.
#include <gtest/gtest.h>

#include "platform/services/content_provider.h"
#include "platform/services/http_client.h"
#include "services_test_support.h"

using namespace platform;
using services_test::LoopbackServer;
using services_test::PollUntil;

namespace {

// Runs HttpClient against a loopback server whose routes stand for a good reply, a wrong picture,
// a large body, a slow answer and an upload. A request returns a handle at once, and its result
// and callback are delivered when the test calls Poll, mostly through PollUntil inside Fetch.
// Refused addresses, cancelling and destroying the client finish a handle without that wait. The
// server's handlers run on other threads, so the posted data is read and written under a mutex.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    s.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(services_test::TinyPng(), "image/png");
    });
    // Status 200 with an HTML body, as a server with a friendly error page would send for a
    // picture.
    s.Get("/fake.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>error page</html>", "text/html");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Waits up to 300 * 10 ms = 3 s, far beyond the timeout under test, but gives up early when
      // the server is stopping so that teardown is not held up.
      for (int i = 0; i < 300 && !server_.stopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    s.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(postMutex_);
      postedBody_ = req.body;
      postedType_ = req.get_header_value("Content-Type");
      res.set_content("ok", "text/plain");
    });
    server_.Start();
  }

  // Takes the handle by value; copies share one request, so this copy sees the result that Poll
  // delivers.
  HttpResult Fetch(HttpClient& client, HttpRequest req) {
    EXPECT_TRUE(PollUntil(client, [&] { return req.Done(); }));
    return req.Result();
  }

  LoopbackServer server_;
  std::mutex postMutex_;
  std::string postedBody_, postedType_;
};

TEST_F(HttpClientTest, TextArrivesOnlyThroughPollWithStatusAndBody) {
  HttpClient client;
  int calls = 0;
  HttpRequest req = client.GetText(server_.Url("text"), [&](const HttpResult& r) {
    ++calls;
    EXPECT_EQ(r.body, "hello");
  });
  // Holds however fast the server replies, because a result becomes visible in Poll and not when
  // it arrives.
  EXPECT_FALSE(req.Done());
  EXPECT_EQ(client.PendingCount(), 1u);
  HttpResult r = Fetch(client, req);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
  EXPECT_TRUE(r.error.empty());
  // One more Poll after delivery must not run the callback again.
  client.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, MissingFileIsAFailureWithItsStatus) {
  HttpClient client;
  HttpResult r = Fetch(client, client.GetText(server_.Url("no/such/file")));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 404);
  EXPECT_NE(r.error.find("404"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
  HttpSettings settings;
  // 200 ms against a route that needs about 3 s; the limit of 2 s below proves that the timeout
  // ended the wait and not the late reply.
  settings.totalTimeoutMs = 200;
  HttpClient client(settings);
  auto started = std::chrono::steady_clock::now();
  HttpResult r = Fetch(client, client.GetText(server_.Url("slow")));
  EXPECT_FALSE(r.ok);
  // Status 0 means that no HTTP answer came, which sets a timeout or refused connection apart from
  // a 404.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(HttpClientTest, RefusedConnectionIsAFailureWithAReason) {
  HttpClient client;
  // Nothing listens on this port, so the connection is refused at once instead of timing out.
  std::string url = "http://127.0.0.1:" + std::to_string(services_test::UnusedPort()) + "/text";
  HttpResult r = Fetch(client, client.GetText(url));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("could not connect"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, PicturesMustBePngOrJpeg) {
  HttpClient client;
  HttpResult good = Fetch(client, client.GetPicture(server_.Url("pic.png")));
  EXPECT_TRUE(good.ok) << good.error;
  EXPECT_EQ(good.picture, PictureFormat::Png);
  EXPECT_EQ(good.body, services_test::TinyPng());

  HttpResult bad = Fetch(client, client.GetPicture(server_.Url("fake.png")));
  EXPECT_FALSE(bad.ok);
  // The transfer itself worked, so the status stays 200 while ok is false; callers must test ok
  // and not the status.
  EXPECT_EQ(bad.status, 200);
  EXPECT_NE(bad.error.find("not a PNG or JPEG"), std::string::npos) << bad.error;
}

TEST_F(HttpClientTest, OversizedReplyIsCutOff) {
  HttpSettings settings;
  // The route sends 64 * 1024 = 65536 bytes, 64 times this limit.
  settings.maxBodyBytes = 1024;
  HttpClient client(settings);
  HttpResult r = Fetch(client, client.GetText(server_.Url("big")));
  EXPECT_FALSE(r.ok);
  // The part that did arrive is dropped, so a caller cannot mistake a cut-off body for a whole
  // one.
  EXPECT_TRUE(r.body.empty());
  EXPECT_NE(r.error.find("larger than 1024"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesStart) {
  HttpClient client;
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/", "javascript:alert(1)",
                          "http://", "http:///path", "http://exa mple.com/"}) {
    SCOPED_TRACE(url);
    bool called = false;
    HttpRequest req = client.GetText(url, [&](const HttpResult& r) {
      called = true;
      EXPECT_FALSE(r.ok);
    });
    // Refused without touching the network: done at once, callback in the next Poll.
    EXPECT_TRUE(req.Done());
    EXPECT_FALSE(req.Result().ok);
    EXPECT_FALSE(req.Result().error.empty());
    // The callback must wait for Poll even though the handle is already done, so that a caller is
    // not called back from inside its own GetText.
    EXPECT_FALSE(called);
    client.Poll();
    EXPECT_TRUE(called);
  }
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, RelativePathsUseTheServerBaseAndStayInsideIt) {
  HttpClient client;
  EXPECT_FALSE(client.SetServerBase("ftp://127.0.0.1/"));
  // A refused base changes nothing: the client still answers from the embedded provider.
  EXPECT_TRUE(client.UsesEmbeddedProvider());
  // Passed without a trailing slash; the next line checks that it comes out in the same form as
  // the server's own address.
  ASSERT_TRUE(client.SetServerBase("http://127.0.0.1:" + std::to_string(server_.port())));
  EXPECT_EQ(client.ServerBase(), server_.Url());

  HttpResult r = Fetch(client, client.GetText("text"));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "hello");

  // Climbing out, an absolute path, climbing out from a subfolder, and ".." written as percent
  // codes are all refused before a request is sent.
  for (const char* path : {"../text", "/text", "a/../../text", "%2e%2e/text"}) {
    HttpRequest refused = client.GetText(path);
    EXPECT_TRUE(refused.Done()) << path;
    EXPECT_NE(refused.Result().error.find("path refused"), std::string::npos) << path << ": " << refused.Result().error;
  }
  client.Poll();
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType) {
  HttpClient client;
  HttpResult r = Fetch(client, client.Post(server_.Url("collect"), R"({"name":"x"})", "application/json"));
  EXPECT_TRUE(r.ok) << r.error;
  std::lock_guard lock(postMutex_);
  EXPECT_EQ(postedBody_, R"({"name":"x"})");
  EXPECT_EQ(postedType_, "application/json");
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
  HttpClient client;
  bool called = false;
  HttpRequest req = client.GetText(server_.Url("slow"), [&](const HttpResult&) { called = true; });
  // Cancelling through one handle must show in every copy, since they refer to the same request.
  HttpRequest copy = req;
  req.Cancel();
  EXPECT_TRUE(copy.Done());
  EXPECT_EQ(copy.Result().error, "cancelled");
  // Cancelling marks the handle done at once, but the client counts the request as pending until
  // polling has cleared it away.
  EXPECT_TRUE(PollUntil(client, [&] { return client.PendingCount() == 0; }));
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, HandlesOutliveTheClient) {
  HttpRequest req;
  {
    HttpClient client;
    req = client.GetText(server_.Url("slow"));
  }
  // Destroying the client finishes the running request with an error, so a handle kept by a caller
  // does not wait for ever.
  EXPECT_TRUE(req.Done());
  EXPECT_EQ(req.Result().error, "client shut down");
}

TEST_F(HttpClientTest, ReachabilityFollowsTheServersAnswers) {
  HttpClient client;
  EXPECT_TRUE(client.ServerReachable()) << "the embedded provider is always reachable";

  ASSERT_TRUE(client.SetServerBase(server_.Url()));
  // Unknown at first: a probe of info/time starts, and its answer settles the state.
  // This server has no info/time: a 404 still shows the server is there.
  EXPECT_FALSE(client.ServerReachable());
  EXPECT_TRUE(PollUntil(client, [&] { return client.ServerReachable(); }));

  ASSERT_TRUE(client.SetServerBase("http://127.0.0.1:" + std::to_string(services_test::UnusedPort())));
  // Setting a new base forgets the earlier answer; a server that was reachable says nothing about
  // the next one.
  EXPECT_FALSE(client.ServerReachable());
  PollUntil(client, [&] { return client.PendingCount() == 0; });
  EXPECT_FALSE(client.ServerReachable());

  // The warm-up connection counts as an answer; a cancelled request says nothing.
  ASSERT_TRUE(client.SetServerBase(server_.Url()));
  client.WarmUp();
  PollUntil(client, [&] { return client.PendingCount() == 0; });
  // The cancelled request must not count as a failed contact, or the state gained from WarmUp
  // would be lost.
  client.GetText("slow").Cancel();
  PollUntil(client, [&] { return client.PendingCount() == 0; });
  EXPECT_TRUE(client.ServerReachable());
  EXPECT_EQ(client.PendingCount(), 0u) << "fresh answer: no probe needed";
}

TEST(HttpRequestHandle, EmptyHandleReadsAsDoneAndFailed) {
  // A default handle stands for no request. It reads as done and failed, so loops that wait for
  // Done end.
  HttpRequest none;
  EXPECT_FALSE(none.Valid());
  EXPECT_TRUE(none.Done());
  EXPECT_FALSE(none.Result().ok);
  none.Cancel();  // harmless
}

}  // namespace
