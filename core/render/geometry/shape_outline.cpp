/*
 * Samples the balloon shapes as points in the unit frame and turns point lists into closed paths.
 * Straight-sided shapes are fixed corners; the others walk once round a circle of radius 0.5 about
 * (0.5, 0.5), with the radius or the direction altered by shape. Callers scale the points to a
 * frame before polygon_path makes the path.
 */
#include "render/geometry/shape_outline.h"

#include <cmath>

namespace vantrel {

namespace {

double sign(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

std::vector<CanvasPoint> radial(BalloonShape shape, int n) {
  std::vector<CanvasPoint> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = static_cast<double>(i) * 2.0 * M_PI / static_cast<double>(n);
    double dx = std::cos(a), dy = std::sin(a);
    double r = 1.0;
    switch (shape) {
      case BalloonShape::Rounded:
        // The superellipse |x|^4 + |y|^4 = 1.
        dx = sign(dx) * std::sqrt(std::fabs(dx));
        dy = sign(dy) * std::sqrt(std::fabs(dy));
        break;
      case BalloonShape::Rough:
        // Whole multiples of the angle make the wobble meet itself after a full turn; r stays
        // between 0.922 and 0.998, inside the frame.
        r = 0.96 + 0.02 * std::cos(23.0 * a) + 0.018 * std::sin(39.0 * a);
        break;
      case BalloonShape::Thought:
        // sin(6a) is zero twelve times a turn, which gives twelve sharp notches at 0.84 with lobes
        // reaching 1 between them.
        r = 0.84 + 0.16 * std::sqrt(std::fabs(std::sin(6.0 * a)));
        break;
      case BalloonShape::Burst:
        // Odd points fall to 0.72 and even ones reach 0.94 to 1, so 36 points give 18 spikes; an
        // odd count would put two outer points side by side at the seam.
        r = (i % 2 == 1) ? 0.72 : 0.97 + 0.03 * std::cos(7.0 * a);
        break;
      case BalloonShape::Impact:
        r = 1.0 - 0.22 * std::sqrt(std::fabs(std::sin(7.0 * a)));
        break;
      default:
        break;
    }
    pts.push_back({0.5 + 0.5 * r * dx, 0.5 + 0.5 * r * dy});
  }
  return pts;
}

}  // namespace

std::vector<CanvasPoint> shape_outline(BalloonShape shape) {
  switch (shape) {
    case BalloonShape::Box:
      return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    case BalloonShape::Slant:
      return {{0.05, 0}, {1, 0}, {0.95, 1}, {0, 1}};
    case BalloonShape::Cut:
      return {{0, 0}, {1, 0}, {0.84, 0.94}, {0.07, 1}};
    case BalloonShape::Headline:
      return {};
    case BalloonShape::Burst:
      return radial(shape, kBurstOutlinePoints);
    case BalloonShape::Oval:
    case BalloonShape::Rounded:
    case BalloonShape::Rough:
    case BalloonShape::Thought:
    case BalloonShape::Impact:
      return radial(shape, kRoundOutlinePoints);
  }
  return {};
}

std::optional<Path> polygon_path(std::span<const CanvasPoint> points) {
  if (points.size() < 3) return std::nullopt;
  PathBuilder pb;
  // 64-bit geometry becomes 32-bit where it enters the rasterizer's path.
  auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  pb.move_to(f(points[0].x), f(points[0].y));
  for (std::size_t i = 1; i < points.size(); ++i) pb.line_to(f(points[i].x), f(points[i].y));
  pb.close();
  return pb.finish();
}

}  // namespace vantrel
