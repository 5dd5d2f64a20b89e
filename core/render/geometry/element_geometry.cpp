/*
 * Places unit-frame outlines and balloon tails on the page as closed paths. The body is
 * shape_outline scaled by the effective frame size and the tails come from tail_polygon at that
 * same size, so both agree even when a side was raised to 1. polygon_path then closes each polygon
 * or drops it.
 */
#include "render/geometry/element_geometry.h"

#include <algorithm>

#include "model/document_ops.h"
#include "render/geometry/shape_outline.h"
#include "render/geometry/tail_polygon.h"
#include "util/numeric.h"

namespace vantrel {

CanvasSize effective_frame_size(const CanvasRect& frame) {
  return {nmax(frame.size.width, 1.0), nmax(frame.size.height, 1.0)};
}

BalloonShape outline_shape(const ComicElement& element) {
  if (element.artwork) return element.artwork->shape;
  return element.kind == ElementKind::Caption ? BalloonShape::Box : BalloonShape::Oval;
}

ElementGeometry element_geometry(const ComicElement& element, std::span<const ComicBalloonTail> tails) {
  ElementGeometry out;
  const CanvasSize size = effective_frame_size(element.frame);
  const double x = element.frame.origin.x, y = element.frame.origin.y;

  std::vector<CanvasPoint> outline = shape_outline(outline_shape(element));
  // In a 200 by 100 frame at (10, 20) the unit point (0.5, 1) becomes (110, 120).
  for (CanvasPoint& p : outline) p = {x + p.x * size.width, y + p.y * size.height};
  out.body = polygon_path(outline);

  if (element.kind != ElementKind::Balloon) return out;
  const std::size_t count = std::min(tails.size(), kMaxDrawnTails);
  for (std::size_t i = 0; i < count; ++i) {
    for (Polygon& poly : tail_polygon(tails[i], size.width, size.height)) {
      // Tail points are already in page points, counted from the frame's corner, so they are
      // shifted but not scaled again.
      for (CanvasPoint& p : poly) p = {p.x + x, p.y + y};
      if (auto path = polygon_path(poly)) out.tails.push_back(std::move(*path));
    }
  }
  return out;
}

ElementGeometry element_geometry(const ComicElement& element) {
  if (element.kind != ElementKind::Balloon) return element_geometry(element, {});
  const std::vector<ComicBalloonTail> tails = resolve_balloon_tails(element);
  return element_geometry(element, tails);
}

}  // namespace vantrel
