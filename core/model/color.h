// Colour text of the document ("#RRGGBB" or "#RRGGBBAA") read into straight-alpha channels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

struct Rgba8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Rgba8&) const = default;
  // Red in the lowest byte, alpha in the highest.
  std::uint32_t packed() const {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
  }
};

// Never fails: a bad length gives opaque white, a bad pair gives 255 for its channel alone.
Rgba8 parse_hex_color(std::string_view text);

// Luma on 0..255 channels, in 32-bit floats as the rules compute it.
inline float color_luma(Rgba8 c) {
  return 0.299f * static_cast<float>(c.r) + 0.587f * static_cast<float>(c.g) + 0.114f * static_cast<float>(c.b);
}
// Light when the luma is above 155 (exactly 155 counts as dark).
inline bool color_is_light(Rgba8 c) { return color_luma(c) > 155.0f; }

// The reader's values for a missing fill/background and stroke/text colour.
std::string default_fill_hex();
std::string default_stroke_hex();

}  // namespace vantrel
