// UTF-8 decoding helpers: code points with their byte spans, and the Unicode
// White_Space set. Invalid bytes decode as U+FFFD one byte at a time.
#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

// Decodes the code point at text[pos]; sets `len` to the bytes used (at least 1).
char32_t utf8_decode(std::string_view text, std::size_t pos, std::size_t& len);

// Appends the UTF-8 form of a code point.
void utf8_append(std::string& out, char32_t cp);

// Unicode White_Space property.
constexpr bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace vantrel
