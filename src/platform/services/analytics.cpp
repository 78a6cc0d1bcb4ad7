// Local analytics: JSON lines in the data dir, optionally forwarded to a collector.
#include "platform/services/analytics.h"

#include <cstdio>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"
#include "platform/services/detail/web_address.h"
#include "platform/services/http_client.h"

namespace platform {
namespace {

// A function-local static is built on first use, so nothing depends on the order in which other
// files' statics are set up. The three accessors below share this pointer, which owns the service.
std::unique_ptr<AnalyticsService>& AnalyticsStorage() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}

}  // namespace

// Builds the local service on the first call, and again if SetAnalyticsService was last given
// null. A returned reference dies when the service is replaced, so don't keep it.
AnalyticsService& Analytics() {
  auto& s = AnalyticsStorage();
  if (!s) s = std::make_unique<LocalAnalytics>();
  return *s;
}

AnalyticsService* AnalyticsIfCreated() { return AnalyticsStorage().get(); }

void SetAnalyticsService(std::unique_ptr<AnalyticsService> service) { AnalyticsStorage() = std::move(service); }

std::string FormatUtcIso8601(int64_t utcTicks) {
  if (utcTicks < 0) utcTicks = 0;
  CivilTime c = WallClock::ToCivil(utcTicks);
  // A tick is 100 ns, so 10,000 ticks make a millisecond: a remainder of 4,560,000 ticks prints as
  // .456.
  int millis = static_cast<int>((utcTicks % kTicksPerSecond) / 10'000);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", c.year, c.month, c.day, c.hour, c.minute,
                c.second, millis);
  return text;
}

LocalAnalytics::LocalAnalytics(TimeSource time, HttpClient* http)
    : time_(time ? std::move(time) : WallClockTime()), http_(http) {}

std::filesystem::path LocalAnalytics::File() const {
  return file_.empty() ? DataDir() / "analytics.jsonl" : file_;
}

// An empty address skips the check and turns forwarding off. A refused one leaves the previous
// collector in place.
bool LocalAnalytics::SetCollector(const std::string& url) {
  if (!url.empty()) {
    if (std::string why = detail::CheckWebAddress(url); !why.empty()) {
      LogError("analytics: collector \"" + url + "\" refused: " + why);
      return false;
    }
  }
  collector_ = url;
  return true;
}

void LocalAnalytics::SendEvent(const std::string& name, const std::string& parameter, int64_t value) {
  nlohmann::ordered_json event;
  event["time"] = FormatUtcIso8601(time_().utcTicks);
  event["name"] = name;
  event["parameter"] = parameter;
  event["value"] = value;
  // Names come from player input (nicknames): invalid UTF-8 is replaced, never thrown on.
  std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

  std::filesystem::path file = File();
  std::error_code ec;
  // The error code is not examined, because a folder that could not be made shows up as a failed
  // fopen below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Opened per event so a crash never loses what was already sent; events are rare.
  std::FILE* out = std::fopen(file.string().c_str(), "ab");
  bool written = out && std::fputs((line + "\n").c_str(), out) >= 0;
  // Buffered bytes may reach the disk only in fclose, so its result counts too. It stands first in
  // the condition so that the file is closed even after a failed write.
  if (out) written = std::fclose(out) == 0 && written;
  if (!written) {
    std::string error = "analytics: cannot append to " + file.string();
    // The message varies only with the path, so repeated failures on one file log once until a
    // write succeeds and clears lastError_.
    if (error != lastError_) LogError(error);
    lastError_ = error;
  } else {
    lastError_.clear();
  }

  // Forwarding does not depend on the file: the event is posted even when the append failed.
  if (!collector_.empty()) {
    HttpClient& http = http_ ? *http_ : HttpClient::Instance();
    http.Post(collector_, line, "application/json", [](const HttpResult& r) {
      if (!r.ok) Log("analytics: collector did not take the event: " + r.error);
    });
  }
}

}  // namespace platform
