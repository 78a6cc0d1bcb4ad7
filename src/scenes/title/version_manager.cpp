// The title's version label and the latest-version comparison.
#include "scenes/title/version_manager.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "online/web_view_manager.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"

namespace nimlet {

namespace {

// Shows the app's version on the title and decides whether the update button appears. Start checks
// the app's own version text and hides the button; CheckLatestVersion, a coroutine, fetches the
// server's text, accepts it through ParseVersionText and sets the button from
// CompareVersionString. Start has to run first, because the comparison reads thisVersion. Texts
// are cut at the dots by Split, whose parts are views into the caller's string, so that string
// must outlive them.
std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

bool ParsePart(std::string_view part, long long* value) {
  while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
  while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r' || part.back() == '\n'))
    part.remove_suffix(1);
  if (part.empty()) return false;
  // Success needs the whole part consumed: "12a" stores 12 in value but still returns false, and a
  // number too large for long long fails through ec.
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), *value);
  return ec == std::errc() && end == part.data() + part.size();
}

// The result of ParsePart decides, not v, so "12a" counts as 0 rather than 12.
long long PartValue(std::string_view part) {
  long long v = 0;
  return ParsePart(part, &v) ? v : 0;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// Component by component; the first larger one decides. When a runs out first the
// result is 0 only if both had the same number of parts (they were equal), else -1;
// when b runs out first, 1. So "1.2" is older than "1.2.0".
int VersionManager::CompareVersionString(std::string_view a, std::string_view b) {
  std::vector<std::string_view> pa = Split(a), pb = Split(b);
  for (size_t i = 0;; ++i) {
    if (i >= pa.size()) return pa.size() == pb.size() ? 0 : -1;
    if (i >= pb.size()) return 1;
    // Parts compare as numbers, not text: "1.10" is later than "1.9" because 10 > 9.
    long long x = PartValue(pa[i]), y = PartValue(pb[i]);
    if (x > y) return 1;
    if (x < y) return -1;
  }
}

// One bad part rejects the whole text: "1..2" has an empty middle part and gives "0". An accepted
// text comes back unchanged apart from the outer trim.
std::string VersionManager::ParseVersionText(std::string_view appVersion) {
  std::string_view text = Trim(appVersion);
  if (text.empty()) return "0";
  for (std::string_view part : Split(text)) {
    long long v = 0;
    if (!ParsePart(part, &v) || v < 0) return "0";
  }
  return std::string(text);
}

void VersionManager::Start() {
  thisVersion = ParseVersionText(platform::kAppVersion);
  if (platform::ui::Text* label = versionText.Get()) label->text = "ver." + thisVersion;
  if (platform::GameObject* button = btnUpdate.Get()) button->SetActive(false);
}

platform::Task VersionManager::CheckLatestVersion() {
  platform::HttpRequest request = platform::HttpClient::Instance().GetText(kVersionFile);
  co_await platform::WaitUntil([&request] { return request.Done(); });
  const platform::HttpResult& reply = request.Result();
  if (!reply.ok) {
    platform::Log("最新バージョンを取得できませんでした: " + reply.error);
    co_return;
  }
  std::string_view body = Trim(reply.body);
  // An accepted text returns from ParseVersionText unchanged, so any difference means it was
  // rejected.
  if (body.size() > 32 || ParseVersionText(body) != body) {
    // An error page or garbage is no version; the button stays as it is.
    platform::Log("最新バージョンの返事が読めません: " + std::string(body.substr(0, 40)));
    co_return;
  }
  // body is only a view into the request's reply, so the member takes a copy that outlives this
  // coroutine.
  latestVersion = std::string(body);
  platform::Log("このバージョンは" + thisVersion + "　最新バージョンは" + latestVersion);
  if (platform::GameObject* button = btnUpdate.Get())
    button->SetActive(CompareVersionString(thisVersion, latestVersion) < 0);
}

void VersionManager::OpenStorePage() {
  if (WebViewManager* m = WebViewManager::Instance()) m->MoveURL(kStorePage);
}

}  // namespace nimlet
