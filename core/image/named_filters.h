// The seventeen named photo looks (comic, noir, halftone, ...) mixed with the
// untouched photo by a strength, and the luma and Sobel samplers they share.
// Only red, green and blue change; alpha never does. Arithmetic is 32-bit float.
#pragma once

#include <cstdint>

#include "image/rgba_bitmap.h"
#include "model/enums.h"

namespace vantrel {

// The filter at strength clamped to 0..1. `none`, a strength of 0.001 or less
// (or NaN), an unknown code and an empty image give the image back unchanged.
RgbaBitmap apply_named_filter(RgbaBitmap image, ImageFilter filter, float strength);
void apply_named_filter_in_place(RgbaBitmap& image, ImageFilter filter, float strength);

// 0.299 r + 0.587 g + 0.114 b of the pixel at (x, y), coordinates clamped to the
// image so edges repeat. The image must not be empty.
float sample_luma(const RgbaBitmap& image, std::int64_t x, std::int64_t y);
// sqrt(gx^2 + gy^2) of the 3 x 3 Sobel kernels over sample_luma; 0 to about 1442.
float sobel_magnitude(const RgbaBitmap& image, std::int64_t x, std::int64_t y);

// Cell side of halftone and dotScreen: floor(max(max(w, h) / 140, 4)).
std::uint32_t halftone_cell_size(std::uint32_t width, std::uint32_t height);
// Block side of pixellate and crystallize: floor(max(max(w, h) / 64, 4)).
std::uint32_t pixellate_block_size(std::uint32_t width, std::uint32_t height);

}  // namespace vantrel
