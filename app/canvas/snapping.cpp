/*
 * Gathers vertical and horizontal guide lines from the page and the other elements, then lets
 * snap_axis pick the nearest one for each axis on its own, so an element can snap on one axis and
 * stay free on the other.
 */
#include "app/canvas/snapping.h"

#include <cmath>

namespace vantrel {

namespace {

struct AxisSnap {
  double correction = 0.0;
  std::vector<double> line;
};

// Three passes (start, centre, end edge) over the candidates in their order.
AxisSnap snap_axis(const std::vector<double>& candidates, double start, double size) {
  const double edges[3] = {start, start + size / 2.0, start + size};
  double best = kSnapFirstBest, diff = 0.0, chosen = 0.0;
  bool found = false;
  for (double edge : edges)
    for (double c : candidates) {
      double d = c - edge;
      // Strictly less, so on a tie the earlier edge, then the earlier candidate, wins.
      if (std::fabs(d) < best) {
        best = std::fabs(d);
        diff = d;
        chosen = c;
        found = true;
      }
    }
  if (!found || best > kSnapReach) return {};
  return {diff, {chosen}};
}

}  // namespace

SnapResult snap_to_guides(const ComicPage& page, const ElementId& moving, double x, double y) {
  const ComicElement* self = nullptr;
  for (const ComicElement& e : page.elements)
    if (e.id == moving) {
      self = &e;
      break;
    }
  if (!self) return {};
  const double m = page.safeAreaInset.value_or(kDefaultSafeMargin);
  std::vector<double> xs{page.width / 2.0, m, page.width - m};
  std::vector<double> ys{page.height / 2.0, m, page.height - m};
  for (const ComicElement& e : page.elements) {
    if (&e == self) continue;
    const CanvasRect& f = e.frame;
    xs.insert(xs.end(), {f.origin.x, f.origin.x + f.size.width / 2.0, f.origin.x + f.size.width});
    ys.insert(ys.end(), {f.origin.y, f.origin.y + f.size.height / 2.0, f.origin.y + f.size.height});
  }
  // Width 100 proposed at x 147 on a page 400 wide has its centre at 197, so the page centre at
  // 200 gives a correction of 3.
  AxisSnap sx = snap_axis(xs, x, self->frame.size.width);
  AxisSnap sy = snap_axis(ys, y, self->frame.size.height);
  return {std::move(sx.line), std::move(sy.line), sx.correction, sy.correction};
}

}  // namespace vantrel
