/*
 * Builds, composes and applies affine maps, and measures how far they stretch or shrink. Rotation
 * about a pivot is composed through then, and both scale queries share one computation of singular
 * values after refusing non-finite maps.
 */
#include "render/paint/transform.h"

#include <cmath>

namespace vantrel {

Transform Transform::translate(double tx, double ty) { return Transform{1.0, 0.0, 0.0, 1.0, tx, ty}; }

Transform Transform::scale(double sx, double sy) { return Transform{sx, 0.0, 0.0, sy, 0.0, 0.0}; }

Transform Transform::rotate_about(double degrees, double cx, double cy) {
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const Transform rotation{c, s, -s, c, 0.0, 0.0};
  // Moves the pivot to the origin, turns, and moves it back; in another order the pivot itself
  // would shift.
  return translate(-cx, -cy).then(rotation).then(translate(cx, cy));
}

// Order matters: scale(2) then translate(10, 0) takes x = 3 to 16, the reverse takes it to 26.
// This map's offset also passes through the linear part of `b`.
Transform Transform::then(const Transform& b) const {
  const Transform& a = *this;
  Transform r;
  r.xx = a.xx * b.xx + a.yx * b.xy;
  r.yx = a.xx * b.yx + a.yx * b.yy;
  r.xy = a.xy * b.xx + a.yy * b.xy;
  r.yy = a.xy * b.yx + a.yy * b.yy;
  r.x0 = a.x0 * b.xx + a.y0 * b.xy + b.x0;
  r.y0 = a.x0 * b.yx + a.y0 * b.yy + b.y0;
  return r;
}

PathPoint Transform::map(PathPoint p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }

bool Transform::is_finite() const {
  return std::isfinite(xx) && std::isfinite(yx) && std::isfinite(xy) && std::isfinite(yy) && std::isfinite(x0) &&
         std::isfinite(y0);
}

bool Transform::is_invertible() const {
  if (!is_finite()) return false;
  const double det = xx * yy - yx * xy;
  if (!std::isfinite(det) || det == 0.0) return false;
  // The inverse must be finite too, or cairo works with infinities later.
  const double inv = 1.0 / det;
  // A non-zero determinant is not enough: scale(1e-160) has about 1e-320, whose reciprocal
  // overflows, so it is refused here.
  return std::isfinite(inv) && std::isfinite(xx * inv) && std::isfinite(yy * inv) && std::isfinite(xy * inv) &&
         std::isfinite(yx * inv) && std::isfinite((xy * y0 - yy * x0) * inv) &&
         std::isfinite((yx * x0 - xx * y0) * inv);
}

// Singular values of the linear part: sqrt((T ± sqrt(T² − 4D²)) / 2).
static void singular_values(const Transform& t, double& lo, double& hi) {
  const double sum = t.xx * t.xx + t.yx * t.yx + t.xy * t.xy + t.yy * t.yy;
  const double det = t.xx * t.yy - t.yx * t.xy;
  // Rounding can push the difference slightly below zero, hence the clamp. For scale(3, 2) the sum
  // is 13, the determinant 6 and this root 5, giving hi = 3 and lo = 2.
  const double disc = std::sqrt(std::fmax(sum * sum - 4.0 * det * det, 0.0));
  hi = std::sqrt((sum + disc) * 0.5);
  lo = std::sqrt(std::fmax((sum - disc) * 0.5, 0.0));
  // The two values multiply to |det|; dividing avoids subtracting nearly equal numbers, which
  // would lose the digits of a small lo.
  if (hi > 0.0 && std::isfinite(det)) lo = std::fabs(det) / hi;  // better conditioned
}

double Transform::max_scale() const {
  if (!is_finite()) return 0.0;
  double lo = 0.0, hi = 0.0;
  singular_values(*this, lo, hi);
  // Finite entries can still overflow when squared, so 0 also comes back for a map that is too
  // large to measure.
  return std::isfinite(hi) ? hi : 0.0;
}

double Transform::min_scale() const {
  if (!is_finite()) return 0.0;
  double lo = 0.0, hi = 0.0;
  singular_values(*this, lo, hi);
  return std::isfinite(lo) ? lo : 0.0;
}

}  // namespace vantrel
