// Path: our own small vector path (move, line, cubic, close in double precision)
// that refuses non-finite points and keeps bounds that include control points.
// Every outline, tail, stroke, clip and texture reaches the rasterizer as a Path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/paint/transform.h"

namespace vantrel {

enum class PathVerb : std::uint8_t {
  Move,   // 1 point
  Line,   // 1 point
  Cubic,  // 3 points: control 1, control 2, end
  Close,  // 0 points
};

// Axis-aligned box of every point of a path, control points included.
struct PathBounds {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool operator==(const PathBounds&) const = default;
};

// A finished, immutable path. Only PathBuilder::finish makes one, so every Path holds
// finite points only and at least one verb.
class Path {
 public:
  std::span<const PathVerb> verbs() const { return verbs_; }
  std::span<const PathPoint> points() const { return points_; }
  // Number of commands (verbs), a close included.
  std::size_t command_count() const { return verbs_.size(); }
  // Number of Move verbs, i.e. of sub-paths.
  std::size_t subpath_count() const;
  const PathBounds& bounds() const { return bounds_; }

  // The path mapped point by point; none when a mapped point is not finite.
  std::optional<Path> transformed(const Transform& t) const;
  // Length of the polyline through every point (control points included), an upper
  // bound of the drawn length; used to bound dash counts before stroking.
  double control_polygon_length() const;

 private:
  friend class PathBuilder;
  std::vector<PathVerb> verbs_;
  std::vector<PathPoint> points_;
  PathBounds bounds_;
};

// Collects commands, then `finish` gives the Path or none. A single non-finite
// coordinate anywhere poisons the builder: finish then refuses the whole path.
// A line or curve without a current point starts a sub-path at its first point.
class PathBuilder {
 public:
  void move_to(double x, double y);
  void line_to(double x, double y);
  // Quadratic curves are stored exactly as the equivalent cubic.
  void quad_to(double cx, double cy, double x, double y);
  void cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void close();

  // Closed sub-paths: a rectangle (clockwise on the page from its top-left corner,
  // refused when width or height is negative) and a circle of four cubic arcs
  // (refused when the radius is negative).
  void add_rect(double x, double y, double width, double height);
  void add_circle(double cx, double cy, double radius);
  // move, lines, close through the points (nothing added for fewer than 2 points).
  void add_polygon(std::span<const PathPoint> points);

  bool refused() const { return refused_; }
  bool empty() const { return verbs_.empty(); }
  // Commands added so far: the verb index the next command will have.
  std::size_t command_count() const { return verbs_.size(); }

  // The path, or none when any point was refused or nothing was added.
  // The builder is left empty and usable again.
  std::optional<Path> finish();

 private:
  void push_point(double x, double y);
  void ensure_current_point(double x, double y);

  std::vector<PathVerb> verbs_;
  std::vector<PathPoint> points_;
  bool refused_ = false;
  bool has_current_ = false;
  PathPoint subpath_start_{};
};

}  // namespace vantrel
