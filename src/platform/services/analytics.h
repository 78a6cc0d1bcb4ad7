// Analytics events: one named event with one integer parameter, behind AnalyticsService
// so a real analytics SDK can take the place of the local one.
//
// Contract: main thread only. SendEvent never blocks and never fails the caller.
// LocalAnalytics appends each event as one JSON line
//   {"time":"2026-12-23T01:02:03.456Z","name":"Master_LevelUp","parameter":"LV.3","value":1}
// to analytics.jsonl in platform::DataDir() (looked up at each event), and, when a
// collector address is set, also POSTs that line to it through the HTTP worker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/content_provider.h"

namespace platform {

class HttpClient;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void SendEvent(const std::string& name, const std::string& parameter, int64_t value) = 0;
};

// The service the game uses: a LocalAnalytics unless replaced.
AnalyticsService& Analytics();
AnalyticsService* AnalyticsIfCreated();
void SetAnalyticsService(std::unique_ptr<AnalyticsService> service);

// "2026-12-23T01:02:03.456Z" for UTC ticks.
std::string FormatUtcIso8601(int64_t utcTicks);

class LocalAnalytics : public AnalyticsService {
 public:
  // time defaults to the wall clock, http to HttpClient::Instance() (only used once a
  // collector is set).
  explicit LocalAnalytics(TimeSource time = {}, HttpClient* http = nullptr);

  // The file events go to; empty means DataDir()/analytics.jsonl.
  void SetFile(std::filesystem::path file) { file_ = std::move(file); }
  std::filesystem::path File() const;

  // Address that also receives each event; empty for none. False for anything but an
  // http or https address.
  bool SetCollector(const std::string& url);
  const std::string& Collector() const { return collector_; }

  void SendEvent(const std::string& name, const std::string& parameter, int64_t value) override;

 private:
  TimeSource time_;
  HttpClient* http_;
  std::filesystem::path file_;
  std::string collector_;
  std::string lastError_;  // each distinct write error is logged once
};

}  // namespace platform
