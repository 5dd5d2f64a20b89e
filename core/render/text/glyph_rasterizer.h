// Accumulation rasterizer for glyph coverage: outline edges add signed areas to
// cells; the absolute running sum of the cells is each pixel's coverage.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/text/font_face.h"

namespace vantrel {

class GlyphRasterizer {
 public:
  // Starts a fresh grid of width x height cells (the buffer is reused between glyphs).
  void reset(std::uint32_t width, std::uint32_t height);

  // Edges in grid coordinates (pixels from the grid's top-left, y down). Points are
  // kept inside the grid, so a stray point cannot write outside it.
  void line(OutlinePoint p0, OutlinePoint p1);
  void quad(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2);
  void cubic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, OutlinePoint p3);

  // Turns the cells into coverage, row-major: |running sum|, not clamped to 1.
  // Call once after the edges; the span lives until the next reset.
  std::span<const float> coverage();

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::vector<float> cells_;  // width * height plus slack for the cell right of the last column
};

}  // namespace vantrel
