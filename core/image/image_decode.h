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

// How many decodes (raster or SVG, whatever their outcome) this process has begun, on every
// thread: tests and benchmarks count the work done with it.
std::uint64_t image_decode_count();

}  // namespace vantrel
