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
std::optional<RgbaBitmap> decode_webp(std::span<const std::uint8_t> bytes);
std::optional<RgbaBitmap> decode_bmp(std::span<const std::uint8_t> bytes);

// Sniffs and dispatches; nothing for other formats (GIF, TIFF, ...) and for any decoder error.
std::optional<RgbaBitmap> decode_raster_image(std::span<const std::uint8_t> bytes);

// The pixel size the image's header declares, read without decoding (for planning memory; the
// decoders still check everything). None when the format is unknown or the header is cut short.
struct RasterSize {
  std::uint32_t width = 0, height = 0;
};
std::optional<RasterSize> raster_size_from_header(std::span<const std::uint8_t> bytes);

// Exactly premultiply(decode_raster_image(bytes)), made without a second copy of the pixels: an
// opaque photo (a JPEG, a lossy WebP without alpha) is decoded straight into the premultiplied words,
// which equal its pixels; any other is premultiplied over its own decoded buffer.
std::optional<PremultipliedPhoto> decode_raster_premultiplied(std::span<const std::uint8_t> bytes);
std::optional<PremultipliedPhoto> decode_jpeg_premultiplied(std::span<const std::uint8_t> bytes);
std::optional<PremultipliedPhoto> decode_webp_premultiplied(std::span<const std::uint8_t> bytes);

}  // namespace vantrel
