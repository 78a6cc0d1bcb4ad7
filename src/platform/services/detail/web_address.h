// Checks on addresses and content paths shared by the HTTP client, the embedded
// provider, the browser and the content server. Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// True when text starts with "<scheme>:" (RFC 3986 scheme characters), e.g. "https:",
// "file:", "c:". Such text is an absolute address, never a content path.
bool HasScheme(std::string_view text);

// Empty when url is an http or https address with a host and no spaces or control
// characters; otherwise a short reason ("only http and https addresses are accepted").
std::string CheckWebAddress(std::string_view url);

// Empty when path may be looked up under a content root: relative, no empty, "." or
// ".." segment (also when percent-encoded), no backslash, colon or control character.
// A query ("?...") is not part of the check. Otherwise the reason.
std::string CheckContentPath(std::string_view path);

// The path without its query or fragment.
std::string_view StripQuery(std::string_view path);

}  // namespace platform::detail
