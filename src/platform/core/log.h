// Debug log, info, warning and error log of the engine and the game.
// Messages are written as given (colour markup such as <color=red> stays as text).
// Logging is on by default; a setting turns the debug log off. Main thread only,
// except LogError, which any thread may call.
//
// Two filters: SetLogEnabled (the game's own switch) silences Log, LogInfo and
// LogWarning everywhere; SetLogLevel chooses what reaches stderr (default Warning), so
// a real warning is not lost among chatter. A sink still sees every enabled message.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Ordered from the most talkative to the most severe.
enum class LogLevel { Debug, Info, Warning, Error };

void Log(std::string_view message);
void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// When off, Log, LogInfo and LogWarning write nothing; errors are always written.
void SetLogEnabled(bool enabled);
bool IsLogEnabled();

// The least severe level written to stderr.
void SetLogLevel(LogLevel least);
LogLevel GetLogLevel();
// "error", "warning", "info", "debug"; empty on any other text.
std::optional<LogLevel> ParseLogLevel(std::string_view text);

// Receives every message that is written; tests use it to read the log.
// Passing an empty function removes the sink. Output to stderr goes on regardless.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void SetLogSink(LogSink sink);

}  // namespace platform
