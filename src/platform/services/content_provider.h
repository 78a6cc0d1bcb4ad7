// What the content server answers, and the embedded provider that answers the same
// paths offline: "info/time" (today's day stamp) and static files under a root folder.
//
// Contract:
// - A ContentProvider answers one server-relative path ("info/time",
//   "CSV/Version_Android.csv") with an HttpResult as the real server would: 200 and the
//   bytes, 404 for a missing file, 403 for a path that would leave the root.
// - The day stamp is the local date as the decimal yyyymmdd (20261223): equal within one
//   local day, larger on any later day.
// - EmbeddedContentProvider reads files on the calling thread (the main thread, through
//   HttpClient) and asks its TimeSource for the time at each request.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/http_client.h"

namespace platform {

// A moment as the game's clock sees it: UTC ticks (100 ns since 0001-01-01) and how many
// minutes local time is ahead of UTC.
struct ClockReading {
  int64_t utcTicks = 0;
  int offsetMinutes = 0;
};
using TimeSource = std::function<ClockReading()>;

// The engine's wall clock (platform::WallClock), so --now and test clocks apply.
TimeSource WallClockTime();

// The local date of a moment as yyyymmdd.
int32_t DayStamp(int64_t utcTicks, int offsetMinutes);
inline int32_t DayStamp(const ClockReading& reading) { return DayStamp(reading.utcTicks, reading.offsetMinutes); }

// The file a content path names under root, or nothing when the path is refused
// (absolute, "..", escapes through a symbolic link, ...). The file need not exist.
// reason, when given, receives why a path was refused.
std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root, std::string_view path,
                                                        std::string* reason = nullptr);

// MIME type by file extension ("text/html; charset=utf-8", "image/png", ...).
std::string ContentTypeFor(const std::filesystem::path& file);

class ContentProvider {
 public:
  virtual ~ContentProvider() = default;
  virtual HttpResult Fetch(std::string_view path) = 0;
};

class EmbeddedContentProvider : public ContentProvider {
 public:
  // root defaults to platform::AssetPath("content"), time to the wall clock.
  explicit EmbeddedContentProvider(std::filesystem::path root = {}, TimeSource time = {});

  HttpResult Fetch(std::string_view path) override;

  const std::filesystem::path& Root() const { return root_; }

  // Files above this size are answered with 413, as the limits of the client are.
  static constexpr std::uintmax_t kMaxFileBytes = 8 * 1024 * 1024;

 private:
  std::filesystem::path root_;
  TimeSource time_;
};

}  // namespace platform
