/*
 * Builds paths as two lists, verbs and the points they use up in order: one for a move or a line,
 * three for a cubic, none for a close. PathBuilder keeps the lists in step and remembers bad input
 * in `refused_`, so callers can add shapes without checking and learn the outcome from finish().
 * That call hands the lists to a Path with its bounds and resets the builder for reuse.
 */
#include "render/paint/path.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Control-point distance of a quarter circle drawn as one cubic.
constexpr double kCircleKappa = 0.5522847498307936;

// Needs at least one point. Control points count as well, so the box holds the curve but may be
// larger than it.
PathBounds bounds_of(std::span<const PathPoint> points) {
  PathBounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const PathPoint& p : points) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

}  // namespace

std::size_t Path::subpath_count() const {
  return static_cast<std::size_t>(std::count(verbs_.begin(), verbs_.end(), PathVerb::Move));
}

std::optional<Path> Path::transformed(const Transform& t) const {
  Path out;
  out.verbs_ = verbs_;
  out.points_.reserve(points_.size());
  for (const PathPoint& p : points_) {
    const PathPoint q = t.map(p);
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
    out.points_.push_back(q);
  }
  out.bounds_ = bounds_of(out.points_);
  return out;
}

// A cubic adds the lengths of its three control legs, which together are at least as long as the
// curve. A close adds the edge back to the start: a 3 by 4 rectangle gives 3 + 4 + 3 + 4 = 14.
double Path::control_polygon_length() const {
  double total = 0.0;
  std::size_t i = 0;
  PathPoint current{}, start{};
  for (PathVerb verb : verbs_) {
    switch (verb) {
      case PathVerb::Move:
        current = start = points_[i++];
        break;
      case PathVerb::Line:
      case PathVerb::Cubic: {
        const std::size_t n = verb == PathVerb::Line ? 1 : 3;
        for (std::size_t k = 0; k < n; ++k) {
          const PathPoint p = points_[i++];
          total += std::hypot(p.x - current.x, p.y - current.y);
          current = p;
        }
        break;
      }
      case PathVerb::Close:
        total += std::hypot(start.x - current.x, start.y - current.y);
        current = start;
        break;
    }
  }
  return total;
}

void PathBuilder::push_point(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) refused_ = true;
  // Stored even when not finite, so each verb keeps its full number of points.
  points_.push_back({x, y});
}

void PathBuilder::ensure_current_point(double x, double y) {
  if (has_current_) return;
  // After a close the next segment starts where the closed sub-path began.
  if (!verbs_.empty() && verbs_.back() == PathVerb::Close)
    move_to(subpath_start_.x, subpath_start_.y);
  else
    move_to(x, y);
}

void PathBuilder::move_to(double x, double y) {
  if (!verbs_.empty() && verbs_.back() == PathVerb::Move) {
    // A move that follows a move replaces it.
    points_.back() = {x, y};
    if (!std::isfinite(x) || !std::isfinite(y)) refused_ = true;
  } else {
    verbs_.push_back(PathVerb::Move);
    push_point(x, y);
  }
  has_current_ = true;
  subpath_start_ = {x, y};
}

void PathBuilder::line_to(double x, double y) {
  ensure_current_point(x, y);
  verbs_.push_back(PathVerb::Line);
  push_point(x, y);
}

void PathBuilder::quad_to(double cx, double cy, double x, double y) {
  ensure_current_point(cx, cy);
  // The last stored point is the current one, since after a close the call above has opened a
  // fresh move. The new controls lie two thirds of the way to the quadratic's: (0,0), (3,3), (6,0)
  // gives (2,2) and (4,2).
  const PathPoint p0 = points_.back();
  // Degree elevation: the cubic with these controls traces the same curve.
  cubic_to(p0.x + 2.0 / 3.0 * (cx - p0.x), p0.y + 2.0 / 3.0 * (cy - p0.y), x + 2.0 / 3.0 * (cx - x),
           y + 2.0 / 3.0 * (cy - y), x, y);
}

void PathBuilder::cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  ensure_current_point(c1x, c1y);
  verbs_.push_back(PathVerb::Cubic);
  push_point(c1x, c1y);
  push_point(c2x, c2y);
  push_point(x, y);
}

void PathBuilder::close() {
  if (!has_current_) return;
  if (verbs_.back() == PathVerb::Move) return;  // nothing to close
  verbs_.push_back(PathVerb::Close);
  has_current_ = false;
}

void PathBuilder::add_rect(double x, double y, double width, double height) {
  // Refuses NaN as well as negative sizes; a zero size passes.
  if (!(width >= 0.0) || !(height >= 0.0)) {
    refused_ = true;
    return;
  }
  move_to(x, y);
  line_to(x + width, y);
  line_to(x + width, y + height);
  line_to(x, y + height);
  close();
}

void PathBuilder::add_circle(double cx, double cy, double r) {
  if (!(r >= 0.0)) {
    refused_ = true;
    return;
  }
  const double k = kCircleKappa * r;
  // Runs towards +y first, the same winding as add_rect, so overlapping shapes join under non-zero
  // winding instead of cutting holes in each other.
  move_to(cx + r, cy);
  cubic_to(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
  cubic_to(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
  cubic_to(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
  cubic_to(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
  close();
}

void PathBuilder::add_polygon(std::span<const PathPoint> points) {
  if (points.size() < 2) return;
  move_to(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) line_to(points[i].x, points[i].y);
  close();
}

std::optional<Path> PathBuilder::finish() {
  std::optional<Path> out;
  // Drop a dangling move at the end: it draws nothing.
  if (!verbs_.empty() && verbs_.back() == PathVerb::Move) {
    verbs_.pop_back();
    points_.pop_back();
  }
  // One refused value since the last finish() yields nullopt for the whole path, not just for the
  // shape that held it.
  if (!refused_ && points_.size() >= 2) {
    out.emplace();
    out->verbs_ = std::move(verbs_);
    out->points_ = std::move(points_);
    out->bounds_ = bounds_of(out->points_);
  }
  // Done on failure too, so a refusal does not carry over into the next path; the moved-from
  // vectors also need it to be known empty.
  verbs_.clear();
  points_.clear();
  refused_ = false;
  has_current_ = false;
  return out;
}

}  // namespace vantrel
