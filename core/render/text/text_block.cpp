/*
 * Lays out a block of text in a box and draws it glyph by glyph into 32-bit pixels. Text first
 * becomes characters paired with the glyph and face that serve them; lines are then wrapped at the
 * wanted size, and again at smaller sizes until they fit the box height or the size is small
 * enough. Measuring and drawing share these steps, so the same inputs give the same lines and
 * size. Lines hold pointers into the character vector, which must stay alive and unchanged while
 * they are in use. Rotation affects drawing only: wrapping and pen positions are worked out
 * upright.
 */
#include "render/text/text_block.h"

#include <cmath>

#include "render/text/glyph_advances.h"
#include "render/text/glyph_coverage.h"
#include "render/text/glyph_rasterizer.h"
#include "util/numeric.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

constexpr float kShrinkFactor = 0.9f;
// Takes effect only for sizes just above 7 up to about 7.22, where a tenth less would fall below
// it: 7.1 would give 6.39 and becomes 6.5.
constexpr float kShrinkFloor = 6.5f;
constexpr float kNoShrinkAtOrBelow = 7.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMinRotationDegrees = 0.01f;

// A glyph grid larger than this is not drawn: a limit we chose so that an absurd
// font size cannot demand gigabytes for one glyph (4 grid cells per target pixel,
// and never more than 64 M cells).
constexpr std::uint64_t kMaxGridCellsAbsolute = 1ull << 26;
std::uint64_t max_grid_cells(const PixelTarget& t) {
  // The leading 4ull makes the whole product 64-bit. A 1000 x 1000 target allows 4,000,000 +
  // 1,048,576 = 5,048,576 cells.
  const std::uint64_t scaled = 4ull * t.width * t.height + (1ull << 20);
  return scaled < kMaxGridCellsAbsolute ? scaled : kMaxGridCellsAbsolute;
}

// One character with the glyph that serves it; its advance depends on the size only.
struct Char {
  char32_t c = 0;
  ServedGlyph glyph;
  // A character without a valid face keeps 0 units and height 1, so it stays in its line with no
  // width and advance() never divides by zero on its account.
  float units = 0.0f;   // advance in font units of the serving face
  float height = 1.0f;  // ascent - descent of the serving face
  float advance(float size) const { return units * size / height; }
};

using Line = std::vector<const Char*>;

std::vector<Char> serve_chars(const FontSet& fonts, const FontFace& face, std::string_view text) {
  std::vector<Char> out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = 1;
    Char ch;
    ch.c = utf8_decode(text, pos, len);
    pos += len;
    ch.glyph = text_block_glyph(ch.c, face, fonts);
    if (ch.glyph.face && ch.glyph.face->valid()) {
      ch.units = static_cast<float>(ch.glyph.face->advance_units(ch.glyph.glyph));
      ch.height = static_cast<float>(ch.glyph.face->ascent() - ch.glyph.face->descent());
    }
    out.push_back(ch);
  }
  return out;
}

// Input lines: split at LF, a CR right before it dropped, no empty line after a final LF.
std::vector<std::span<const Char>> split_lines(const std::vector<Char>& chars) {
  // "a", CR, LF, LF, "b", LF gives three lines: "a", an empty one and "b". A CR elsewhere stays in
  // its line as a character.
  std::vector<std::span<const Char>> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].c != U'\n') continue;
    std::size_t end = i;
    if (end > start && chars[end - 1].c == U'\r') --end;
    lines.emplace_back(chars.data() + start, end - start);
    start = i + 1;
  }
  if (start < chars.size()) lines.emplace_back(chars.data() + start, chars.size() - start);
  return lines;
}

void trim_trailing_space(Line& line) {
  while (!line.empty() && is_unicode_space(line.back()->c)) line.pop_back();
}

float line_width(const Line& line, float size) {
  float w = 0.0f;
  for (const Char* ch : line) w += ch->advance(size);
  return w;
}

// Greedy wrapping: a piece, its closing space included in the width, moves whole to a new line
// when it would pass box_width. With a box of 100 and 60 used, a piece of 45 starts the next line.
std::vector<Line> wrap(const std::vector<std::span<const Char>>& input, float size, float box_width) {
  std::vector<Line> finished;
  Line current;
  float width = 0.0f;
  auto close = [&] {
    trim_trailing_space(current);
    finished.push_back(std::move(current));
    // A moved-from vector has no specified contents, so it is cleared before reuse.
    current.clear();
    width = 0.0f;
  };
  for (const std::span<const Char> line : input) {
    current.clear();
    width = 0.0f;
    std::size_t piece_start = 0;
    while (piece_start < line.size()) {
      // A piece ends just after a space, or at the end of the line.
      std::size_t piece_end = piece_start;
      while (piece_end < line.size() && line[piece_end].c != U' ') ++piece_end;
      if (piece_end < line.size()) ++piece_end;
      float piece_width = 0.0f;
      for (std::size_t i = piece_start; i < piece_end; ++i) piece_width += line[i].advance(size);
      if (!current.empty() && width + piece_width > box_width) close();
      for (std::size_t i = piece_start; i < piece_end; ++i) {
        const float a = line[i].advance(size);
        // Breaks a piece wider than the box between characters: with a box of 50 and advances of
        // 20, two fit (40) and the third starts a new line. The check for an empty line lets a
        // character wider than the box stand alone instead of closing empty lines before it.
        if (!current.empty() && width + a > box_width) {
          close();
          current.push_back(&line[i]);
          width = a;
        } else {
          current.push_back(&line[i]);
          width += a;
        }
      }
      piece_start = piece_end;
    }
    // Runs for an empty input line too, so blank lines survive and count towards the height.
    close();
  }
  return finished;
}

bool is_blank(const std::vector<Char>& chars) {
  for (const Char& ch : chars)
    if (!is_unicode_space(ch.c)) return false;
  return true;
}

// Layout over served characters: the final lines and size; empty lines list when nothing draws.
std::vector<Line> layout(const std::vector<Char>& chars, float& size, float line_height, float box_width,
                         float box_height) {
  // These exits leave size as it came in, so callers must go by the empty list. Empty text counts
  // as blank.
  if (!std::isfinite(size) || size <= 1.0f || is_blank(chars)) return {};
  const auto input = split_lines(chars);
  while (true) {
    // Advances scale with size, so every smaller size needs a new wrap; the input lines do not
    // depend on it and are split once.
    std::vector<Line> lines = wrap(input, size, box_width);
    const float step = size * line_height;
    // The second test ends the loop even when the text is still too tall, and such text runs past
    // the box. Starting at 10, the sizes tried are at most 10, 9, 8.1, 7.29 and 6.561.
    if (static_cast<float>(lines.size()) * step <= box_height || size <= kNoShrinkAtOrBelow) return lines;
    size = nmaxf(size * kShrinkFactor, kShrinkFloor);
  }
}

// State shared by all glyphs of one block; keeping the rasterizer here lets its buffer serve one
// glyph after another.
struct GlyphDraw {
  PixelTarget target;
  Rgba8 color;
  bool rotate = false;
  float pivot_x = 0.0f, pivot_y = 0.0f, cos = 1.0f, sin = 0.0f;
  std::uint64_t max_cells = 0;
  GlyphRasterizer raster;
};

// True when no cell of the grid box can land on the target.
bool grid_misses_target(const GlyphDraw& d, float left, float top, float right, float bottom) {
  const float w = static_cast<float>(d.target.width);
  const float h = static_cast<float>(d.target.height);
  // The far edges step back by one to name the last cell rather than the edge after it: a box with
  // right = 1 still reaches column 0, while right = 0 gives -1 and misses.
  float x0 = left, y0 = top, x1 = right - 1.0f, y1 = bottom - 1.0f;
  if (d.rotate) {
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    float min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      const float dx = xs[i] - d.pivot_x, dy = ys[i] - d.pivot_y;
      const float x = dx * d.cos - dy * d.sin + d.pivot_x;
      const float y = dx * d.sin + dy * d.cos + d.pivot_y;
      min_x = std::fmin(min_x, x), max_x = std::fmax(max_x, x);
      min_y = std::fmin(min_y, y), max_y = std::fmax(max_y, y);
    }
    // One pixel of slack for the rounding of each cell.
    x0 = min_x - 1.0f, y0 = min_y - 1.0f, x1 = max_x + 1.0f, y1 = max_y + 1.0f;
  }
  return x1 < -0.5f || y1 < -0.5f || x0 >= w || y0 >= h;
}

void draw_glyph(GlyphDraw& d, const Char& ch, float size, float pen_x, float baseline) {
  const FontFace* face = ch.glyph.face;
  if (!face || !face->valid()) return;
  const std::optional<GlyphOutline> outline = face->outline(ch.glyph.glyph);
  if (!outline) return;
  const float s = size / ch.height;
  // Rounding outwards gives a whole-pixel grid that holds the full outline. If the scaled outline
  // runs from 10.8 to 16.5, the grid spans 10 to 17, 7 cells wide, and the outline starts 0.8 into
  // the first cell.
  const float left = std::floor(pen_x + s * outline->x_min);
  const float right = std::ceil(pen_x + s * outline->x_max);
  const float top = std::floor(baseline - s * outline->y_max);
  const float bottom = std::ceil(baseline - s * outline->y_min);
  const float gw = right - left;
  const float gh = bottom - top;
  // The negated comparisons also reject NaN, which would pass a plain "less than 1" test.
  if (!(gw >= 1.0f) || !(gh >= 1.0f) || !std::isfinite(gw) || !std::isfinite(gh)) return;
  // Must come before the casts and reset(): with both sides at least 1, the limit on the product
  // also keeps each side within 32 bits, and no oversized buffer is requested.
  if (static_cast<double>(gw) * static_cast<double>(gh) > static_cast<double>(d.max_cells)) return;
  if (grid_misses_target(d, left, top, right, bottom)) return;

  const auto grid_w = static_cast<std::uint32_t>(gw);
  const auto grid_h = static_cast<std::uint32_t>(gh);
  d.raster.reset(grid_w, grid_h);
  // Outline point in font units to grid cells, y flipped, at the exact sub-pixel pen.
  auto map = [&](OutlinePoint p) { return OutlinePoint{pen_x + s * p.x - left, baseline - s * p.y - top}; };
  for (const OutlineCurve& c : outline->curves) {
    switch (c.verb) {
      case OutlineVerb::Line: d.raster.line(map(c.p[0]), map(c.p[1])); break;
      case OutlineVerb::Quad: d.raster.quad(map(c.p[0]), map(c.p[1]), map(c.p[2])); break;
      case OutlineVerb::Cubic: d.raster.cubic(map(c.p[0]), map(c.p[1]), map(c.p[2]), map(c.p[3])); break;
    }
  }
  GlyphPlacement pl;
  // The grid was filled upright; its corner and the rotation travel together in the placement, to
  // be applied when the coverage is composited.
  pl.left = left;
  pl.top = top;
  pl.rotate = d.rotate;
  pl.pivot_x = d.pivot_x;
  pl.pivot_y = d.pivot_y;
  pl.cos = d.cos;
  pl.sin = d.sin;
  pl.target_width = d.target.width;
  pl.target_height = d.target.height;
  pl.color = d.color;
  composite_glyph_coverage(d.raster.coverage(), grid_w, pl, d.target.pixels);
}

}  // namespace

double text_block_font_size(const std::optional<double>& font_size, double kind_default) {
  // Zero, negative, infinite and NaN sizes all give the default. Positive sizes pass unlimited, so
  // 0.5 comes back as 0.5, a size for which layout() returns no lines.
  if (!font_size || !std::isfinite(*font_size) || !(*font_size > 0.0)) return kind_default;
  return *font_size;
}

TextBlockLayout layout_text_block(const FontSet& fonts, const FontFace& face, std::string_view text, float size,
                                  float line_height, float box_width, float box_height) {
  const std::vector<Char> chars = serve_chars(fonts, face, text);
  TextBlockLayout out;
  out.size = size;
  // layout() lowers out.size in place as it shrinks, so the reported size belongs to these lines.
  for (const Line& line : layout(chars, out.size, line_height, box_width, box_height)) {
    std::u32string& s = out.lines.emplace_back();
    for (const Char* ch : line) s.push_back(ch->c);
  }
  // Size 0 tells the caller that nothing would be drawn.
  if (out.lines.empty()) out.size = 0.0f;
  return out;
}

void draw_text_block(PixelTarget target, const FontSet& fonts, const FontFace& face, std::string_view text,
                     const TextBlockStyle& style) {
  if (target.width == 0 || target.height == 0 ||
      target.pixels.size() < static_cast<std::size_t>(target.width) * target.height)
    return;
  if (!face.valid()) return;
  const std::vector<Char> chars = serve_chars(fonts, face, text);
  float size = style.size;
  const std::vector<Line> lines = layout(chars, size, style.line_height, style.box_width, style.box_height);
  if (lines.empty()) return;

  const float step = size * style.line_height;
  const auto n = static_cast<float>(lines.size());
  float y = style.box_y;
  // Text taller than the box starts at its top instead of above it: three lines of step 20 in a
  // height of 40 give -10, raised to 0.
  if (style.centred) y += nmaxf((style.box_height - n * step) / 2.0f, 0.0f);
  // The block's own face sets the baseline for every line, so glyphs from fallback faces sit on
  // the same one. With ascent 800, descent -200 and size 20, it lies 16 below y.
  const float first_baseline =
      y + size * static_cast<float>(face.ascent()) / static_cast<float>(face.ascent() - face.descent());

  GlyphDraw d;
  d.target = target;
  d.color = style.color;
  const float radians = style.rotation_degrees * kDegreesToRadians;
  d.sin = std::sin(radians);
  d.cos = std::cos(radians);
  d.rotate = std::fabs(style.rotation_degrees) > kMinRotationDegrees;
  d.pivot_x = style.pivot_x;
  d.pivot_y = style.pivot_y;
  d.max_cells = max_grid_cells(target);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const float w = line_width(line, size);
    float x = style.box_x;
    if (style.centred) x += nmaxf((style.box_width - w) / 2.0f, 0.0f);
    const float baseline = first_baseline + static_cast<float>(i) * step;
    for (const Char* ch : line) {
      draw_glyph(d, *ch, size, x, baseline);
      // The pen moves even when draw_glyph() drew nothing, which keeps the gaps for spaces and
      // skipped glyphs.
      x += ch->advance(size);
    }
  }
}

void draw_text_block(Pixmap& target, const FontSet& fonts, const FontFace& face, std::string_view text,
                     const TextBlockStyle& style) {
  const auto width = static_cast<std::uint32_t>(target.width());
  const auto height = static_cast<std::uint32_t>(target.height());
  // The ARGB32 rows of a cairo image surface are exactly 4 bytes a pixel.
  if (target.stride() != target.width() * 4 || !target.data()) return;
  // cairo requires a flush before its pixels are touched directly and mark_dirty() afterwards, so
  // that it does not work from stale contents.
  target.flush();
  std::span<std::uint32_t> pixels(reinterpret_cast<std::uint32_t*>(target.data()),
                                  static_cast<std::size_t>(width) * height);
  draw_text_block(PixelTarget{pixels, width, height}, fonts, face, text, style);
  target.mark_dirty();
}

}  // namespace vantrel
