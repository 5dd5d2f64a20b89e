// The four raster decoders behind decode_image_bytes: PNG, JPEG, WebP and BMP, each
// recognised by its signature bytes. Every decoder reads the header first, refuses
// sizes over the image limit before allocating, and gives nothing on any error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/premultiplied_photo.h"
#include "image/rgba_bitmap.h"

namespace vantrel {

enum class RasterFormat : std::uint8_t { Unknown, Png, Jpeg, WebP, Bmp };

// The format named by the leading signature bytes (never by a file name).
RasterFormat sniff_raster_format(std::span<const std::uint8_t> bytes);

std::optional<RgbaBitmap> decode_png(std::span<const std::uint8_t> bytes);
std::optional<RgbaBitmap> decode_jpeg(std::span<const std::uint8_t> bytes);
// A JPEG decoded at the smallest of libjpeg's reductions (1/8, 1/4, 1/2, none) that still covers
// the image fitted within fit_side x fit_side, so that area averaging to that fit only reduces;
// at full size when it already fits. The image limits apply to its full size.
std::optional<RgbaBitmap> decode_jpeg_reduced(std::span<const std::uint8_t> bytes, std::uint32_t fit_side);
// The denominator decode_jpeg_reduced uses for an image of that size (1: full size).
unsigned jpeg_reduction_for(std::uint32_t width, std::uint32_t height, std::uint32_t fit_side);
std::optional<RgbaBitmap> decode_webp(std::span<const std::uint8_t> bytes);
std::optional<RgbaBitmap> decode_bmp(std::span<const std::uint8_t> bytes);

// Sniffs and dispatches; nothing for other formats (GIF, TIFF, ...) and for any decoder error.
std::optional<RgbaBitmap> decode_raster_image(std::span<const std::uint8_t> bytes);

// A raster image's pixel size.
struct RasterSize {
  std::uint32_t width = 0, height = 0;
};

// Exactly premultiply(decode_raster_image(bytes)), made without a second copy of the pixels: an
// opaque photo (a JPEG, a lossy WebP without alpha) is decoded straight into the premultiplied words,
// which equal its pixels; any other is premultiplied over its own decoded buffer.
std::optional<PremultipliedPhoto> decode_raster_premultiplied(std::span<const std::uint8_t> bytes);
std::optional<PremultipliedPhoto> decode_jpeg_premultiplied(std::span<const std::uint8_t> bytes);
std::optional<PremultipliedPhoto> decode_webp_premultiplied(std::span<const std::uint8_t> bytes);

}  // namespace vantrel
