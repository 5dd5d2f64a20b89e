/*
 * Checks UTF-8 validation, decoding and trimming on hand-written byte strings, both well formed
 * and broken.
 */
#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(Utf8, Validity) {
  struct Case { std::string text; bool valid; } cases[] = {
      {"", true},
      {"plain", true},
      {"\xE6\xBC\xAB\xE7\x94\xBB", true},        // 漫画
      {"\xF0\x9F\x92\xA5", true},                // U+1F4A5
      {"\xC0\xAF", false},                       // overlong '/'
      {"\xED\xA0\x80", false},                   // surrogate
      {"\xF4\x90\x80\x80", false},               // past U+10FFFF
      {"\xE6\xBC", false},                       // cut short
      {"\x80", false},                           // lone continuation
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8, DecodeGivesReplacementForBadBytesOneAtATime) {
  std::size_t len = 0;
  EXPECT_EQ(utf8_decode("\xE6\xBC\xAB", 0, len), U'\u6F2B');
  EXPECT_EQ(len, 3u);
  // The two bytes begin a three-byte character, yet the length is 1, so a caller steps past one
  // bad byte and tries again at the next.
  EXPECT_EQ(utf8_decode("\xE6\xBC", 0, len), U'\uFFFD');
  EXPECT_EQ(len, 1u);
}

TEST(Utf8, TrimRemovesUnicodeSpaceOnly) {
  // An ideographic space leads and a tab and a no-break space trail; the space between a and b
  // stays.
  EXPECT_EQ(trim_unicode_space("\xE3\x80\x80 a b\t\xC2\xA0"), "a b");
  EXPECT_EQ(trim_unicode_space("\xE6\xBC\xAB"), "\xE6\xBC\xAB");
  EXPECT_EQ(trim_unicode_space("   "), "");
}

}  // namespace
}  // namespace vantrel
