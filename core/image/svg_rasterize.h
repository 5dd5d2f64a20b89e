// SVG support: the sniff that tells SVG text from raster bytes, and rasterizing at a
// requested box size into straight-alpha RGBA. No fonts and no outside files are used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/rgba_bitmap.h"

namespace vantrel {

// True when the first 96 bytes are UTF-8 text that, after a byte-order mark and
// leading white space, starts with "<svg" or "<?xml" (exact case). A multi-byte
// character cut by the 96-byte window does not count against the bytes.
bool looks_like_svg(std::span<const std::uint8_t> bytes);

// The smallest side of the box an SVG is fitted into.
inline constexpr std::uint32_t kMinSvgBoxSide = 16;

// Parses the bytes as SVG (no base file: only data: URLs load, never outside files)
// and draws it, text left out, fitted into max(target, 16) on each axis with its
// aspect ratio kept. Nothing on a parse error or when the pixmap cannot be made.
std::optional<RgbaBitmap> rasterize_svg(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                        std::uint32_t target_height);

// One premultiplied pixel to straight alpha: alpha 0 gives (0, 0, 0, 0), 255 is
// copied, otherwise each channel is floor(min(c / (alpha / 255), 255)), computed exactly.
struct StraightPixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const StraightPixel&) const = default;
};
constexpr StraightPixel straight_from_premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                                    std::uint32_t a) {
  if (a == 0) return {};
  auto un = [a](std::uint32_t c) {
    const std::uint32_t v = a == 255 ? c : c * 255 / a;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
  };
  return {un(r), un(g), un(b), static_cast<std::uint8_t>(a)};
}

// The pixel size rasterize_svg gives a document of size (w, h) for the target box.
struct SvgPixelSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  double scale = 1.0;
};
SvgPixelSize svg_pixel_size(double doc_width, double doc_height, std::uint32_t target_width,
                            std::uint32_t target_height);

}  // namespace vantrel
