// Compositing one glyph's coverage grid into a premultiplied pixmap, optionally
// rotated about a pivot.
#pragma once

#include <cstdint>
#include <span>

#include "model/color.h"

namespace vantrel {

// Pixels are premultiplied ARGB32 in the 2D rasterizer's image format: one
// native-endian 32-bit word per pixel, 0xAARRGGBB, rows top to bottom without padding.
inline constexpr std::uint32_t pack_argb32(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
inline constexpr std::uint32_t argb32_alpha(std::uint32_t p) { return p >> 24; }
inline constexpr std::uint32_t argb32_red(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline constexpr std::uint32_t argb32_green(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline constexpr std::uint32_t argb32_blue(std::uint32_t p) { return p & 0xFF; }

// Where and how one glyph's grid lands on the target.
struct GlyphPlacement {
  float left = 0.0f;  // pixel of the grid's first column
  float top = 0.0f;   // pixel of the grid's first row
  bool rotate = false;
  float pivot_x = 0.0f;
  float pivot_y = 0.0f;
  float cos = 1.0f;  // of the rotation angle (a positive angle turns clockwise, y down)
  float sin = 0.0f;
  std::uint32_t target_width = 0;
  std::uint32_t target_height = 0;
  Rgba8 color;  // straight alpha
};

// Coverage at or below this leaves a pixel untouched.
inline constexpr float kMinGlyphCoverage = 0.01f;

// Blends each grid cell (row-major, `grid_width` cells a row, coverage not clamped)
// source-over onto its pixel: cells are placed at their integer corner, rotated
// forward one by one when asked (so a rotated glyph may leave gaps), rounded half
// away from zero, and dropped when they fall outside the target. A blended pixel
// that would not be valid premultiplied colour is not stored.
void composite_glyph_coverage(std::span<const float> coverage, std::uint32_t grid_width,
                              const GlyphPlacement& placement, std::span<std::uint32_t> target);

}  // namespace vantrel
