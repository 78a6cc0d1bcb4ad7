// The curl worker thread. It sleeps in curl_multi_poll until a socket is ready or the
// main thread wakes it (curl_multi_wakeup) with new jobs, cancellations or a stop.
#include "platform/services/detail/http_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::detail {

// Everything one running request needs. It lives on the heap and must not move, because curl holds
// raw pointers to it, its error buffer and its job's body until the easy handle is cleaned up.
// Only the worker thread touches it.
struct HttpWorker::Transfer {
  HttpJob job;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// Curl calls this on the worker thread for each piece of the body. A body of exactly maxBodyBytes
// passes: with a limit of 10 and 8 bytes held, 2 more are accepted and 3 abort the transfer. The
// flag lets FinishTransfer name the size limit instead of curl's write error.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpWorker::Transfer*>(user);
  size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->job.maxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  transfer->body.append(data, bytes);
  return bytes;
}

std::string Reason(CURLcode code, const char* errorBuffer, const HttpJob& job) {
  // Curl may leave the buffer empty, in which case the generic text for the code is used.
  std::string detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "timed out (" + detail + ")";
    case CURLE_COULDNT_CONNECT:
      return "could not connect (" + detail + ")";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "host not found (" + detail + ")";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "only http and https addresses are accepted (" + detail + ")";
    default:
      (void)job;
      return detail;
  }
}

}  // namespace

// Decides by the leading bytes; the server's content type is only quoted in the error. A mismatch
// turns a successful result into a failed one but keeps its status and body. The casts matter
// where char is signed, since a byte of 0xff would otherwise compare as -1.
void CheckPictureBytes(HttpResult& result) {
  if (!result.ok) return;
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  const std::string& b = result.body;
  if (b.size() >= sizeof png && std::memcmp(b.data(), png, sizeof png) == 0) {
    result.picture = PictureFormat::Png;
  } else if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xff && static_cast<unsigned char>(b[1]) == 0xd8 &&
             static_cast<unsigned char>(b[2]) == 0xff) {
    result.picture = PictureFormat::Jpeg;
  } else {
    result.ok = false;
    result.error = "not a PNG or JPEG picture (" + std::to_string(b.size()) + " bytes" +
                   (result.contentType.empty() ? "" : ", " + result.contentType) + ")";
  }
}

HttpWorker::HttpWorker() {
  multi_ = curl_multi_init();
  share_ = curl_share_init();
  // Only the worker thread uses the share, so it needs no lock callbacks.
  curl_share_setopt(static_cast<CURLSH*>(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(static_cast<CURLSH*>(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  // Started last, because Run uses multi_ at once and share_ with the first job.
  thread_ = std::thread([this] { Run(); });
}

// The order matters: set the flag, wake the worker so it need not sit out its poll timeout, and
// join. Run has then released every easy handle, so the share and the multi handle can be freed.
// Requests still waiting or running get no result.
HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  curl_share_cleanup(static_cast<CURLSH*>(share_));
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Submit(HttpJob job) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  // curl_multi_wakeup may be called from another thread. A wake that arrives while the worker is
  // not polling makes its next poll return at once, so the job is not left waiting.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Only records the wish. The outcome arrives through TakeResults: "cancelled", or the real result
// if the transfer finished first. An unknown id is ignored.
void HttpWorker::Cancel(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Appends to out without clearing it, and waits only for the mutex, never for the network.
void HttpWorker::TakeResults(std::vector<HttpJobResult>& out) {
  std::lock_guard lock(mutex_);
  if (finished_.empty()) return;
  for (auto& r : finished_) out.push_back(std::move(r));
  finished_.clear();
}

void HttpWorker::StartTransfer(HttpJob job) {
  auto* t = new Transfer;
  t->job = std::move(job);
  CURL* easy = curl_easy_init();
  t->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, t->job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t);
  curl_easy_setopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(share_));
  // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->job.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t->job.totalTimeoutMs));
  // Redirects stay on http(s); nothing else is ever fetched.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Keeps the CA file but skips scanning the CA directory, which stalls each new TLS
  // connection for tens of milliseconds.
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "nimlet/1.0");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
  if (t->job.headOnly) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  if (t->job.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Curl does not copy the body, so it must point into t->job, not the moved-from parameter. The
    // explicit size lets the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->job.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
    std::string type = "Content-Type: " + (t->job.contentType.empty() ? "application/octet-stream" : t->job.contentType);
    t->headers = curl_slist_append(t->headers, type.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
  }
  // Listed before it is added, so that FinishTransfer can remove and free it in the same way if
  // adding fails.
  transfers_.push_back(t);
  if (CURLMcode mc = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy); mc != CURLM_OK) {
    // Puts the multi handle's message where Reason looks first, so the result shows the actual
    // cause.
    std::snprintf(t->errorBuffer, sizeof t->errorBuffer, "%s", curl_multi_strerror(mc));
    FinishTransfer(t, CURLE_FAILED_INIT);
  }
}

// Turns a transfer into a queued result and frees it; t is invalid afterwards. Status and content
// type are copied out first because the type string belongs to the easy handle.
void HttpWorker::FinishTransfer(Transfer* t, int curlCode) {
  HttpJobResult out;
  out.id = t->job.id;
  HttpResult& r = out.result;
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  char* type = nullptr;
  if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
  auto code = static_cast<CURLcode>(curlCode);
  // Tested before the curl code, which in this case is just the write error caused by WriteBody.
  if (t->tooLarge) {
    r.error = "reply larger than " + std::to_string(t->job.maxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    r.error = Reason(code, t->errorBuffer, t->job);
  } else if (status < 200 || status > 299) {
    r.error = "HTTP " + std::to_string(status);
    // An HTTP error keeps its body for the caller; the two failures above drop whatever had
    // arrived.
    r.body = std::move(t->body);
  } else {
    r.ok = true;
    r.body = std::move(t->body);
    if (t->job.picture) CheckPictureBytes(r);
  }
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  curl_easy_cleanup(t->easy);
  curl_slist_free_all(t->headers);
  transfers_.erase(std::remove(transfers_.begin(), transfers_.end(), t), transfers_.end());
  delete t;
  std::lock_guard lock(mutex_);
  finished_.push_back(std::move(out));
}

void HttpWorker::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<HttpJob> jobs;
  std::vector<uint64_t> cancels;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      // Swapping with the emptied local vectors keeps the lock short. Taking both lists under one
      // lock means a cancel never arrives ahead of a job submitted before it.
      jobs.swap(incoming_);
      cancels.swap(cancels_);
    }
    // Runs before the new jobs start, so a job submitted and cancelled in the same round never
    // reaches the network.
    for (uint64_t id : cancels) {
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](Transfer* t) { return t->job.id == id; });
      if (it != transfers_.end()) {
        Transfer* t = *it;
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        transfers_.erase(it);
        delete t;
      } else {
        // Not started yet, or already finished (then its result is queued and this is moot).
        auto job = std::find_if(jobs.begin(), jobs.end(), [&](const HttpJob& j) { return j.id == id; });
        // No second result is queued for an id that has already finished.
        if (job == jobs.end()) continue;
        jobs.erase(job);
      }
      HttpJobResult cancelled;
      cancelled.id = id;
      cancelled.result.error = "cancelled";
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(cancelled));
    }
    cancels.clear();
    for (auto& job : jobs) StartTransfer(std::move(job));
    jobs.clear();

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      // The result code is passed by value because removing the easy handle invalidates msg.
      FinishTransfer(t, msg->data.result);
    }
    // Wakes on socket activity, curl's own timers or curl_multi_wakeup.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Reached only on stop. Running transfers are dropped without a result, but their handles must
  // be released before the destructor frees the share and the multi handle.
  for (Transfer* t : transfers_) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    delete t;
  }
  transfers_.clear();
}

}  // namespace platform::detail
