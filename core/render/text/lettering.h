// Decorative lettering: a lettering element's text as one vector shape (lines bent
// along a parabola, glyphs tilted and sheared), fitted to the frame and painted as a
// 3D block (drop shadow, extrusion layers, outline, solid or gradient face).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/color.h"
#include "model/records.h"
#include "render/paint/paint.h"
#include "render/paint/path.h"
#include "render/paint/pixmap.h"
#include "render/paint/transform.h"
#include "render/text/font_face.h"

namespace vantrel {

// The element's lettering settings with defaults and clamps applied.
struct LetteringSettings {
  float size = 48.0f;         // glyph size in page points, 8..256 (not finite or not positive: 48)
  float line_step = 53.76f;   // line-height multiplier (0.8..2.2, 1.12 absent) x size
  float warp = 0.0f;          // -1..1
  float tilt_degrees = 0.0f;  // -45..45
  float shear = 0.0f;         // -0.6..0.6
  float depth = 5.0f;         // 0..32 page points
  double opacity = 1.0;       // 0..1
};
LetteringSettings lettering_settings(const ComicElement& element);

// The text's shape before fitting, in page points centred near 0: every outlined
// glyph of every line in one path. None when no glyph has an outline. `bounds`, when
// given, receives the box of every outline point placed, quadratic controls included
// (the path itself holds quadratics as cubics, whose controls lie nearer the curve).
// `glyph_starts`, when given, receives the command index where each glyph's
// contours begin.
std::optional<Path> lettering_shape(std::string_view text, const LetteringSettings& settings, const FontFace& face,
                                    std::span<const FontFace> fallbacks, PathBounds* bounds = nullptr,
                                    std::vector<std::size_t>* glyph_starts = nullptr);

// One paint of the block, in painting order.
struct LetteringPaint {
  enum class Kind : std::uint8_t { Shadow, ExtrusionFill, ExtrusionEdge, Outline, Face };
  Kind kind = Kind::Face;
  PathPoint offset;                       // page points, before the drawing transform
  Rgba8 color;                            // straight, final alpha
  double stroke_width = 0.0;              // strokes only
  std::optional<LinearGradient> gradient;  // the face, when it is a drawable gradient
};

// Everything `render_lettering` paints: the fitted shape, the drawing transform
// (page transform preceded by the element's rotation about its frame centre) and
// the paints. None when there is nothing to draw.
struct LetteringPlan {
  Path shape;
  std::vector<std::size_t> glyph_starts;  // command index of each glyph's first contour in `shape`
  Transform transform;
  std::vector<LetteringPaint> paints;
};
std::optional<LetteringPlan> plan_lettering(const ComicElement& element, const FontFace& face,
                                            std::span<const FontFace> fallbacks, const Transform& page_transform);

// Draws a lettering element; never fails. `face` is pick_font's choice for the
// element, `fallbacks` the font set's cjk_fallbacks, `page_transform` maps page
// points to the pixmap's pixels. With `helper_threads`, the coverages of a large
// lettering's opaque paints are rasterized side by side on up to that many more
// threads and laid in their turn: the pixels are exactly those drawn on one thread.
void render_lettering(Pixmap& target, const ComicElement& element, const FontFace& face,
                      std::span<const FontFace> fallbacks, const Transform& page_transform,
                      unsigned helper_threads = 0);

}  // namespace vantrel
