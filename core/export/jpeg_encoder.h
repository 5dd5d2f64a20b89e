// Baseline JPEG encoding of RGB rows (3 bytes a pixel, top row first) into memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "util/result.h"

namespace vantrel {

// JPEG qualities of the page exports.
inline constexpr int kJpegPageQuality = 92;
inline constexpr int kCbzPageQuality = 90;

// Encodes width x height RGB pixels; `rgb` must hold width * height * 3 bytes. The error is the
// encoder's own description.
Result<std::vector<std::uint8_t>> encode_jpeg_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                  std::uint32_t height, int quality);

}  // namespace vantrel
