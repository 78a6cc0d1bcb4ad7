// Writes log lines to stderr with a level prefix and hands them to an optional sink.
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

bool logEnabled = true;
// Atomic: LogError may come from any thread while the main thread sets the level.
std::atomic<LogLevel> leastWritten{LogLevel::Warning};
LogSink sink;
std::mutex writeMutex;

void Write(LogLevel level, std::string_view message) {
  static constexpr const char* prefixes[] = {"", "info: ", "warning: ", "error: "};
  std::string line(message);
  std::lock_guard lock(writeMutex);
  if (level >= leastWritten.load()) std::fprintf(stderr, "%s%s\n", prefixes[static_cast<int>(level)], line.c_str());
  if (sink) sink(level, line);
}

}  // namespace

void Log(std::string_view message) {
  if (logEnabled) Write(LogLevel::Debug, message);
}

void LogInfo(std::string_view message) {
  if (logEnabled) Write(LogLevel::Info, message);
}

void LogWarning(std::string_view message) {
  if (logEnabled) Write(LogLevel::Warning, message);
}

void LogError(std::string_view message) { Write(LogLevel::Error, message); }

void SetLogEnabled(bool enabled) { logEnabled = enabled; }
bool IsLogEnabled() { return logEnabled; }

void SetLogLevel(LogLevel least) { leastWritten.store(least); }
LogLevel GetLogLevel() { return leastWritten.load(); }

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
  if (text == "error") return LogLevel::Error;
  if (text == "warning") return LogLevel::Warning;
  if (text == "info") return LogLevel::Info;
  if (text == "debug") return LogLevel::Debug;
  return std::nullopt;
}

void SetLogSink(LogSink newSink) {
  std::lock_guard lock(writeMutex);
  sink = std::move(newSink);
}

}  // namespace platform
