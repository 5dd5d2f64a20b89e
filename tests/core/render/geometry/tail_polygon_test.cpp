/*
 * Checks how a tail's settings become polygons in the body's own coordinates, with the origin at
 * its top left corner. The tip comes from an explicit point or from anchor and length, and the
 * style decides what is drawn from the body's centre towards it. Pointed, curved and lightning
 * tails give one polygon, dots give four rings, and a tip on the centre gives an empty list.
 * Out-of-range width and bend are limited, not refused.
 */
#include "render/geometry/tail_polygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

ComicBalloonTail tail_with(std::optional<TailStyle> style) {
  ComicBalloonTail t;
  t.anchor = 0.3;
  t.length = 0.4;
  t.width = 0.3;
  t.style = style;
  return t;
}

TEST(TailPolygon, PointCountsPerStyle) {
  struct Case {
    std::optional<TailStyle> style;
    std::size_t polygons;
    std::size_t points;
  };
  // A tail with no style gets the three points of a pointed one.
  const Case cases[] = {{TailStyle::Pointed, 1, 3}, {TailStyle::Curved, 1, 49}, {TailStyle::Lightning, 1, 7},
                        {TailStyle::Dots, 4, 24},   {std::nullopt, 1, 3}};
  for (const Case& c : cases) {
    const auto polys = tail_polygon(tail_with(c.style), 100, 60);
    ASSERT_EQ(polys.size(), c.polygons);
    for (const auto& p : polys) EXPECT_EQ(p.size(), c.points);
  }
}

TEST(TailPolygon, TipAtTheCentreGivesNoTail) {
  ComicBalloonTail by_keys;
  by_keys.anchor = 0.5;
  // The derived tip is (anchor, 1 + length) = (0.5, 0.5), so the keys reach the same centre that
  // by_tip names directly.
  by_keys.length = -0.5;
  ComicBalloonTail by_tip;
  by_tip.tip = CanvasPoint{0.5, 0.5};
  for (auto style : {TailStyle::Pointed, TailStyle::Curved, TailStyle::Lightning, TailStyle::Dots}) {
    by_keys.style = by_tip.style = style;
    EXPECT_TRUE(tail_polygon(by_keys, 100, 60).empty());
    EXPECT_TRUE(tail_polygon(by_tip, 100, 60).empty());
  }
}

TEST(TailPolygon, PointedRunsFromBaseToTipAndBack) {
  ComicBalloonTail t;
  t.anchor = 0.5;
  t.length = 0.5;  // tip (0.5, 1.5): straight down
  t.width = 0.2;
  const auto polys = tail_polygon(t, 100, 40);
  ASSERT_EQ(polys.size(), 1u);
  const auto& p = polys[0];
  // c = (50, 20), d = (0, 40), n = (-1, 0), g = 0.2 × 40 × 0.5 = 4.
  EXPECT_EQ(p[0], (CanvasPoint{54, 20}));
  // The tip is (0.5 × 100, 1.5 × 40). The base corners are c − g·n = (54, 20) and c + g·n = (46,
  // 20), so the base runs through the body's centre, not along its edge.
  EXPECT_EQ(p[1], (CanvasPoint{50, 60}));
  EXPECT_EQ(p[2], (CanvasPoint{46, 20}));
}

TEST(TailPolygon, WidthAndBendAreClamped) {
  auto with = [](double width, double bend) {
    ComicBalloonTail t = tail_with(TailStyle::Curved);
    t.width = width;
    t.bend = bend;
    return tail_polygon(t, 120, 80);
  };
  // Width is held to 0.08..0.6 and bend to at most 1, so values beyond a limit give exactly the
  // polygon of that limit.
  EXPECT_EQ(with(1.0, 0), with(0.6, 0));
  EXPECT_EQ(with(0.0, 0), with(0.08, 0));
  EXPECT_EQ(with(0.3, 3), with(0.3, 1));
  // Shows that bend does change the curve; without this, the equality above would also hold if
  // bend were ignored.
  EXPECT_NE(with(0.3, 0.5), with(0.3, 0));
  // isReversed plays no part.
  ComicBalloonTail a = tail_with(TailStyle::Lightning), b = a;
  b.isReversed = true;
  EXPECT_EQ(tail_polygon(a, 50, 50), tail_polygon(b, 50, 50));
}

TEST(TailPolygon, DotsEndOnTheTipAndKeepAMinimumRadius) {
  ComicBalloonTail t = tail_with(TailStyle::Dots);
  // An explicit tip replaces the one from anchor and length: here (27, 32), seen from the centre
  // (15, 10).
  t.tip = CanvasPoint{0.9, 1.6};
  const double w = 30, h = 20;
  const auto dots = dot_tail_circles(t, w, h);
  ASSERT_EQ(dots.size(), 4u);
  const CanvasPoint tip{0.9 * w, 1.6 * h};
  double prev_dist = 0;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    CanvasPoint c{0, 0};
    // The mean of the ring's 24 evenly spaced points recovers its centre; the distance to any one
    // of them is then the radius.
    for (const auto& p : dots[i]) c = {c.x + p.x / 24, c.y + p.y / 24};
    const double r = std::hypot(dots[i][0].x - c.x, dots[i][0].y - c.y);
    EXPECT_GE(r, 2.5 - 1e-9);
    const double dist = std::hypot(c.x - w / 2, c.y - h / 2);
    EXPECT_GT(dist, prev_dist);  // from the body outward
    // Starting from 0 means that even the first dot must lie off the body's centre.
    prev_dist = dist;
    if (i == 3) {
      EXPECT_NEAR(c.x, tip.x, 1e-9);
      EXPECT_NEAR(c.y, tip.y, 1e-9);
    }
  }
  // For this style tail_polygon returns the very same rings, hence the exact comparison.
  EXPECT_EQ(tail_polygon(t, w, h), dots);
}

TEST(TailPolygon, HostileNumbersGiveAPolygonOrNothing) {
  const double bad[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300};
  for (double v : bad) {
    for (int field = 0; field < 5; ++field) {
      for (auto style : {TailStyle::Pointed, TailStyle::Curved, TailStyle::Lightning, TailStyle::Dots}) {
        ComicBalloonTail t = tail_with(style);
        double* fields[] = {&t.anchor, &t.length, &t.width, &t.bend, nullptr};
        // The null entry stands for the fifth case, where the explicit tip takes the bad value in
        // both coordinates.
        if (fields[field]) *fields[field] = v; else t.tip = CanvasPoint{v, v};
        const auto polys = tail_polygon(t, 100, 60);
        // Four is what the dots style gives at most; an empty list is fine too.
        EXPECT_LE(polys.size(), 4u);
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
