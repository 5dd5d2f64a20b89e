// Stroking a path in one of the eleven stroke styles: each style is a dash pattern
// and a cap, nothing more.
#pragma once

#include <vector>

#include "model/color.h"
#include "model/enums.h"
#include "render/paint/canvas.h"
#include "render/paint/paint.h"
#include "render/paint/path.h"
#include "render/paint/transform.h"

namespace vantrel {

// The style's dash array (on, off, ...) for stroke width w; empty for a solid line.
std::vector<double> stroke_dash_array(StrokeStyle style, float width);
// Width, miter limit 4, round joins, round caps for dotted and butt caps otherwise,
// and the style's dashes.
StrokeParams stroke_params_for_style(StrokeStyle style, float width);

// Strokes the path in the colour (straight alpha; alpha rule with `opacity`) under
// `transform` (path units to pixels). Lengths are in path units and scale with the
// transform; a dash array the rasterizer would refuse strokes solid. Sets the
// canvas transform; the caller's clip stays in force.
void stroke_with_style(Canvas& target, const Path& path, Rgba8 color, double opacity, float width,
                       StrokeStyle style, const Transform& transform);

}  // namespace vantrel
