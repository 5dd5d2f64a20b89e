/*
 * Applies opacity to alpha bytes and tests gradients and dash arrays for values that can be drawn.
 */
#include "render/paint/paint.h"

#include <cmath>

#include "util/numeric.h"

namespace vantrel {

std::uint8_t alpha_at_opacity(std::uint8_t alpha, double opacity) {
  const float o = static_cast<float>(nclamp(opacity, 0.0, 1.0));
  // The product is truncated, not rounded: 255 at 0.5 is 127.5 and becomes 127.
  return to_byte(static_cast<double>(static_cast<float>(alpha) * o));
}

Rgba8 color_at_opacity(Rgba8 color, double opacity) {
  color.a = alpha_at_opacity(color.a, opacity);
  return color;
}

bool LinearGradient::is_drawable() const {
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
    return false;
  // Equal points give no direction for the colour to run in.
  return start != end;
}

bool dash_array_valid(const std::vector<double>& dashes) {
  if (dashes.empty()) return false;
  for (double d : dashes)
    if (!std::isfinite(d) || !(d > 0.0)) return false;
  return true;
}

}  // namespace vantrel
