/*
 * Checks the outlines in the unit square, where (0, 0) is the top left and (1, 1) the bottom
 * right, and their conversion into closed paths. Outlines are plain point lists with no repeated
 * end point; polygon_path adds the closing step and refuses input it cannot draw.
 */
#include "render/geometry/shape_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

TEST(ShapeOutline, PointCountsPerShape) {
  const std::pair<BalloonShape, std::size_t> cases[] = {
      {BalloonShape::Oval, 144},  {BalloonShape::Rounded, 144}, {BalloonShape::Rough, 144},
      {BalloonShape::Thought, 144}, {BalloonShape::Burst, 36},  {BalloonShape::Impact, 144},
      {BalloonShape::Box, 4},     {BalloonShape::Slant, 4},     {BalloonShape::Cut, 4},
      {BalloonShape::Headline, 0},
  };
  for (const auto& [shape, count] : cases) EXPECT_EQ(shape_outline(shape).size(), count) << enum_json_name(shape);
}

TEST(ShapeOutline, PolygonShapesAreTheListedCorners) {
  // Corners run clockwise from the top left. In a 100 x 60 frame the first one lands at (5, 0).
  EXPECT_EQ(shape_outline(BalloonShape::Slant),
            (std::vector<CanvasPoint>{{0.05, 0}, {1, 0}, {0.95, 1}, {0, 1}}));
  EXPECT_EQ(shape_outline(BalloonShape::Cut), (std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0.84, 0.94}, {0.07, 1}}));
}

TEST(ShapeOutline, RadialPointsStartRightAndRunClockwise) {
  const auto oval = shape_outline(BalloonShape::Oval);
  EXPECT_DOUBLE_EQ(oval[0].x, 1.0);
  EXPECT_DOUBLE_EQ(oval[0].y, 0.5);
  EXPECT_GT(oval[1].y, 0.5);  // y grows downward: clockwise on the page
  // Index 36 of 144 is a quarter turn, 36 × 2.5° = 90°, which is the bottom centre.
  EXPECT_NEAR(oval[36].x, 0.5, 1e-12);
  EXPECT_NEAR(oval[36].y, 1.0, 1e-12);
  // Rounded lies on |x|^4 + |y|^4 = 1 about the centre.
  for (const CanvasPoint& p : shape_outline(BalloonShape::Rounded)) {
    // Moves the unit square to −1..1 about the centre, so (1, 0.5) becomes (1, 0).
    const double x = 2 * p.x - 1, y = 2 * p.y - 1;
    EXPECT_NEAR(std::pow(x, 4) + std::pow(y, 4), 1.0, 1e-12);
  }
  // Burst alternates a fixed inner radius 0.72 with the outer points.
  const auto burst = shape_outline(BalloonShape::Burst);
  // Radii count in half frames: 0.72 × 0.5 = 0.36 for odd indexes, and 1.0 × 0.5 at index 0.
  EXPECT_NEAR(std::hypot(burst[1].x - 0.5, burst[1].y - 0.5), 0.36, 1e-12);
  EXPECT_NEAR(std::hypot(burst[0].x - 0.5, burst[0].y - 0.5), 0.5, 1e-12);  // 0.97 + 0.03 at a = 0
}

TEST(PolygonPath, ClosesThroughThePointsOrRefuses) {
  const std::vector<CanvasPoint> tri{{0, 0}, {4, 0}, {0, 3}};
  auto p = polygon_path(tri);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->command_count(), 4u);  // move, 2 lines, close
  EXPECT_EQ(p->verbs().back(), PathVerb::Close);
  EXPECT_FALSE(polygon_path(std::vector<CanvasPoint>{{0, 0}, {1, 1}}));
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        1e300};  // 1e300 overflows the rasterizer's 32-bit coordinates
  // Only the middle point is bad: one unusable coordinate refuses the whole path.
  for (double v : bad) EXPECT_FALSE(polygon_path(std::vector<CanvasPoint>{{0, 0}, {v, 0}, {0, 3}})) << v;
}

}  // namespace
}  // namespace vantrel
