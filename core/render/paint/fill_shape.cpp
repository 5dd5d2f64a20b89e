/*
 * Fills a path with an element's vertical gradient when one can be built, and with its solid
 * colour otherwise. The gradient is taken from the path's untransformed bounds, so it turns and
 * scales with the shape under the canvas transform.
 */
#include "render/paint/fill_shape.h"

#include "model/color.h"
#include "render/paint/paint.h"

namespace vantrel {

std::optional<LinearGradient> element_fill_gradient(const PathBounds& bounds, const ComicElement& element,
                                                     double opacity) {
  if (!element.artwork || !element.artwork->gradientEndHex) return std::nullopt;
  LinearGradient g;
  g.start = {bounds.left, bounds.top};
  // Both ends share x, so colour changes only with y: bounds from 10 to 50 give the even mix at
  // 30.
  g.end = {bounds.left, bounds.bottom};
  g.start_color = color_at_opacity(parse_hex_color(element.fillHex), opacity);
  g.end_color = color_at_opacity(parse_hex_color(*element.artwork->gradientEndHex), opacity);
  if (!g.is_drawable()) return std::nullopt;
  return g;
}

void fill_shape(Canvas& target, const Path& path, const ComicElement& element, double opacity,
                const Transform& transform) {
  target.set_transform(transform);
  if (auto gradient = element_fill_gradient(path.bounds(), element, opacity)) {
    target.fill(path, *gradient);
    return;
  }
  target.fill(path, color_at_opacity(parse_hex_color(element.fillHex), opacity));
}

}  // namespace vantrel
