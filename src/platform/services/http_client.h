// Non-blocking HTTP for small texts and pictures, with the game's content server as base.
//
// Contract:
// - Every call is main-thread only. Transfers run on one worker thread (libcurl multi);
//   their results reach the main thread only in Poll(), which the frame loop calls once
//   per frame (PollServices in device.h does it). A request is Done() from that Poll on,
//   and its callback, if any, runs inside that Poll.
// - Paths without a scheme ("info/time", "TitleBtn/img1.png") are relative to the
//   server base. With no base set, the embedded content provider answers them from the
//   local clock and assets/content/, so every feature works offline. Absolute addresses
//   go to the network; only http and https are accepted.
// - A request that cannot start (bad address, traversal in the path) is Done() at once
//   with the reason; its callback still runs in the next Poll().
// - Timeouts: connect 3 s, whole transfer 10 s (HttpSettings). Bodies above
//   maxBodyBytes are cut off as a failure.
//
//   HttpRequest req = HttpClient::Instance().GetText("info/time");
//   co_await WaitUntil([&] { return req.Done(); });
//   if (req.Result().ok) stamp = req.Result().body;
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class ContentProvider;
namespace detail {
class HttpWorker;
struct HttpJobResult;
struct HttpRequestState;
}  // namespace detail

enum class PictureFormat { None, Png, Jpeg };

struct HttpResult {
  // True for a 2xx answer (and, for pictures, PNG or JPEG bytes).
  bool ok = false;
  // HTTP status; 0 when no answer came (timeout, refused, bad address).
  int status = 0;
  // Bytes of the reply as received: text, or the picture's encoded file for the
  // renderer to decode. Kept on a non-2xx answer too.
  std::string body;
  std::string contentType;
  // Set for a successful picture request.
  PictureFormat picture = PictureFormat::None;
  // Why the request failed; empty on success.
  std::string error;
};

// Handle to one request. Copies share the request; the handle may outlive the client
// (it then reads as done with the failure "client shut down").
class HttpRequest {
 public:
  HttpRequest() = default;

  // False for a default-constructed handle.
  bool Valid() const { return state_ != nullptr; }
  // True once the result is in. An invalid handle reads as done (with a failure).
  bool Done() const;
  // The result; a failure with "not finished" before Done().
  const HttpResult& Result() const;
  // Drops the request: it is done at once with the failure "cancelled" and its callback
  // never runs.
  void Cancel();

 private:
  friend class HttpClient;
  explicit HttpRequest(std::shared_ptr<detail::HttpRequestState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::HttpRequestState> state_;
};

struct HttpSettings {
  int connectTimeoutMs = 3000;
  int totalTimeoutMs = 10000;
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
  // How long an answer from the server counts as "reachable".
  int reachabilityWindowMs = 60000;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResult&)>;

  explicit HttpClient(HttpSettings settings = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client the game uses; created on first use. DestroyInstance() stops its worker
  // (end of run, tests).
  static HttpClient& Instance();
  static bool HasInstance();
  static void DestroyInstance();

  // curl_global_init, once per process. The constructor calls it too; the app calls it
  // first thing in main so it runs before any other thread exists.
  static void GlobalInit();

  // Base address of the content server ("http://127.0.0.1:8080/"); empty selects the
  // embedded provider. Returns false, and keeps the old base, for anything but an
  // http or https address. A trailing "/" is added when missing.
  bool SetServerBase(const std::string& url);
  const std::string& ServerBase() const { return serverBase_; }
  bool UsesEmbeddedProvider() const { return serverBase_.empty(); }

  // Replaces the embedded provider (tests, a clock other than the wall clock).
  void SetEmbeddedProvider(std::shared_ptr<ContentProvider> provider);
  ContentProvider& EmbeddedProvider();

  HttpRequest GetText(const std::string& pathOrUrl, Callback onDone = {});
  // Accepts only PNG or JPEG bytes; anything else is a failure "not a PNG or JPEG".
  HttpRequest GetPicture(const std::string& pathOrUrl, Callback onDone = {});
  // Best-effort upload (analytics). Never answered by the embedded provider.
  HttpRequest Post(const std::string& pathOrUrl, std::string body, std::string contentType,
                   Callback onDone = {});

  // Opens a connection to an https server ahead of time (TLS set-up costs tens of ms on
  // the first connection); call during a loading screen. No-op for the embedded provider.
  void WarmUp();

  // Hands finished results to their requests and runs their callbacks. Once per frame.
  void Poll();

  // Requests started and not yet handed over by Poll().
  std::size_t PendingCount() const { return pending_; }

  // True for the embedded provider; otherwise whether the server answered (any status)
  // within the reachability window. A stale or unknown state starts a probe of
  // "info/time" in the background and reports the last known state.
  bool ServerReachable();

  const HttpSettings& Settings() const { return settings_; }
  void SetSettings(const HttpSettings& settings) { settings_ = settings; }

 private:
  enum class Kind { Text, Picture, Post, Head };
  HttpRequest Start(Kind kind, const std::string& pathOrUrl, std::string body, std::string contentType,
                    Callback onDone);
  HttpRequest FailAtOnce(std::shared_ptr<detail::HttpRequestState> state, std::string reason);
  detail::HttpWorker& Worker();

  HttpSettings settings_;
  std::string serverBase_;
  std::shared_ptr<ContentProvider> embedded_;
  std::shared_ptr<detail::HttpWorker> worker_;
  // Results ready for the next Poll that did not need the worker (embedded, refused).
  std::vector<std::shared_ptr<detail::HttpRequestState>> readyLocal_;
  // Requests in flight on the worker, by id.
  std::unordered_map<uint64_t, std::shared_ptr<detail::HttpRequestState>> inFlight_;
  std::vector<detail::HttpJobResult> polled_;  // reused by Poll to avoid a per-frame allocation
  std::size_t pending_ = 0;
  uint64_t nextId_ = 1;

  // Reachability of the configured server.
  bool serverAnswered_ = false;
  bool serverKnown_ = false;
  int64_t lastServerResultMs_ = 0;
  HttpRequest probe_;
};

}  // namespace platform
