// HTTP client front: address rules, the embedded provider, and handing worker results
// to request handles on the main thread.
#include "platform/services/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

#include "platform/core/log.h"
#include "platform/services/content_provider.h"
#include "platform/services/detail/http_worker.h"
#include "platform/services/detail/web_address.h"

namespace platform {
namespace {

// Holds the shared client in a pointer rather than as a plain static, so DestroyInstance can end
// it early and a later Instance() can build a fresh one.
std::unique_ptr<HttpClient>& InstanceStorage() {
  static std::unique_ptr<HttpClient> instance;
  return instance;
}

// Uses the steady clock so that changes to the system time cannot stretch or shrink the
// reachability window.
int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Static because Result() returns a reference, which must stay valid after the call.
const HttpResult& NotFinished() {
  static const HttpResult r = [] {
    HttpResult f;
    f.error = "not finished";
    return f;
  }();
  return r;
}

const HttpResult& NoRequest() {
  static const HttpResult r = [] {
    HttpResult f;
    f.error = "no request";
    return f;
  }();
  return r;
}

}  // namespace

// --- HttpRequest -------------------------------------------------------------------------

bool HttpRequest::Done() const { return !state_ || state_->done; }

const HttpResult& HttpRequest::Result() const {
  if (!state_) return NoRequest();
  // An embedded answer is already stored in the state when Start returns, but it stays hidden
  // behind "not finished" until Poll sets done.
  return state_->done ? state_->result : NotFinished();
}

// The state stays in the client's lists and in the pending count; Poll removes it later and sees
// the cancelled flag. Clearing onDone also releases whatever the callback captured.
void HttpRequest::Cancel() {
  if (!state_ || state_->done) return;
  state_->cancelled = true;
  state_->done = true;
  state_->result = HttpResult{};
  state_->result.error = "cancelled";
  state_->onDone = nullptr;
  // The worker answers a cancel with a result, so the client's books stay balanced.
  if (auto worker = state_->worker.lock()) worker->Cancel(state_->id);
}

// --- HttpClient --------------------------------------------------------------------------

void HttpClient::GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) LogError("HTTP: curl_global_init failed");
  });
}

HttpClient::HttpClient(HttpSettings settings) : settings_(settings) { GlobalInit(); }

// No callback runs here. Requests on the worker turn into failures, while those in readyLocal_
// keep the result they already hold and are only marked done.
HttpClient::~HttpClient() {
  worker_.reset();  // joins the worker thread
  auto shutDown = [](detail::HttpRequestState& s) {
    if (s.done) return;
    s.done = true;
    s.result = HttpResult{};
    s.result.error = "client shut down";
  };
  for (auto& [id, state] : inFlight_) shutDown(*state);
  for (auto& state : readyLocal_) state->done = true;
}

HttpClient& HttpClient::Instance() {
  auto& instance = InstanceStorage();
  if (!instance) instance = std::make_unique<HttpClient>();
  return *instance;
}

bool HttpClient::HasInstance() { return InstanceStorage() != nullptr; }

void HttpClient::DestroyInstance() { InstanceStorage().reset(); }

bool HttpClient::SetServerBase(const std::string& url) {
  if (url.empty()) {
    serverBase_.clear();
  } else {
    // Checked before anything is changed, so a refused address leaves the base and the
    // reachability state as they were.
    if (std::string why = detail::CheckWebAddress(url); !why.empty()) {
      LogError("HTTP: server address \"" + url + "\" refused: " + why);
      return false;
    }
    serverBase_ = url;
    if (serverBase_.back() != '/') serverBase_ += '/';
  }
  // What was learned about the old server says nothing about the new one. Dropping the probe
  // handle makes it read as done, so ServerReachable can start a new probe without waiting for the
  // old one.
  serverKnown_ = false;
  serverAnswered_ = false;
  probe_ = HttpRequest();
  return true;
}

void HttpClient::SetEmbeddedProvider(std::shared_ptr<ContentProvider> provider) { embedded_ = std::move(provider); }

ContentProvider& HttpClient::EmbeddedProvider() {
  if (!embedded_) embedded_ = std::make_shared<EmbeddedContentProvider>();
  return *embedded_;
}

detail::HttpWorker& HttpClient::Worker() {
  // Started on the first network request: offline runs never spawn the thread.
  if (!worker_) worker_ = std::make_shared<detail::HttpWorker>();
  return *worker_;
}

HttpRequest HttpClient::GetText(const std::string& pathOrUrl, Callback onDone) {
  return Start(Kind::Text, pathOrUrl, {}, {}, std::move(onDone));
}

HttpRequest HttpClient::GetPicture(const std::string& pathOrUrl, Callback onDone) {
  return Start(Kind::Picture, pathOrUrl, {}, {}, std::move(onDone));
}

HttpRequest HttpClient::Post(const std::string& pathOrUrl, std::string body, std::string contentType,
                             Callback onDone) {
  return Start(Kind::Post, pathOrUrl, std::move(body), std::move(contentType), std::move(onDone));
}

void HttpClient::WarmUp() {
  if (serverBase_.empty()) return;
  // The returned handle can be dropped because inFlight_ keeps the state alive. The address
  // matches the base, so the reply also updates the reachability state.
  Start(Kind::Head, serverBase_, {}, {}, {});
}

HttpRequest HttpClient::FailAtOnce(std::shared_ptr<detail::HttpRequestState> state, std::string reason) {
  LogWarning("HTTP: request refused: " + reason);
  state->done = true;
  state->result.error = std::move(reason);
  // Queued even though it is already done, because Poll still has to run the callback and take the
  // request off pending_. The status stays 0.
  readyLocal_.push_back(state);
  ++pending_;
  return HttpRequest(std::move(state));
}

// Sends a request one of three ways: refused at once, answered by the embedded provider, or
// submitted to the worker. Each way adds one to pending_ and files the state in readyLocal_ or
// inFlight_, where Poll takes it out and subtracts one.
HttpRequest HttpClient::Start(Kind kind, const std::string& pathOrUrl, std::string body, std::string contentType,
                              Callback onDone) {
  auto state = std::make_shared<detail::HttpRequestState>();
  state->id = nextId_++;
  state->onDone = std::move(onDone);

  std::string url;
  if (detail::HasScheme(pathOrUrl)) {
    if (std::string why = detail::CheckWebAddress(pathOrUrl); !why.empty()) {
      return FailAtOnce(std::move(state), why + ": " + pathOrUrl);
    }
    url = pathOrUrl;
    // An absolute address counts as the content server only when it begins with the exact text of
    // the base, so replies from other hosts do not affect ServerReachable.
    state->toServer = !serverBase_.empty() && url.compare(0, serverBase_.size(), serverBase_) == 0;
  } else {
    if (std::string why = detail::CheckContentPath(pathOrUrl); !why.empty()) {
      return FailAtOnce(std::move(state), "path refused: " + why + ": " + pathOrUrl);
    }
    if (serverBase_.empty()) {
      if (kind == Kind::Post || kind == Kind::Head) {
        return FailAtOnce(std::move(state), "the embedded provider takes no uploads: " + pathOrUrl);
      }
      // Read now, on the main thread: the provider's clock is main-thread only, and the
      // answer should reflect the moment of the request.
      state->result = EmbeddedProvider().Fetch(pathOrUrl);
      if (kind == Kind::Picture) detail::CheckPictureBytes(state->result);
      readyLocal_.push_back(state);
      ++pending_;
      return HttpRequest(std::move(state));
    }
    url = serverBase_ + pathOrUrl;
    state->toServer = true;
  }

  detail::HttpJob job;
  job.id = state->id;
  job.url = std::move(url);
  job.post = kind == Kind::Post;
  job.picture = kind == Kind::Picture;
  job.headOnly = kind == Kind::Head;
  job.body = std::move(body);
  job.contentType = std::move(contentType);
  // Limits are copied into the job, so SetSettings affects only requests started afterwards.
  job.connectTimeoutMs = settings_.connectTimeoutMs;
  job.totalTimeoutMs = settings_.totalTimeoutMs;
  job.maxBodyBytes = settings_.maxBodyBytes;
  // Must come before worker_ is stored in the state: the pointer is null until Worker() has
  // created the thread object.
  detail::HttpWorker& worker = Worker();
  state->worker = worker_;
  worker.Submit(std::move(job));
  // Filing the state after Submit is fine even if the transfer ends at once, since results are
  // only taken in Poll, on this same thread.
  inFlight_.emplace(state->id, state);
  ++pending_;
  return HttpRequest(std::move(state));
}

void HttpClient::Poll() {
  if (!readyLocal_.empty()) {
    // Callbacks may start new requests; they land in a fresh list for the next frame.
    std::vector<std::shared_ptr<detail::HttpRequestState>> ready;
    ready.swap(readyLocal_);
    for (auto& state : ready) {
      --pending_;
      // Also catches a request cancelled by a callback that ran earlier in this same loop.
      if (state->cancelled) continue;
      state->done = true;
      if (auto cb = std::move(state->onDone)) cb(state->result);
    }
  }
  if (!worker_ || inFlight_.empty()) return;
  polled_.clear();
  worker_->TakeResults(polled_);
  for (auto& finished : polled_) {
    auto it = inFlight_.find(finished.id);
    // A result without a matching entry has no one to receive it and is skipped, leaving pending_
    // alone.
    if (it == inFlight_.end()) continue;
    // Take the state out of the map before its callback runs. The callback may start a request,
    // and inserting it can rehash the map and invalidate the iterator.
    std::shared_ptr<detail::HttpRequestState> state = std::move(it->second);
    inFlight_.erase(it);
    --pending_;
    if (state->cancelled) continue;  // says nothing about the server
    if (state->toServer) {
      serverKnown_ = true;
      // Any HTTP status counts as an answer, even 404 or 500; only 0 means the server stayed
      // silent. The time is stored in both cases, so a failure also holds for the whole window
      // before a new probe.
      serverAnswered_ = finished.result.status != 0;
      lastServerResultMs_ = SteadyMs();
    }
    state->result = std::move(finished.result);
    state->done = true;
    // Moved into a local so that the callback's captures are released when the call ends,
    // including a handle to this same request, which would otherwise keep its own state alive.
    if (auto cb = std::move(state->onDone)) cb(state->result);
  }
}

// Never waits. The first call after setting a base returns false and starts a probe, whose result
// arrives through Poll.
bool HttpClient::ServerReachable() {
  if (serverBase_.empty()) return true;
  // With the default window of 60000 ms, a result stored at 5000 is still fresh at 65000 and stale
  // at 65001.
  bool stale = !serverKnown_ || SteadyMs() - lastServerResultMs_ > settings_.reachabilityWindowMs;
  // A default handle reads as done, so the first probe can start; after that, a running probe
  // blocks another, however often this is called.
  if (stale && probe_.Done()) probe_ = GetText("info/time");
  return serverKnown_ && serverAnswered_;
}

}  // namespace platform
