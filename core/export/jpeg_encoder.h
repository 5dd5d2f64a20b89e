// Baseline JPEG encoding into memory, of RGB rows (3 bytes a pixel, top row first) or straight from
// a premultiplied raster.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/pixel_conversion.h"
#include "util/result.h"

namespace vantrel {

// JPEG qualities of the page exports.
inline constexpr int kJpegPageQuality = 92;
inline constexpr int kCbzPageQuality = 90;

// Encodes width x height RGB pixels; `rgb` must hold width * height * 3 bytes. The error is the
// encoder's own description.
Result<std::vector<std::uint8_t>> encode_jpeg_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                  std::uint32_t height, int quality);

// A raster whose every pixel has alpha 255 (the usual page on its paper): its RGB is its colour
// channels, so its JPEG is encoded from the raster in place, byte for byte the JPEG of
// premultiplied_to_rgb(pixels), without that copy. Other rasters need the copy and encode_jpeg_rgb.
bool raster_is_opaque(const PremultipliedPixels& pixels);
Result<std::vector<std::uint8_t>> encode_jpeg_opaque(const PremultipliedPixels& pixels, int quality);

}  // namespace vantrel
