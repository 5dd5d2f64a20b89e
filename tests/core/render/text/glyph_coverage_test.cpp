#include "render/text/glyph_coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/text/glyph_rasterizer.h"

namespace vantrel {
namespace {

struct Pixmap {
  std::uint32_t width, height;
  std::vector<std::uint32_t> px;
  Pixmap(std::uint32_t w, std::uint32_t h, std::uint32_t fill = 0) : width(w), height(h), px(w * h, fill) {}
  GlyphPlacement place(float left, float top, Rgba8 colour) const {
    GlyphPlacement p;
    p.left = left;
    p.top = top;
    p.target_width = width;
    p.target_height = height;
    p.color = colour;
    return p;
  }
};

TEST(GlyphCoverage, BlendsOneCell) {
  struct Case {
    const char* what;
    float coverage;
    Rgba8 colour;
    std::uint32_t dest;
    std::uint32_t want;
  };
  const Case cases[] = {
      {"full red on clear", 1.0f, {255, 0, 0, 255}, 0, pack_argb32(255, 0, 0, 255)},
      {"coverage 0.005 untouched", 0.005f, {255, 0, 0, 255}, pack_argb32(1, 2, 3, 4), pack_argb32(1, 2, 3, 4)},
      {"coverage 0.01 untouched", 0.01f, {255, 0, 0, 255}, 0, 0},
      {"coverage 1.2 at alpha 200 gives A 240", 1.2f, {255, 0, 0, 200}, 0, pack_argb32(240, 0, 0, 240)},
      {"A never exceeds 255", 3.0f, {0, 0, 255, 255}, pack_argb32(9, 9, 9, 9), pack_argb32(0, 0, 255, 255)},
      {"alpha 0 changes nothing", 1.0f, {255, 255, 255, 0}, pack_argb32(10, 20, 30, 40), pack_argb32(10, 20, 30, 40)},
      // A = 128 over opaque blue: floor((128*255 + 127*0)/255) = 128 red, blue floor(127*255/255) = 127.
      {"half over opaque", 0.5f, {255, 0, 0, 255}, pack_argb32(0, 0, 255, 255), pack_argb32(128, 0, 127, 255)},
      // An invalid destination that would stay invalid keeps its pixel.
      {"invalid result not stored", 0.1f, {255, 255, 255, 255}, pack_argb32(200, 0, 0, 10), pack_argb32(200, 0, 0, 10)},
  };
  for (const Case& c : cases) {
    Pixmap pm(1, 1, c.dest);
    const float cov[] = {c.coverage};
    composite_glyph_coverage(cov, 1, pm.place(0, 0, c.colour), pm.px);
    EXPECT_EQ(pm.px[0], c.want) << c.what << std::hex << " got " << pm.px[0];
  }
}

TEST(GlyphCoverage, CellsOutsideTheTargetAreDroppedNotWrapped) {
  Pixmap pm(4, 3);
  const std::vector<float> cov(3 * 2, 1.0f);  // 3 x 2 grid
  composite_glyph_coverage(cov, 3, pm.place(2.0f, -1.0f, {0, 0, 0, 255}), pm.px);
  // Only the grid's lower row, first two columns land inside: pixels (2,0) and (3,0).
  for (std::uint32_t i = 0; i < pm.px.size(); ++i) {
    const bool inside = i == 2 || i == 3;
    EXPECT_EQ(pm.px[i], inside ? pack_argb32(0, 0, 0, 255) : 0u) << i;
  }
  // Placement rounds half away from zero: -0.5 goes to -1 and is dropped.
  Pixmap edge(2, 1);
  const float one[] = {1.0f};
  composite_glyph_coverage(one, 1, edge.place(-0.5f, 0.0f, {0, 0, 0, 255}), edge.px);
  composite_glyph_coverage(one, 1, edge.place(0.5f, 0.0f, {0, 0, 0, 255}), edge.px);
  EXPECT_EQ(edge.px[0], 0u);
  EXPECT_NE(edge.px[1], 0u);
}

TEST(GlyphCoverage, RotatesEachCellForwardAboutThePivot) {
  Pixmap pm(5, 5);
  const float cov[] = {1.0f, 1.0f};  // cells (3,2) and (4,2)
  GlyphPlacement pl = pm.place(3.0f, 2.0f, {0, 0, 0, 255});
  pl.rotate = true;
  pl.pivot_x = 2.0f;
  pl.pivot_y = 2.0f;
  pl.cos = std::cos(1.5707964f);  // a quarter turn clockwise: (1,0) goes to (0,1)
  pl.sin = std::sin(1.5707964f);
  composite_glyph_coverage(cov, 2, pl, pm.px);
  EXPECT_NE(pm.px[3 * 5 + 2], 0u);
  EXPECT_NE(pm.px[4 * 5 + 2], 0u);
  int drawn = 0;
  for (auto p : pm.px) drawn += p != 0;
  EXPECT_EQ(drawn, 2);
  // Rotated outside: dropped.
  Pixmap out(5, 5);
  pl.sin = -pl.sin;  // counter-clockwise: (4,2) goes to (2,0), (3,2) to (2,1)
  pl.pivot_y = 0.0f;  // now they land at y < 0
  composite_glyph_coverage(cov, 2, pl, out.px);
  for (auto p : out.px) EXPECT_EQ(p, 0u);
}

TEST(GlyphRasterizer, SquareCoversItsCellsExactly) {
  GlyphRasterizer r;
  r.reset(4, 4);
  // A closed square from (1,1) to (3,3), clockwise on screen.
  const OutlinePoint a{1, 1}, b{3, 1}, c{3, 3}, d{1, 3};
  r.line(a, b);
  r.line(b, c);
  r.line(c, d);
  r.line(d, a);
  const auto cov = r.coverage();
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) {
      const bool in = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_NEAR(cov[y * 4 + x], in ? 1.0f : 0.0f, 1e-5f) << x << "," << y;
    }
}

TEST(GlyphRasterizer, HalfCoveredAndOverlappingCells) {
  GlyphRasterizer r;
  r.reset(2, 1);
  // A triangle over cell 0 covering half of it; and the same square twice (nonzero
  // winding adds up): coverage 2, not clamped.
  r.line({0, 0}, {1, 1});
  r.line({1, 1}, {0, 1});
  r.line({0, 1}, {0, 0});
  auto cov = r.coverage();
  EXPECT_NEAR(cov[0], 0.5f, 1e-5f);
  EXPECT_NEAR(cov[1], 0.0f, 1e-5f);

  r.reset(1, 1);
  for (int k = 0; k < 2; ++k) {
    r.line({0, 0}, {1, 0});
    r.line({1, 0}, {1, 1});
    r.line({1, 1}, {0, 1});
    r.line({0, 1}, {0, 0});
  }
  cov = r.coverage();
  EXPECT_NEAR(cov[0], 2.0f, 1e-5f);
}

// Largest difference between the grid and the true share of each cell inside a
// disc of radius r centred in a (2r + 4)-square grid, sampled 32 x 32 per cell.
float worst_disc_error(GlyphRasterizer& raster, float r) {
  const auto side = static_cast<std::uint32_t>(2 * r + 4);
  const float c = static_cast<float>(side) / 2;
  const auto cov = raster.coverage();
  float worst = 0;
  for (std::uint32_t y = 0; y < side; ++y)
    for (std::uint32_t x = 0; x < side; ++x) {
      int inside = 0;
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
          const float dx = static_cast<float>(x) + (i + 0.5f) / 32 - c;
          const float dy = static_cast<float>(y) + (j + 0.5f) / 32 - c;
          inside += dx * dx + dy * dy <= r * r;
        }
      worst = std::max(worst, std::fabs(cov[y * side + x] - static_cast<float>(inside) / 1024));
    }
  return worst;
}

TEST(GlyphRasterizer, CurvesStayNearTheirShape) {
  // Quarter circles as cubics (the outlines of CFF faces) and as four quadratics
  // each (TrueType): both are cut finely enough to stay within a fifth of a pixel.
  for (const float r : {6.0f, 40.0f, 150.0f}) {
    const auto side = static_cast<std::uint32_t>(2 * r + 4);
    const float c = static_cast<float>(side) / 2;
    GlyphRasterizer raster;
    raster.reset(side, side);
    const float k = 0.5522848f * r;
    for (int q = 0; q < 4; ++q) {
      // Quarter q runs from angle q * 90 to (q + 1) * 90 degrees.
      const float sx[4] = {1, 0, -1, 0}, sy[4] = {0, 1, 0, -1};
      const float ex = sx[(q + 1) % 4], ey = sy[(q + 1) % 4];
      const OutlinePoint p0{c + r * sx[q], c + r * sy[q]}, p3{c + r * ex, c + r * ey};
      raster.cubic(p0, {p0.x + k * ex, p0.y + k * ey}, {p3.x + k * sx[q], p3.y + k * sy[q]}, p3);
    }
    EXPECT_LT(worst_disc_error(raster, r), 0.2f) << "cubic, radius " << r;

    raster.reset(side, side);
    // Sixteen arcs, close enough to the circle that only the cutting shows.
    const float t = std::tan(static_cast<float>(M_PI) / 16) * r;
    for (int e = 0; e < 16; ++e) {
      const float a0 = static_cast<float>(e * M_PI / 8), a1 = static_cast<float>((e + 1) * M_PI / 8);
      const OutlinePoint p0{c + r * std::cos(a0), c + r * std::sin(a0)};
      const OutlinePoint p2{c + r * std::cos(a1), c + r * std::sin(a1)};
      const float am = (a0 + a1) / 2;
      const float d = std::sqrt(r * r + t * t);
      raster.quad(p0, {c + d * std::cos(am), c + d * std::sin(am)}, p2);
    }
    EXPECT_LT(worst_disc_error(raster, r), 0.2f) << "quadratic, radius " << r;
  }
}

TEST(GlyphRasterizer, StrayPointsStayInsideTheGrid) {
  GlyphRasterizer r;
  r.reset(3, 2);
  r.line({-50, -50}, {90, 70});
  r.line({NAN, 1}, {1, INFINITY});
  r.quad({0, 0}, {1e30f, 1e30f}, {3, 2});
  r.cubic({0, 2}, {-1e30f, 5}, {NAN, NAN}, {3, 0});
  const auto cov = r.coverage();
  EXPECT_EQ(cov.size(), 6u);
}

}  // namespace
}  // namespace vantrel
