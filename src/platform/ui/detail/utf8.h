// UTF-8 decoding and encoding for text layout and text entry. Invalid bytes decode as
// U+FFFD, one per byte, so broken input never stops a layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::detail {

// Converts between UTF-8 bytes and code points. DecodeUtf8 takes the sequence length from the lead
// byte and shifts in six bits per continuation byte; EncodeUtf8 goes the other way through
// AppendUtf8. A rejected sequence advances by one byte only, so the bytes after it are tried again
// as leads.
inline std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The last byte needed is at i + extra, so E3 81 at the end of the input fails here and gives
    // two U+FFFD.
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {  // stray or truncated sequence
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Surrogates and values past the Unicode limit fit the bit pattern but are no characters: ED
    // A0 80 gives three U+FFFD.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For example U+3042 becomes E3 81 82.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

inline std::string EncodeUtf8(const std::vector<char32_t>& cps) {
  std::string out;
  for (char32_t c : cps) AppendUtf8(out, c);
  return out;
}

}  // namespace platform::ui::detail
