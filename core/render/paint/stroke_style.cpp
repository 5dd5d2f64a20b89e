/*
 * Turns a style and a width into stroke parameters and hands them to the canvas; the dash array is
 * checked on the way, so an invalid one becomes a solid line.
 */
#include "render/paint/stroke_style.h"

#include "util/numeric.h"

namespace vantrel {

std::vector<double> stroke_dash_array(StrokeStyle style, float w) {
  switch (style) {
    case StrokeStyle::Rough:
    case StrokeStyle::Marker:
    case StrokeStyle::Brush:
      // The floors keep thin strokes from getting tiny dashes: w = 1 gives 6 on and 0.8 off, w = 4
      // gives 12 and 3.2.
      return {static_cast<double>(3.0f * nmaxf(w, 2.0f)), static_cast<double>(0.8f * nmaxf(w, 1.0f))};
    case StrokeStyle::Dashed:
      return {10.0, 6.0};
    case StrokeStyle::Dotted:
      // Round caps add half the width at both ends: at w = 4 a dash looks 5.5 long and the 8.8 gap
      // shrinks to 4.8.
      return {1.5, static_cast<double>(2.2f * nmaxf(w, 2.0f))};
    case StrokeStyle::DoubleLine:
      return {18.0, 3.0, 2.0, 3.0};
    case StrokeStyle::Clean:
    case StrokeStyle::DryBrush:
    case StrokeStyle::Scratch:
    case StrokeStyle::Pencil:
    case StrokeStyle::Ink:
      break;
  }
  return {};
}

StrokeParams stroke_params_for_style(StrokeStyle style, float width) {
  StrokeParams p;
  p.width = width;
  p.miter_limit = 4.0;
  p.join = LineJoin::Round;
  p.cap = style == StrokeStyle::Dotted ? LineCap::Round : LineCap::Butt;
  p.dashes = stroke_dash_array(style, width);
  // A refused array strokes solid (the canvas also refuses too many dashes).
  if (!p.dashes.empty() && !dash_array_valid(p.dashes)) p.dashes.clear();
  return p;
}

void stroke_with_style(Canvas& target, const Path& path, Rgba8 color, double opacity, float width,
                       StrokeStyle style, const Transform& transform) {
  target.set_transform(transform);
  target.stroke(path, color_at_opacity(color, opacity), stroke_params_for_style(style, width));
}

}  // namespace vantrel
