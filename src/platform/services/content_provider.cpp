// Embedded content provider, day stamp and the content-root path check.
#include "platform/services/content_provider.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/paths.h"
#include "platform/core/wall_clock.h"
#include "platform/services/detail/web_address.h"

namespace platform {

TimeSource WallClockTime() {
  return [] { return ClockReading{WallClock::UtcTicks(), WallClock::LocalOffsetMinutes()}; };
}

// The offset is added before the date is split, so the day changes at local midnight. 20:00 UTC on
// 2026-12-23 with offset 540 is 05:00 on the 24th, which gives 20260000 + 1200 + 24 = 20261224.
int32_t DayStamp(int64_t utcTicks, int offsetMinutes) {
  int64_t local = utcTicks + static_cast<int64_t>(offsetMinutes) * 60 * kTicksPerSecond;
  if (local < 0) local = 0;
  CivilTime c = WallClock::ToCivil(local);
  return c.year * 10000 + c.month * 100 + c.day;
}

// Works in two stages: a check of the path's text, then a comparison of the resolved locations,
// which catches links that the text cannot reveal.
std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root, std::string_view path,
                                                        std::string* reason) {
  namespace fs = std::filesystem;
  auto refuse = [&](std::string why) -> std::optional<fs::path> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  if (std::string why = detail::CheckContentPath(path); !why.empty()) return refuse(why);
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists and tolerates a missing tail, so an
  // absent file still gets a path and Fetch can answer 404. The root is resolved too, otherwise a
  // root reached through a link would not match its own files.
  fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return refuse("content root unusable: " + ec.message());
  fs::path file = fs::weakly_canonical(base / fs::path(std::string(detail::StripQuery(path))), ec);
  if (ec) return refuse("path unusable: " + ec.message());
  // Symbolic links inside the root may not lead out of it.
  fs::path rel = file.lexically_relative(base);
  // Compares whole path components, not characters: against /a/content, the file /a/content2/x
  // becomes ../content2/x and is refused, though the strings share a prefix. "." is the root
  // itself.
  if (rel.empty() || *rel.begin() == ".." || rel == ".") return refuse("path leaves the content root");
  return file;
}

std::string ContentTypeFor(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  // Pages are served without an extension ("Webview/credit").
  if (ext.empty() || ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
  if (ext == ".csv") return "text/csv; charset=utf-8";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".css") return "text/css";
  return "application/octet-stream";
}

EmbeddedContentProvider::EmbeddedContentProvider(std::filesystem::path root, TimeSource time)
    : root_(root.empty() ? AssetPath("content") : std::move(root)), time_(time ? std::move(time) : WallClockTime()) {}

HttpResult EmbeddedContentProvider::Fetch(std::string_view rawPath) {
  HttpResult r;
  std::string_view path = detail::StripQuery(rawPath);
  // Answered before any file lookup, so a file of this name under the root is never served.
  if (path == "info/time") {
    r.ok = true;
    r.status = 200;
    r.contentType = "text/plain; charset=utf-8";
    r.body = std::to_string(DayStamp(time_()));
    return r;
  }
  std::string why;
  std::optional<std::filesystem::path> file = ResolveContentPath(root_, rawPath, &why);
  if (!file) {
    r.status = 403;
    r.error = "path refused: " + why;
    return r;
  }
  std::error_code ec;
  // Folders and files whose status cannot be read also end here as 404.
  if (!std::filesystem::is_regular_file(*file, ec)) {
    r.status = 404;
    r.error = "HTTP 404 (no " + std::string(path) + " in the embedded content)";
    return r;
  }
  // Checked before reading, so an oversized file is never loaded into memory. Exactly
  // kMaxFileBytes still passes, while a failed size query yields the largest value and so gives
  // 413.
  if (std::filesystem::file_size(*file, ec) > kMaxFileBytes) {
    r.status = 413;
    r.error = "HTTP 413 (" + std::string(path) + " is too large)";
    return r;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream bytes;
  // An empty file sets the fail bit on bytes, not on in, so it is still answered with 200 and an
  // empty body.
  if (in.is_open()) bytes << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    r.status = 500;
    r.error = "HTTP 500 (cannot read " + std::string(path) + ")";
    return r;
  }
  r.ok = true;
  r.status = 200;
  r.contentType = ContentTypeFor(*file);
  r.body = std::move(bytes).str();
  return r;
}

}  // namespace platform
