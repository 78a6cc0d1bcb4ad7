// The HTTP worker: one thread that owns a libcurl multi handle and runs every transfer.
// The main thread submits jobs and takes finished results through locked queues; the
// worker never touches request handles or callbacks. Internal to platform_services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/http_client.h"

namespace platform::detail {

struct HttpJob {
  uint64_t id = 0;
  std::string url;
  bool post = false;
  bool picture = false;
  bool headOnly = false;
  std::string body;
  std::string contentType;
  int connectTimeoutMs = 3000;
  int totalTimeoutMs = 10000;
  std::size_t maxBodyBytes = 0;
};

struct HttpJobResult {
  uint64_t id = 0;
  HttpResult result;
};

// Shared between a handle and the client; main thread only.
struct HttpRequestState {
  uint64_t id = 0;
  bool done = false;
  bool cancelled = false;
  bool toServer = false;
  HttpResult result;
  HttpClient::Callback onDone;
  // Lets Cancel() reach the worker without owning it.
  std::weak_ptr<HttpWorker> worker;
};

// Marks a 2xx reply of a picture request as PNG or JPEG, or turns it into a failure.
void CheckPictureBytes(HttpResult& result);

class HttpWorker {
 public:
  HttpWorker();
  ~HttpWorker();  // stops the thread; unfinished transfers are dropped
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  // Any thread.
  void Submit(HttpJob job);
  void Cancel(uint64_t id);
  // Results finished since the last call, in completion order. Any thread.
  void TakeResults(std::vector<HttpJobResult>& out);

  struct Transfer;  // one easy handle and its reply; worker thread only

 private:
  void Run();
  void StartTransfer(HttpJob job);
  void FinishTransfer(Transfer* transfer, int curlCode);

  void* multi_ = nullptr;  // CURLM*
  void* share_ = nullptr;  // CURLSH*: DNS and TLS sessions reused across requests
  std::mutex mutex_;
  std::vector<HttpJob> incoming_;
  std::vector<uint64_t> cancels_;
  std::vector<HttpJobResult> finished_;
  bool stop_ = false;
  // Worker thread only.
  std::vector<Transfer*> transfers_;
  std::thread thread_;
};

}  // namespace platform::detail
