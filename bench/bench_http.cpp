// Frame cost of the HTTP client: Poll() with requests in flight (the usual frame while
// news pictures download) and with ten results arriving in one frame.
// Target: at most 0.1 ms per frame with ten requests pending.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/content_provider.h"
#include "platform/services/http_client.h"

using namespace platform;

namespace {

// A loopback socket that accepts connections in the kernel and never answers them, so
// requests stay pending for as long as the benchmark runs.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 64);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string Url(int n) const { return "http://127.0.0.1:" + std::to_string(port_) + "/news/img" + std::to_string(n) + ".jpg"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

void BM_PollTenPendingRequests(benchmark::State& state) {
  SilentServer silent;
  HttpSettings settings;
  settings.totalTimeoutMs = 600'000;
  HttpClient client(settings);
  std::vector<HttpRequest> requests;
  for (int i = 0; i < 10; ++i) requests.push_back(client.GetPicture(silent.Url(i)));
  // Let the worker connect and send, so the frames measured are the steady state.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (auto _ : state) {
    client.Poll();
    benchmark::DoNotOptimize(requests.front().Done());
  }
  state.counters["pending"] = static_cast<double>(client.PendingCount());
  for (auto& r : requests) r.Cancel();
}
BENCHMARK(BM_PollTenPendingRequests)->Unit(benchmark::kMicrosecond);

void BM_PollTenEmbeddedResults(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "nimlet-bench-http";
  std::filesystem::create_directories(dir / "TVscreen");
  std::ofstream(dir / "TVscreen/switch.html") << "on";
  HttpClient client;
  client.SetEmbeddedProvider(std::make_shared<EmbeddedContentProvider>(dir, [] { return ClockReading{}; }));
  int delivered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) client.GetText(i % 2 ? "info/time" : "TVscreen/switch.html", [&](const HttpResult&) { ++delivered; });
    state.ResumeTiming();
    client.Poll();
  }
  benchmark::DoNotOptimize(delivered);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PollTenEmbeddedResults)->Unit(benchmark::kMicrosecond);

}  // namespace
