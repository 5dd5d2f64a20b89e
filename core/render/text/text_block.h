// Text blocks: the plain wrapped text of balloons and captions, laid out in a box
// (line breaks, wrapping, shrink to fit, centring) and drawn glyph by glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/color.h"
#include "render/paint/pixmap.h"
#include "render/text/font_face.h"
#include "render/text/font_set.h"

namespace vantrel {

// The pixel store a text block draws on: premultiplied ARGB32 words (see
// glyph_coverage.h), width * height of them, rows top to bottom.
struct PixelTarget {
  std::span<std::uint32_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The box and look of one text block; lengths in pixels of the target.
struct TextBlockStyle {
  float size = 14.0f;         // pixels per ascent-to-descent height; the caller resolves defaults
  float line_height = 1.12f;  // baseline distance = size * line_height
  float box_x = 0.0f;
  float box_y = 0.0f;
  float box_width = 0.0f;
  float box_height = 0.0f;
  Rgba8 color{0, 0, 0, 255};  // straight alpha
  bool centred = false;
  float rotation_degrees = 0.0f;  // positive turns clockwise (y down)
  float pivot_x = 0.0f;
  float pivot_y = 0.0f;
};

// The text size of a balloon or caption in page points: the element's `fontSize`, or
// the kind's default when it is absent, not finite or not positive (so no size can
// keep the shrink loop from ending).
double text_block_font_size(const std::optional<double>& font_size, double kind_default);

// The lines a text block ends with and the size it shrank to.
struct TextBlockLayout {
  std::vector<std::u32string> lines;  // trailing white space removed
  float size = 0.0f;
};

// Lays the text out as `draw_text_block` does: lines split at line feeds (a CR just
// before one is dropped), wrapped at spaces or between characters, shrunk by 0.9
// (not below 6.5) until the lines fit the box height or the size is 7 or less.
// Empty when nothing would be drawn (size <= 1 or not finite, blank text).
TextBlockLayout layout_text_block(const FontSet& fonts, const FontFace& face, std::string_view text, float size,
                                  float line_height, float box_width, float box_height);

// Draws the text in one colour; never fails. Nothing is clipped to the box: lines
// below it are drawn, and only pixels outside the target are dropped. A size that is
// not finite draws nothing (the element renderer substitutes the kind's default first).
void draw_text_block(PixelTarget target, const FontSet& fonts, const FontFace& face, std::string_view text,
                     const TextBlockStyle& style);
// The same on a renderer pixmap (flushed before and marked dirty after).
void draw_text_block(Pixmap& target, const FontSet& fonts, const FontFace& face, std::string_view text,
                     const TextBlockStyle& style);

}  // namespace vantrel
