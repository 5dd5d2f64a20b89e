/*
 * Checks the canvas geometry helpers against positions worked out by hand: resize handles and
 * cursors, hit testing, balloon tail handles, panel corners, drag origins and default corner
 * lists. The tests build elements and boxes directly and pass them in, so no gesture or canvas
 * view is involved. Page points become screen points as origin plus point times zoom, and turns go
 * about the frame's centre, clockwise with y pointing down. The cursor and hit-test checks loop
 * over case tables; the others look at single points.
 */
#include "app/canvas/canvas_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

// The frame is set after the fixture has built the element, so x and y are the top-left corner
// whatever the fixture chose. rot is in degrees.
ComicElement element(double x, double y, double w, double h, double rot = 0.0) {
  ComicElement e = test::make_test_element(ElementKind::Panel, x);
  e.frame = {{x, y}, {w, h}};
  e.rotationDegrees = rot;
  return e;
}

void expect_near(Vec2f a, Vec2f b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

TEST(CanvasGeometryTest, ResizeHandlesRunClockwiseAndTurnPastTheThreshold) {
  ScreenRect box{{10, 20}, {110, 80}};
  ResizeHandles h = rotated_rect_points(box, 0.0f);
  const Vec2f expected[8] = {{10, 20}, {60, 20}, {110, 20}, {110, 50}, {110, 80}, {60, 80}, {10, 80}, {10, 50}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(h[static_cast<std::size_t>(i)].number, i);
    EXPECT_EQ(h[static_cast<std::size_t>(i)].pos, expected[i]);
  }
  EXPECT_EQ(rotated_rect_points(box, 0.01f), h);
  EXPECT_EQ(rotated_rect_points(box, -0.01f), h);
  EXPECT_NE(rotated_rect_points(box, 0.02f)[0].pos, h[0].pos);
  // At 90 degrees (clockwise on screen) the top-left corner goes to the top-right of the turned box.
  ResizeHandles turned = rotated_rect_points(box, 90.0f);
  // The top-left corner lies (-50, -30) from the centre (60, 50). A clockwise quarter turn maps
  // (x, y) to (-y, x), which gives (30, -50) and so (90, 0).
  expect_near(turned[0].pos, {90, 0});
  expect_near(turned[1].pos, {90, 50});
  expect_near(turned[4].pos, {30, 100});
  // Every handle keeps its distance from the centre under any turn.
  for (float angle : {17.0f, -30.0f, 135.0f, 359.0f}) {
    ResizeHandles t = rotated_rect_points(box, angle);
    for (int i = 0; i < 8; ++i) {
      auto d = [&](Vec2f p) { return std::hypot(p.x - 60.0f, p.y - 50.0f); };
      EXPECT_NEAR(d(t[static_cast<std::size_t>(i)].pos), d(h[static_cast<std::size_t>(i)].pos), 1e-3);
    }
  }
}

TEST(CanvasGeometryTest, RotatePointsKeepsOrder) {
  // The last two arguments are the sine and then the cosine, here of 90 degrees. Swapped, they
  // would mean no turn and pts[0] would stay at (0, 0).
  auto pts = rotate_points(box_corners({{0, 0}, {10, 10}}), {5, 5}, 1.0f, 0.0f);
  expect_near(pts[0], {10, 0});
  expect_near(pts[1], {10, 10});
  expect_near(pts[2], {0, 10});
  expect_near(pts[3], {0, 0});
}

TEST(CanvasGeometryTest, ResizeCursorTable) {
  struct Case {
    int handle;
    float rotation;
    CanvasCursor cursor;
  };
  // Cursors go in steps of 45 degrees: handle 3 points right, so -30 rounds to the up-right
  // diagonal, and -200, the same as 160, rounds to the horizontal. A rotation that is not finite
  // gives the horizontal cursor, even for corner handle 0.
  const Case cases[] = {
      {0, 0, CanvasCursor::ResizeNWSE}, {4, 0, CanvasCursor::ResizeNWSE}, {2, 0, CanvasCursor::ResizeNESW},
      {6, 0, CanvasCursor::ResizeNESW}, {1, 0, CanvasCursor::ResizeNS},   {5, 0, CanvasCursor::ResizeNS},
      {3, 0, CanvasCursor::ResizeEW},   {7, 0, CanvasCursor::ResizeEW},   {0, 90, CanvasCursor::ResizeNESW},
      {1, 90, CanvasCursor::ResizeEW},  {3, -30, CanvasCursor::ResizeNESW}, {3, 45, CanvasCursor::ResizeNWSE},
      {1, 45, CanvasCursor::ResizeNESW}, {3, -200, CanvasCursor::ResizeEW},
      {0, std::numeric_limits<float>::quiet_NaN(), CanvasCursor::ResizeEW},
      {0, std::numeric_limits<float>::infinity(), CanvasCursor::ResizeEW},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resize_cursor_for_handle(c.handle, c.rotation), c.cursor) << c.handle << " at " << c.rotation;
}

TEST(CanvasGeometryTest, HitTestingFollowsTheStackingOrderAndTheTurn) {
  std::vector<ComicElement> els{element(0, 0, 100, 100), element(50, 50, 100, 100), element(300, 300, 100, 20, 90)};
  els[1].isLocked = true;  // locked elements are found like any other
  struct Case {
    CanvasPoint q;
    int index;  // -1: none
  };
  // Edges count as inside, as (0, 0) and (150, 150) show, and where frames overlap the later
  // element wins. The bar's quarter turn about (350, 310) makes it cover x 340 to 360 and y 260 to
  // 360.
  const Case cases[] = {
      {{10, 10}, 0},  {{60, 60}, 1},  {{150, 150}, 1}, {{0, 0}, 0},     {{100, 100}, 1}, {{151, 10}, -1},
      {{350, 310}, 2},  // centre of the turned bar
      {{305, 310}, -1},  // inside the unturned frame only
      {{350, 265}, 2},   // outside the unturned frame, inside the turned one
  };
  for (const Case& c : cases) {
    auto i = element_index_at_point(els, c.q);
    EXPECT_EQ(i ? static_cast<int>(*i) : -1, c.index) << c.q.x << "," << c.q.y;
  }
  EXPECT_EQ(element_at_point(els, {60, 60}), &els[1]);
  EXPECT_EQ(element_at_point({}, {60, 60}), nullptr);
  // Below 0.01 degree the frame counts as unturned; at 0.02 it turns.
  ComicElement bar = element(0, 0, 1000, 10, 0.005);
  EXPECT_TRUE(element_contains_point(bar, {999, 0}));
  bar.rotationDegrees = 0.02;
  // The turn lowers the bar's right end by about 500 x sin(0.02 degrees) = 0.17, so a point on the
  // old top edge now lies just above the bar.
  EXPECT_FALSE(element_contains_point(bar, {999, 0}));
  // A NaN frame contains nothing.
  ComicElement broken = element(std::numeric_limits<double>::quiet_NaN(), 0, 10, 10);
  EXPECT_FALSE(element_contains_point(broken, {0, 0}));
}

TEST(CanvasGeometryTest, TailHandlesSitAtTheirTipsUnderTurns) {
  ComicElement b = element(0, 0, 200, 100);
  b.kind = ElementKind::Balloon;
  ComicBalloonTail t;
  t.anchor = 0.38;
  t.length = 0.22;
  b.balloonTails = std::vector<ComicBalloonTail>{t};
  auto h = tail_handle_points(b, {0, 0}, 1.0f);
  ASSERT_EQ(h.size(), 1u);
  // x is 0.38 x 200 = 76; y is the bottom edge plus 0.22 of the height, 122.
  expect_near(h[0].pos, {76, 122});
  // Screen placement: origin + page point x zoom.
  expect_near(tail_handle_points(b, {10, 20}, 2.0f)[0].pos, {162, 264});
  // A tip given in the unit frame wins; a half turn mirrors it through the centre.
  t.tip = CanvasPoint{1.0, 0.0};
  b.balloonTails = std::vector<ComicBalloonTail>{t};
  b.rotationDegrees = 180;
  expect_near(tail_handle_points(b, {0, 0}, 1.0f)[0].pos, {0, 100});
  // No tails in the list: no handles; only the older keys: one handle with their fallbacks.
  b.balloonTails = std::vector<ComicBalloonTail>{};
  EXPECT_TRUE(tail_handle_points(b, {0, 0}, 1.0f).empty());
  b.balloonTails.reset();
  b.rotationDegrees = 0;
  auto old = tail_handle_points(b, {0, 0}, 1.0f);
  ASSERT_EQ(old.size(), 1u);
  // Without a list the length falls back to 0.24 of the height, hence y 124.
  expect_near(old[0].pos, {76, 124});
  // Tiny frames count as at least 1 x 1.
  b.frame.size = {0, 0};
  expect_near(tail_handle_points(b, {0, 0}, 1.0f)[0].pos, {0.38f, 1.24f});
}

TEST(CanvasGeometryTest, CornerPointsComeFromTheFreeformListOrTheUnitSquare) {
  ComicElement p = element(10, 20, 100, 50);
  auto square = panel_corner_points(p, {0, 0}, 1.0f);
  ASSERT_EQ(square.size(), 4u);
  expect_near(square[0].pos, {10, 20});
  expect_near(square[2].pos, {110, 70});
  EXPECT_EQ(square[3].number, 3);
  p.freeformPoints = std::vector<CanvasPoint>{{0.5, 0.5}, {1, 0}};
  p.rotationDegrees = 90;
  auto free = panel_corner_points(p, {0, 0}, 1.0f);
  ASSERT_EQ(free.size(), 2u);
  // (0.5, 0.5) is the centre of the frame, so the turn leaves it in place.
  expect_near(free[0].pos, {60, 45});
  expect_near(free[1].pos, {85, 95});  // top-right corner turned a quarter about the centre
  // An empty list is not the same as a missing one: it gives no corners rather than the unit
  // square.
  p.freeformPoints = std::vector<CanvasPoint>{};
  EXPECT_TRUE(panel_corner_points(p, {0, 0}, 1.0f).empty());
}

TEST(CanvasGeometryTest, DragOriginsAndFreeformDefaults) {
  std::vector<ComicElement> els{element(1, 2, 10, 10), element(3, 4, 10, 10), element(5, 6, 10, 10)};
  els[1].isLocked = true;
  std::set<ElementId> ids{els[2].id, els[1].id, els[0].id};
  // The result follows the element list, not the order of the id set, and skips the locked element
  // although its id is selected.
  auto origins = collect_drag_origins(els, ids);
  ASSERT_EQ(origins.size(), 2u);
  EXPECT_EQ(origins[0], (DragOrigin{els[0].id, 1, 2}));
  EXPECT_EQ(origins[1], (DragOrigin{els[2].id, 5, 6}));
  EXPECT_TRUE(collect_drag_origins(els, {}).empty());

  std::optional<std::vector<CanvasPoint>> none;
  // A missing list is filled with the unit square, clockwise from the top left, while a list that
  // is present but empty is kept.
  auto& pts = ensure_freeform_points(none);
  EXPECT_EQ(pts, (std::vector<CanvasPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  std::optional<std::vector<CanvasPoint>> empty = std::vector<CanvasPoint>{};
  EXPECT_TRUE(ensure_freeform_points(empty).empty());
}

}  // namespace
}  // namespace vantrel
