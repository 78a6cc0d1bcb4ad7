// Address and path checks. Kept strict on purpose: a content path names a file under a
// root, so anything that could leave the root or be read differently on another OS is
// refused rather than cleaned up.
#include "platform/services/detail/web_address.h"

#include <cctype>

namespace platform::detail {
namespace {

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Compares unsigned bytes, so UTF-8 bytes from 0x80 up pass. With a signed char they would be
// negative and count as control characters.
bool HasControlOrSpace(std::string_view text) {
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Returns -1 for anything but a hex digit, which the caller treats as a broken escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The first character must be a letter, and only scheme characters may come before the colon.
// "info/time" fails at its slash, and text that runs out without a colon has no scheme.
bool HasScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ':') return true;
    if (!IsSchemeChar(text[i])) return false;
  }
  return false;
}

std::string CheckWebAddress(std::string_view url) {
  if (url.empty()) return "empty address";
  if (HasControlOrSpace(url)) return "address contains spaces or control characters";
  size_t colon = url.find(':');
  if (!HasScheme(url) || colon == std::string_view::npos) return "not an absolute address";
  std::string scheme = LowerAscii(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return "only http and https addresses are accepted";
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "address has no host";
  rest.remove_prefix(2);
  size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // Drops user info up to the last "@", so "user@:80" leaves ":80" and is refused below for lack
  // of a host.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty() || authority[0] == ':') return "address has no host";
  return {};
}

std::string_view StripQuery(std::string_view path) {
  size_t end = path.find_first_of("?#");
  return end == std::string_view::npos ? path : path.substr(0, end);
}

// Works on the decoded path but returns only a verdict; the caller goes on using its own undecoded
// text. A path that is only a query, such as "?a=1", is empty after stripping and is refused.
std::string CheckContentPath(std::string_view rawPath) {
  std::string_view path = StripQuery(rawPath);
  if (path.empty()) return "empty path";
  if (HasScheme(path)) return "absolute address where a path was expected";
  // Decode percent escapes before judging, so "%2e%2e" and "%2f" cannot slip through.
  std::string decoded;
  decoded.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      decoded.push_back(path[i]);
      continue;
    }
    // Both digits must lie inside the path. In "a%2" the escape starts at 1, and 1 + 2 is not
    // below the size 3, so it is refused without reading past the end.
    int hi = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
    int lo = i + 2 < path.size() ? HexValue(path[i + 2]) : -1;
    if (hi < 0 || lo < 0) return "bad percent escape in path";
    decoded.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  // Runs after decoding, so "%5c" and "%3a" are caught like a plain backslash or colon.
  for (unsigned char c : decoded) {
    if (c < 0x20 || c == 0x7f) return "path contains control characters";
    if (c == '\\') return "path contains a backslash";
    if (c == ':') return "path contains a colon";
  }
  if (decoded.front() == '/') return "absolute path";
  size_t start = 0;
  // The bound includes size() on purpose: for "a/" the second round starts at 2, finds an empty
  // segment and refuses the trailing slash. With "<" the loop would end before seeing it.
  while (start <= decoded.size()) {
    size_t slash = decoded.find('/', start);
    std::string_view segment = std::string_view(decoded).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment.empty()) return "path has an empty segment";
    if (segment == "." || segment == "..") return "path leaves its folder (\".\" or \"..\")";
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return {};
}

}  // namespace platform::detail
