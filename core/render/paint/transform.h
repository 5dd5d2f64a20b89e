// Transform: a 2D affine map in double precision (page points to pixels, rotations
// about a pivot), with the checks the rasterizer needs before it may see a matrix.
#pragma once

namespace vantrel {

struct PathPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PathPoint&) const = default;
};

// x' = xx·x + xy·y + x0 and y' = yx·x + yy·y + y0 (cairo's matrix layout).
// Composition reads in the order of application: `a.then(b)` maps by a first, then by b.
struct Transform {
  double xx = 1.0, yx = 0.0;
  double xy = 0.0, yy = 1.0;
  double x0 = 0.0, y0 = 0.0;

  static constexpr Transform identity() { return {}; }
  static Transform translate(double tx, double ty);
  static Transform scale(double sx, double sy);
  static Transform scale(double s) { return scale(s, s); }
  // Rotation by `degrees` about (cx, cy). With y growing downward a positive angle
  // turns clockwise on the page.
  static Transform rotate_about(double degrees, double cx, double cy);

  Transform then(const Transform& next) const;
  PathPoint map(PathPoint p) const;
  PathPoint map(double x, double y) const { return map(PathPoint{x, y}); }

  // All six numbers finite.
  bool is_finite() const;
  // Finite with a finite, non-zero determinant: the only matrices handed to cairo
  // (a singular matrix puts a cairo context into a sticky error).
  bool is_invertible() const;
  // The largest factor by which the map stretches a length (0 for a non-finite map).
  double max_scale() const;
  // The smallest factor by which the map shrinks a length (0 for a non-finite map).
  double min_scale() const;

  bool operator==(const Transform&) const = default;
};

}  // namespace vantrel
