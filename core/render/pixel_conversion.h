// Conversions of premultiplied pixels in the rasterizer's native layout (one 32-bit word per pixel,
// alpha in the top byte, then red, green, blue) into straight RGBA or RGB bytes, with the three rules
// the outputs need: truncation for the interface and RGB exports, rounding for PNG files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

// Read-only view of a premultiplied raster; `stride` is the byte distance between rows.
struct PremultipliedPixels {
  const std::uint8_t* data = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t stride = 0;
};

// One row each. Alpha 0 gives (0, 0, 0, 0) in RGBA and white in RGB; alpha 255 copies the channels;
// otherwise each colour channel is c / (a / 255) in 32-bit floats, clamped to 0..255 and truncated.
// RGB drops the alpha without blending onto white.
void premultiplied_row_to_rgba(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out);
void premultiplied_row_to_rgb(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out);
// The PNG rule: as RGBA, but the quotient is rounded to nearest (halves away from zero), computed
// exactly: (64, 0, 0, 128) gives 128 here and 127 in the truncating conversions.
void premultiplied_row_to_rgba_rounded(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out);

// Whole rasters, rows top to bottom, no padding. Throw std::bad_alloc when the buffer cannot be had.
std::vector<std::uint8_t> premultiplied_to_rgba(const PremultipliedPixels& pixels);
std::vector<std::uint8_t> premultiplied_to_rgb(const PremultipliedPixels& pixels);

}  // namespace vantrel
