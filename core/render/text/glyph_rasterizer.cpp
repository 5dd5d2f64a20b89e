#include "render/text/glyph_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Curves are cut into lines so that a segment strays about a tenth of a pixel from
// the curve at most; the cap bounds the work for absurdly large glyphs.
constexpr float kFlatness = 3.0f;
constexpr int kMaxCurveSteps = 512;
// A cubic bends up to three times as far from its chord as a quadratic with the same
// second differences of its control points (6 against 2 times their size), so it
// needs sqrt(3) times the steps: its measure is weighted by 3 squared.
constexpr float kCubicWeight = 9.0f;

OutlinePoint lerp(float t, OutlinePoint a, OutlinePoint b) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

int curve_steps(float deviation_sq) {
  const float n = std::floor(std::sqrt(std::sqrt(kFlatness * deviation_sq)));
  if (!(n < static_cast<float>(kMaxCurveSteps))) return kMaxCurveSteps;
  return 1 + static_cast<int>(n);
}

}  // namespace

void GlyphRasterizer::reset(std::uint32_t width, std::uint32_t height) {
  width_ = width;
  height_ = height;
  const std::size_t n = static_cast<std::size_t>(width) * height + 4;
  cells_.assign(n, 0.0f);
}

void GlyphRasterizer::line(OutlinePoint p0, OutlinePoint p1) {
  const auto w = static_cast<float>(width_);
  const auto h = static_cast<float>(height_);
  auto keep = [&](OutlinePoint p) {
    // NaN-safe: a NaN coordinate lands on 0.
    p.x = std::isnan(p.x) ? 0.0f : std::clamp(p.x, 0.0f, w);
    p.y = std::isnan(p.y) ? 0.0f : std::clamp(p.y, 0.0f, h);
    return p;
  };
  p0 = keep(p0);
  p1 = keep(p1);
  if (p0.y == p1.y) return;
  float dir = 1.0f;
  if (p0.y > p1.y) {
    std::swap(p0, p1);
    dir = -1.0f;
  }
  const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
  float x = p0.x;
  const auto row_begin = static_cast<std::uint32_t>(p0.y);
  const auto row_end = std::min(height_, static_cast<std::uint32_t>(std::ceil(p1.y)));
  const std::size_t stride = width_;
  for (std::uint32_t row = row_begin; row < row_end; ++row) {
    float* cells = cells_.data() + static_cast<std::size_t>(row) * stride;
    const auto fy = static_cast<float>(row);
    const float dy = std::min(fy + 1.0f, p1.y) - std::max(fy, p0.y);
    const float x_next = x + dxdy * dy;
    const float d = dy * dir;  // signed area this row's part of the edge adds
    const float xa = std::min(x, x_next);
    const float xb = std::max(x, x_next);
    const float xa_floor = std::floor(xa);
    const auto ia = static_cast<std::size_t>(xa_floor);
    const float xb_ceil = std::ceil(xb);
    const auto ib = static_cast<std::size_t>(xb_ceil);
    if (ib <= ia + 1) {
      // The edge stays within one cell: split its area at the edge's mean x.
      const float frac = 0.5f * (x + x_next) - xa_floor;
      cells[ia] += d - d * frac;
      cells[ia + 1] += d * frac;
    } else {
      // The edge crosses several cells: integrate the trapezoid cell by cell.
      const float inv = 1.0f / (xb - xa);
      const float fa = xa - xa_floor;
      const float first = 0.5f * inv * (1.0f - fa) * (1.0f - fa);
      const float fb = xb - xb_ceil + 1.0f;
      const float last = 0.5f * inv * fb * fb;
      cells[ia] += d * first;
      if (ib == ia + 2) {
        cells[ia + 1] += d * (1.0f - first - last);
      } else {
        const float second = inv * (1.5f - fa);
        cells[ia + 1] += d * (second - first);
        for (std::size_t i = ia + 2; i + 1 < ib; ++i) cells[i] += d * inv;
        const float before_last = second + static_cast<float>(ib - ia - 3) * inv;
        cells[ib - 1] += d * (1.0f - before_last - last);
      }
      cells[ib] += d * last;
    }
    x = x_next;
  }
}

void GlyphRasterizer::quad(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2) {
  const float dx = p0.x - 2.0f * p1.x + p2.x;
  const float dy = p0.y - 2.0f * p1.y + p2.y;
  const float dev = dx * dx + dy * dy;
  if (dev < 0.333f) {
    line(p0, p2);
    return;
  }
  const int n = curve_steps(dev);
  OutlinePoint prev = p0;
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const OutlinePoint p = lerp(t, lerp(t, p0, p1), lerp(t, p1, p2));
    line(prev, p);
    prev = p;
  }
}

void GlyphRasterizer::cubic(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, OutlinePoint p3) {
  const float ax = p0.x - 2.0f * p1.x + p2.x, ay = p0.y - 2.0f * p1.y + p2.y;
  const float bx = p1.x - 2.0f * p2.x + p3.x, by = p1.y - 2.0f * p2.y + p3.y;
  const float dev = kCubicWeight * std::max(ax * ax + ay * ay, bx * bx + by * by);
  if (dev < 0.333f) {
    line(p0, p3);
    return;
  }
  const int n = curve_steps(dev);
  OutlinePoint prev = p0;
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const OutlinePoint a = lerp(t, p0, p1), b = lerp(t, p1, p2), c = lerp(t, p2, p3);
    const OutlinePoint p = lerp(t, lerp(t, a, b), lerp(t, b, c));
    line(prev, p);
    prev = p;
  }
}

std::span<const float> GlyphRasterizer::coverage() {
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  float sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    sum += cells_[i];
    cells_[i] = std::fabs(sum);
  }
  return {cells_.data(), n};
}

}  // namespace vantrel
