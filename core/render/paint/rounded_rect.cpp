/*
 * Traces the outline clockwise from the right end of the top-left corner, alternating straight
 * edges with cubic quarter circles, and leaves refusal of bad values to PathBuilder.
 */
#include "render/paint/rounded_rect.h"

#include "util/numeric.h"

namespace vantrel {

namespace {
// Distance from an arc's end to its control point, as a share of the radius, for a cubic that
// approximates a quarter circle.
constexpr float kCornerKappa = 0.5522848f;
constexpr float kSharpRadius = 0.5f;  // at or below this the corners stay sharp
}  // namespace

std::optional<Path> rounded_rect_bezier_path(float x, float y, float w, float h, float radius) {
  // For w = 10, h = 4 and radius 8 this gives 5, then 2.
  const float r = nmaxf(nminf(nminf(radius, w / 2.0f), h / 2.0f), 0.0f);
  PathBuilder pb;
  if (r > kSharpRadius) {
    const float k = kCornerKappa * r;
    pb.move_to(x + r, y);
    pb.line_to(x + w - r, y);
    pb.cubic_to(x + w - r + k, y, x + w, y + r - k, x + w, y + r);
    pb.line_to(x + w, y + h - r);
    pb.cubic_to(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
    pb.line_to(x + r, y + h);
    pb.cubic_to(x + r - k, y + h, x, y + h - r + k, x, y + h - r);
    pb.line_to(x, y + r);
    pb.cubic_to(x, y + r - k, x + r - k, y, x + r, y);
    pb.close();
  } else {
    pb.add_rect(x, y, w, h);
  }
  return pb.finish();
}

}  // namespace vantrel
