#include <string_view>

#include "image/svg_rasterize.h"
#include "util/utf8.h"

namespace vantrel {
namespace {

constexpr std::size_t kSniffBytes = 96;

// Length of the complete UTF-8 sequence a lead byte announces (0 for a stray byte).
std::size_t utf8_sequence_length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

bool looks_like_svg(std::span<const std::uint8_t> bytes) {
  const std::size_t window = bytes.size() < kSniffBytes ? bytes.size() : kSniffBytes;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), window);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  // Validate, letting a character that the window cut in two pass when the file goes on.
  std::size_t valid_end = text.size();
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t need = utf8_sequence_length(static_cast<unsigned char>(text[pos]));
    if (need != 0 && pos + need > text.size() && bytes.size() > window) {
      valid_end = pos;
      break;
    }
    std::size_t len = 0;
    const char32_t cp = utf8_decode(text, pos, len);
    if (cp == 0xFFFD && !text.substr(pos).starts_with("\xEF\xBF\xBD")) return false;
    pos += len;
  }
  text = text.substr(0, valid_end);

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t len = 0;
    const char32_t cp = utf8_decode(text, pos, len);
    if (!is_unicode_space(cp)) break;
    pos += len;
  }
  const std::string_view rest = text.substr(pos);
  return rest.starts_with("<svg") || rest.starts_with("<?xml");
}

}  // namespace vantrel
