// One entry point from image file bytes to a straight-alpha RGBA bitmap: SVG text is
// rasterized at a requested size, PNG, JPEG, WebP and BMP are decoded at their own size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/premultiplied_photo.h"
#include "image/rgba_bitmap.h"

namespace vantrel {

// SVG (by looks_like_svg) is rasterized into the target box and never handed to the
// raster decoders; anything else is decoded by its content at full size. Nothing for
// unknown formats, corrupt or truncated files, and images over the 512 MiB limit.
std::optional<RgbaBitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                             std::uint32_t target_height);

// Exactly premultiply(decode_image_bytes(...)), without a second copy of the pixels: opaque photos
// are decoded straight into the premultiplied words, others premultiplied over their own buffer.
std::optional<PremultipliedPhoto> decode_image_premultiplied(std::span<const std::uint8_t> bytes,
                                                             std::uint32_t target_width, std::uint32_t target_height);

// The pixel size decode_image_bytes will give at most, from the header alone (an SVG: the target
// box it is fitted into); none when the header does not tell. For planning memory only.
struct DecodedSize {
  std::uint32_t width = 0, height = 0;
};
std::optional<DecodedSize> decoded_size_from_header(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                                    std::uint32_t target_height);

// The image fitted within fit_side x fit_side by reduce_to_fit, for drawings that show it small:
// a JPEG is decoded at a libjpeg reduction that still covers that fit, so a camera photo is never
// decoded at its full size for it; other raster formats decode at their own size first. SVG is
// rasterized into the target box, then fitted. Nothing when decode_image_bytes would give nothing.
std::optional<RgbaBitmap> decode_image_reduced(std::span<const std::uint8_t> bytes, std::uint32_t fit_side,
                                               std::uint32_t target_width, std::uint32_t target_height);

// How many images this process has decoded so far (every call that reached a decoder,
// whatever its outcome): tests and benchmarks count work with it rather than time it.
struct ImageDecodeCounts {
  std::uint64_t full = 0;     // decode_image_bytes and decode_image_premultiplied
  std::uint64_t reduced = 0;  // decode_image_reduced
  std::uint64_t total() const { return full + reduced; }
};
ImageDecodeCounts image_decode_counts();

}  // namespace vantrel
