/*
 * Builds tails in coordinates of their own: t runs from the balloon's centre (0) to the tip (1),
 * and s is a distance to the side. tail_frame derives these axes and refuses a tail that has no
 * direction. The style functions then choose pairs of t and s, and along maps them to points
 * counted from the frame's corner.
 */
#include "render/geometry/tail_polygon.h"

#include <cmath>

#include "util/numeric.h"

namespace vantrel {

namespace {

constexpr double kMinTailLength = 0.001;  // points from centre to tip
constexpr double kMinDotRadius = 2.5;

// Everything a tail style needs, derived once from the record.
struct TailFrame {
  CanvasPoint c;   // frame centre
  CanvasPoint d;   // centre to tip
  CanvasPoint n;   // unit normal of d
  double L = 0.0;  // |d|
  double e = 0.0, f = 0.0;  // tip − 0.5 in the unit frame
  double g = 0.0;  // half base width
  double b = 0.0;  // bend
};

bool tail_frame(const ComicBalloonTail& tail, double w, double h, TailFrame& t) {
  // Without a tip the tail ends `length` frame heights below the bottom edge: anchor 0.5 and
  // length 0.25 in a frame 100 high give f = 0.75, a tip 75 points below the centre.
  const CanvasPoint tip = tail.tip ? *tail.tip : CanvasPoint{tail.anchor, 1.0 + tail.length};
  t.e = tip.x - 0.5;
  t.f = tip.y - 0.5;
  t.c = {w / 2.0, h / 2.0};
  t.d = {w * t.e, h * t.f};
  t.L = std::hypot(t.d.x, t.d.y);
  if (!(t.L > kMinTailLength)) return false;  // also refuses NaN
  t.n = {-t.d.y / t.L, t.d.x / t.L};
  t.g = nclamp(tail.width, 0.08, 0.6) * nmin(w, h) * 0.5;
  t.b = nclamp(tail.bend, -1.0, 1.0);
  return true;
}

// c + t·d + s·n
CanvasPoint along(const TailFrame& f, double t, double s) {
  return {f.c.x + t * f.d.x + s * f.n.x, f.c.y + t * f.d.y + s * f.n.y};
}

// Goes out along one side and back along the other with the tip once, 2k + 1 points. The bend term
// is zero at both ends and b·L/4 halfway, so k = 1 (pointed) comes out straight whatever the bend.
Polygon bent_tail(const TailFrame& f, int k) {
  Polygon pts;
  pts.reserve(static_cast<std::size_t>(2 * k + 1));
  for (int j = 0; j <= k; ++j) {
    const double t = static_cast<double>(j) / k;
    pts.push_back(along(f, t, f.b * f.L * t * (1.0 - t) - (1.0 - t) * f.g));
  }
  for (int j = k - 1; j >= 0; --j) {
    const double t = static_cast<double>(j) / k;
    pts.push_back(along(f, t, (1.0 - t) * f.g + f.b * f.L * t * (1.0 - t)));
  }
  return pts;
}

Polygon lightning_tail(const TailFrame& f) {
  return {along(f, 0.0, -f.g),        along(f, 0.63, -f.g),      along(f, 0.57, 0.4 * f.g), along(f, 1.0, 0.0),
          along(f, 0.45, 1.6 * f.g), along(f, 0.51, 0.42 * f.g), along(f, 0.0, f.g)};
}

std::vector<Polygon> dots(const TailFrame& f) {
  // The fraction of the way at which the centre line leaves the oval: 0.667 for a tip 0.75 below
  // the centre in unit terms, which puts the dots at 0.75, 0.833, 0.917 and 1. The cap of 0.95
  // leaves the dots a stretch to stand on when the tip lies inside the oval.
  const double s = nmin(0.5 / nmax(std::hypot(f.e, f.f), 0.001), 0.95);
  std::vector<Polygon> out;
  out.reserve(kDotTailCount);
  for (int i = 0; i < kDotTailCount; ++i) {
    const double t = s + (i + 1) * (1.0 - s) / kDotTailCount;
    const CanvasPoint centre = along(f, t, f.b * f.L * t * (1.0 - t));
    const double rho = nmax(nmin((1.0 - s) * f.L * 0.11, (0.48 - 0.09 * i) * f.g), kMinDotRadius);
    Polygon circle;
    circle.reserve(kDotSides);
    for (int m = 0; m < kDotSides; ++m) {
      const double a = (15.0 * m) * M_PI / 180.0;
      circle.push_back({centre.x + rho * std::cos(a), centre.y + rho * std::sin(a)});
    }
    out.push_back(std::move(circle));
  }
  return out;
}

}  // namespace

std::vector<Polygon> dot_tail_circles(const ComicBalloonTail& tail, double width, double height) {
  TailFrame f;
  if (!tail_frame(tail, width, height, f)) return {};
  return dots(f);
}

std::vector<Polygon> tail_polygon(const ComicBalloonTail& tail, double width, double height) {
  TailFrame f;
  if (!tail_frame(tail, width, height, f)) return {};
  switch (tail.style.value_or(TailStyle::Pointed)) {
    case TailStyle::Pointed:
      return {bent_tail(f, kPointedTailPoints / 2)};
    case TailStyle::Curved:
      return {bent_tail(f, kCurvedTailPoints / 2)};
    case TailStyle::Lightning:
      return {lightning_tail(f)};
    case TailStyle::Dots:
      return dots(f);
  }
  return {};
}

}  // namespace vantrel
