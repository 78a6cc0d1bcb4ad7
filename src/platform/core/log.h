// Debug log, warning and error log of the engine and the game.
// Messages are written as given (colour markup such as <color=red> stays as text).
// Logging is on by default; a setting turns the debug log off. Main thread only,
// except LogError, which any thread may call.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Warning, Error };

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// When off, Log and LogWarning write nothing; errors are always written.
void SetLogEnabled(bool enabled);
bool IsLogEnabled();

// Receives every message that is written; tests use it to read the log.
// Passing an empty function removes the sink. Output to stderr goes on regardless.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void SetLogSink(LogSink sink);

}  // namespace platform
