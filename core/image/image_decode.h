// One entry point from image file bytes to a straight-alpha RGBA bitmap: SVG text is
// rasterized at a requested size, PNG, JPEG, WebP and BMP are decoded at their own size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/rgba_bitmap.h"

namespace vantrel {

// SVG (by looks_like_svg) is rasterized into the target box and never handed to the
// raster decoders; anything else is decoded by its content at full size. Nothing for
// unknown formats, corrupt or truncated files, and images over the 512 MiB limit.
std::optional<RgbaBitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                             std::uint32_t target_height);

// How many decodes (raster or SVG, whatever their outcome) this process has begun, on every
// thread: tests and benchmarks count the work done with it.
std::uint64_t image_decode_count();

}  // namespace vantrel
