// Fitting a bitmap within a square by area averaging, the reduction the interface's photo
// copies are made with.
#pragma once

#include <cstdint>

#include "image/rgba_bitmap.h"

namespace vantrel {

// Fits the bitmap within max_side x max_side keeping its aspect: with k = min(max_side / width,
// max_side / height), round(width x k) x round(height x k), each at least 1, by area averaging
// (each source pixel counts towards exactly one target pixel). Smaller bitmaps stay as they are.
// Throws std::bad_alloc when the result cannot be had.
RgbaBitmap reduce_to_fit(const RgbaBitmap& image, std::uint32_t max_side);

}  // namespace vantrel
