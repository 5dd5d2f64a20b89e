// Paint values handed to the Canvas: the alpha rule for colours at an opacity,
// two-stop linear gradients, and stroke parameters (width, caps, joins, dashes).
#pragma once

#include <cstdint>
#include <vector>

#include "model/color.h"
#include "render/paint/transform.h"

namespace vantrel {

// The alpha rule of every paint: alpha byte × opacity (opacity clamped to 0..1,
// NaN counting as 0), clamped to 0..255 and truncated toward zero; in 32-bit floats.
std::uint8_t alpha_at_opacity(std::uint8_t alpha, double opacity);
// The colour with its alpha replaced by the alpha rule's result.
Rgba8 color_at_opacity(Rgba8 color, double opacity);

// Linear gradient with two stops (0 = start_color, 1 = end_color) and pad spread.
// Points are in the coordinates of the path it fills (before the canvas transform).
// Colours are straight alpha.
struct LinearGradient {
  PathPoint start;
  PathPoint end;
  Rgba8 start_color;
  Rgba8 end_color;
  // Finite end points that differ: the only gradients the canvas will build.
  bool is_drawable() const;
};

enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

// Widths and dash lengths are in the path's own units (they scale with the transform).
struct StrokeParams {
  double width = 1.0;
  double miter_limit = 4.0;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Round;
  std::vector<double> dashes;  // on, off, ...; empty = solid
  double dash_offset = 0.0;
};

// A dash array the rasterizer accepts: every value finite and positive.
// (cairo puts its context into a sticky error on a bad one.)
bool dash_array_valid(const std::vector<double>& dashes);

}  // namespace vantrel
