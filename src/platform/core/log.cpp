// Writes log lines to stderr with a level prefix and hands them to an optional sink.
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

bool logEnabled = true;
LogSink sink;
std::mutex writeMutex;

void Write(LogLevel level, std::string_view message) {
  static constexpr const char* prefixes[] = {"", "warning: ", "error: "};
  std::string line(message);
  std::lock_guard lock(writeMutex);
  std::fprintf(stderr, "%s%s\n", prefixes[static_cast<int>(level)], line.c_str());
  if (sink) sink(level, line);
}

}  // namespace

void Log(std::string_view message) {
  if (logEnabled) Write(LogLevel::Debug, message);
}

void LogWarning(std::string_view message) {
  if (logEnabled) Write(LogLevel::Warning, message);
}

void LogError(std::string_view message) { Write(LogLevel::Error, message); }

void SetLogEnabled(bool enabled) { logEnabled = enabled; }
bool IsLogEnabled() { return logEnabled; }

void SetLogSink(LogSink newSink) {
  std::lock_guard lock(writeMutex);
  sink = std::move(newSink);
}

}  // namespace platform
