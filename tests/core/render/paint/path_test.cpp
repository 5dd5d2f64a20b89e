/*
 * Builds paths through PathBuilder and checks what comes back, then checks the Transform that maps
 * them. Points go into a builder, finish() yields a path or an empty optional, and the tests read
 * verbs, points, bounds and length from the result. Geometry the builder cannot accept shows up at
 * finish(), not at the call that added it.
 */
#include "render/paint/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PathBuilder, RefusesAnyNonFinitePoint) {
  const double bad[] = {kNaN, kInf, -kInf};
  for (double v : bad) {
    PathBuilder a;
    a.move_to(0, 0);
    a.line_to(10, 0);
    // The bad point sits between valid calls, so the refusal has to survive the close() that
    // follows it.
    a.line_to(v, 5);
    a.close();
    EXPECT_FALSE(a.finish().has_value()) << v;

    PathBuilder b;
    b.move_to(0, 0);
    b.cubic_to(1, 1, 2, v, 3, 3);
    EXPECT_FALSE(b.finish().has_value()) << v;

    PathBuilder c;
    c.add_circle(5, 5, v);
    EXPECT_FALSE(c.finish().has_value()) << v;
  }
}

TEST(PathBuilder, RefusesEmptyAndMoveOnlyPaths) {
  PathBuilder pb;
  EXPECT_FALSE(pb.finish().has_value());
  pb.move_to(1, 2);
  pb.move_to(3, 4);
  EXPECT_FALSE(pb.finish().has_value());
  PathBuilder neg;
  neg.add_rect(0, 0, -1, 5);
  EXPECT_FALSE(neg.finish().has_value());
}

TEST(PathBuilder, IsReusableAfterARefusal) {
  PathBuilder pb;
  pb.move_to(kNaN, 0);
  pb.line_to(1, 1);
  // This finish() also clears the refusal, which is why the same builder succeeds below without
  // being replaced.
  EXPECT_FALSE(pb.finish().has_value());
  pb.move_to(0, 0);
  pb.line_to(1, 1);
  EXPECT_TRUE(pb.finish().has_value());
}

TEST(Path, BoundsIncludeControlPoints) {
  PathBuilder pb;
  pb.move_to(0, 0);
  pb.cubic_to(5, -20, 10, 30, 20, 0);
  auto path = pb.finish();
  ASSERT_TRUE(path);
  // The curve itself never gets as far as y = -20 or y = 30; those come from its two inner control
  // points.
  EXPECT_EQ(path->bounds(), (PathBounds{0, -20, 20, 30}));
  EXPECT_EQ(path->command_count(), 2u);
}

TEST(Path, QuadraticBecomesTheEquivalentCubic) {
  PathBuilder pb;
  pb.move_to(0, 0);
  pb.quad_to(3, 6, 6, 0);
  auto path = pb.finish();
  ASSERT_TRUE(path);
  ASSERT_EQ(path->verbs()[1], PathVerb::Cubic);
  const auto p = path->points();
  // Each inner point lies two thirds of the way from an end to the quadratic's control point: 0 +
  // 2/3 * 3 = 2 and 6 + 2/3 * (3 - 6) = 4, both at y = 2/3 * 6 = 4.
  EXPECT_DOUBLE_EQ(p[1].x, 2.0);
  EXPECT_DOUBLE_EQ(p[1].y, 4.0);
  EXPECT_DOUBLE_EQ(p[2].x, 4.0);
  EXPECT_DOUBLE_EQ(p[2].y, 4.0);
}

TEST(Path, CountsSubpathsAndStartsANewOneAfterClose) {
  PathBuilder pb;
  pb.add_circle(0, 0, 2);
  pb.add_rect(5, 5, 1, 1);
  pb.line_to(9, 9);  // continues from the rectangle's start, as a new sub-path
  auto path = pb.finish();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->subpath_count(), 3u);
  EXPECT_EQ(path->verbs().back(), PathVerb::Line);
  EXPECT_EQ(path->points()[path->points().size() - 2], (PathPoint{5, 5}));
}

TEST(Path, TransformedMapsPointsAndRefusesOverflow) {
  PathBuilder pb;
  pb.add_rect(1, 2, 3, 4);
  auto path = pb.finish();
  ASSERT_TRUE(path);
  auto moved = path->transformed(Transform::scale(2).then(Transform::translate(10, 0)));
  ASSERT_TRUE(moved);
  // Scaling comes first: x runs 1..4, then 2..8, then 12..18, while y runs 2..6 and then 4..12.
  EXPECT_EQ(moved->bounds(), (PathBounds{12, 4, 18, 12}));
  // 4 * 1e308 is beyond the largest double, so the mapped point would be infinite.
  EXPECT_FALSE(path->transformed(Transform::scale(1e308)).has_value());
}

TEST(Path, ControlPolygonLengthCountsTheClosingEdge) {
  PathBuilder pb;
  pb.add_rect(0, 0, 3, 4);
  EXPECT_DOUBLE_EQ(pb.finish()->control_polygon_length(), 14.0);
}

TEST(Transform, PositiveRotationTurnsClockwiseOnThePage) {
  const Transform t = Transform::rotate_about(90, 10, 10);
  const PathPoint p = t.map(20, 10);  // right of the pivot goes below it (y down)
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 20, 1e-12);
}

TEST(Transform, ThenAppliesInOrder) {
  const Transform t = Transform::translate(1, 0).then(Transform::scale(10));
  // 0 moves to 1 and then scales to 10; the opposite order would give 1.
  EXPECT_EQ(t.map(0, 0), (PathPoint{10, 0}));
  EXPECT_DOUBLE_EQ(t.max_scale(), 10.0);
  EXPECT_DOUBLE_EQ(Transform::scale(2, 5).min_scale(), 2.0);
}

TEST(Transform, InvertibilityRejectsSingularAndNonFinite) {
  EXPECT_TRUE(Transform::scale(0.1).is_invertible());
  EXPECT_FALSE(Transform::scale(0).is_invertible());
  EXPECT_FALSE(Transform::scale(kNaN).is_invertible());
  EXPECT_FALSE(Transform::translate(kInf, 0).is_invertible());
  EXPECT_FALSE(Transform::scale(1e-200).is_invertible());  // determinant underflows
  EXPECT_FALSE(Transform::rotate_about(kNaN, 0, 0).is_invertible());
}

}  // namespace
}  // namespace vantrel
