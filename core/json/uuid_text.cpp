/*
 * Parses a UUID from four spellings: 32 plain hex digits, the 36-character hyphenated form, that
 * form in braces, or that form after a urn:uuid: prefix in any letter case. The wrapper is removed
 * first, with its length kept so that messages give positions in the original text. One loop then
 * fills the bytes from whichever body remains.
 */
#include "json/uuid_text.h"

#include <string>

namespace vantrel {
namespace {

constexpr std::size_t kSimpleLength = 32;
constexpr std::size_t kHyphenatedLength = 36;
constexpr std::size_t kBracedLength = 38;
constexpr std::string_view kUrnPrefix = "urn:uuid:";

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool has_urn_prefix(std::string_view text) {
  if (text.size() < kUrnPrefix.size()) return false;
  for (std::size_t i = 0; i < kUrnPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kUrnPrefix[i]) return false;
  }
  return true;
}

Error invalid_character(char c, std::size_t index) {
  // The reported position counts from 1.
  return make_error("invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], found `" +
                    std::string(1, c) + "` at " + std::to_string(index + 1));
}

}  // namespace

Result<Uuid> parse_uuid_text(std::string_view text) {
  std::string_view body = text;
  std::size_t offset = 0;  // index of body[0] within text, for messages
  if (has_urn_prefix(text)) {
    body = text.substr(kUrnPrefix.size());
    offset = kUrnPrefix.size();
    if (body.size() != kHyphenatedLength)
      return make_error("invalid length: expected 36 characters after `urn:uuid:`, found " +
                        std::to_string(body.size()));
  } else if (text.size() == kBracedLength && text.front() == '{') {
    // The closing brace is checked before the digits, so its fault is reported ahead of any inside
    // the body.
    if (text.back() != '}') return invalid_character(text.back(), text.size() - 1);
    body = text.substr(1, kHyphenatedLength);
    offset = 1;
  } else if (text.size() != kSimpleLength && text.size() != kHyphenatedLength) {
    return make_error("invalid length: expected length 32, 36, 38 or 45, found " + std::to_string(text.size()));
  }
  const bool hyphenated = body.size() == kHyphenatedLength;
  Uuid id;
  std::size_t nibble = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    // Hyphens are required at exactly these four places, which leaves 32 digits for the 16 bytes.
    // In the plain form a hyphen fails as a non-hex character.
    if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
      if (c != '-') return invalid_character(c, offset + i);
      continue;
    }
    int h = hex_digit(c);
    if (h < 0) return invalid_character(c, offset + i);
    auto& byte = id.bytes[nibble / 2];
    // The first digit of a pair sets the high half and clears the low one, and the second is
    // merged in: "a3" gives 0xa0, then 0xa3.
    byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? h << 4 : (byte | h));
    ++nibble;
  }
  return id;
}

}  // namespace vantrel
