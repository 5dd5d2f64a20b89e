/*
 * Decodes, writes and checks UTF-8 and trims space from both ends of a text. The decoder and the
 * validator apply the same rules but differ on bad input: the decoder gives U+FFFD for one byte
 * and lets the caller go on, the validator rejects the whole text. Trimming runs on the decoder
 * from either end.
 */
#include "util/utf8.h"

#include <string>

namespace vantrel {

char32_t utf8_decode(std::string_view s, std::size_t pos, std::size_t& len) {
  // `pos` must be below `s.size()`; it is not checked.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  // Set before any failing return, so a loop that adds `len` moves on even over malformed bytes.
  len = 1;
  if (b0 < 0x80) return b0;
  int need = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // `min` is the smallest code point that needs this many bytes; C0 80 decodes to 0, below 0x80,
  // and is refused as overlong.
  if ((b0 & 0xE0) == 0xC0) { need = 1; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { need = 2; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { need = 3; cp = b0 & 0x07; min = 0x10000; }
  else return 0xFFFD;
  if (pos + static_cast<std::size_t>(need) >= s.size()) return 0xFFFD;
  for (int i = 1; i <= need; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    // E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  len = static_cast<std::size_t>(need) + 1;
  return cp;
}

// `cp` is not checked: surrogates and values above 0x10FFFF are for the caller to keep out.
void utf8_append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 0x2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n;
  }
  return true;
}


// The result is a view into the caller's text, empty when all of it is space.
std::string_view trim_unicode_space(std::string_view text) {
  // Leading.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t len = 0;
    char32_t c = utf8_decode(text, start, len);
    if (!is_unicode_space(c)) break;
    start += len;
  }
  text.remove_prefix(start);
  // Trailing: step back to the start of the last code point.
  while (!text.empty()) {
    // Goes back over three continuation bytes at most: for "a" then E3 80 80, `p` goes 3, 2, 1.
    std::size_t p = text.size() - 1;
    while (p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80 && text.size() - p < 4) --p;
    std::size_t len = 0;
    char32_t c = utf8_decode(text, p, len);
    // A decode that stops short of the end means malformed trailing bytes, which are kept.
    if (p + len != text.size() || !is_unicode_space(c)) break;
    text.remove_suffix(len);
  }
  return text;
}

}  // namespace vantrel
