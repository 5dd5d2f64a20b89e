/*
 * Exercises the canvas view from fitting a page to smoothing the wheel. Most cases build a fresh
 * AppFixture, set its zoom, pan or page, and pass it to one view function with a screen area. The
 * outcome is then read back from the app's zoom, pan and fit_requested, or from the view that
 * canvas_view_for derives from them. The wheel smoother is tested apart from the app, as an object
 * that keeps undelivered distance between steps.
 */
#include "app/canvas/canvas_view.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

// The default corner is off the origin, so mapping that forgets the area's position fails. 900 x
// 700 spans x 100 to 1000 and y 50 to 750, with its centre at (550, 400).
ScreenRect area_of(float w, float h, float x = 100.0f, float y = 50.0f) { return {{x, y}, {x + w, y + h}}; }

struct FitCase {
  float w, h;
  bool fits;
  // Compared only in rows that fit; the 0 in the other rows is a filler.
  float zoom;
};

TEST(CanvasViewTest, FitServesTheRequestOnlyInLargeEnoughAreas) {
  // Height limits the first row: 636 / 792 is about 0.803. At 2000 the height alone would give
  // about 2.44, which is cut to 1.5, and at 200 it gives about 0.17, which is raised to 0.35. A
  // side of exactly 80 is refused while 80.5 is served, so the limit itself does not count as
  // large enough.
  const FitCase cases[] = {
      {900, 700, true, (700.0f - 64.0f) / 792.0f},
      {2000, 2000, true, 1.5f},
      {200, 200, true, 0.35f},
      {80, 700, false, 0.0f},
      {700, 80, false, 0.0f},
      {80.5f, 80.5f, true, 0.35f},
  };
  for (const FitCase& c : cases) {
    test::AppFixture f;
    f.app.project.pages[0].width = 612;
    f.app.project.pages[0].height = 792;
    f.app.zoom = 2.0f;
    f.app.pan = {5, 6};
    apply_fit(f.app, area_of(c.w, c.h));
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // An area that is too small leaves the request standing for a later call. Nothing here sets
    // the flag, so these rows rely on the fixture starting with it set.
    EXPECT_EQ(f.app.fit_requested, !c.fits);
    if (c.fits) {
      EXPECT_FLOAT_EQ(f.app.zoom, c.zoom);
      EXPECT_EQ(f.app.pan, (Vec2f{0, 0}));
    } else {
      EXPECT_EQ(f.app.zoom, 2.0f);
    }
  }
  EXPECT_NEAR(fit_zoom(900, 700, 612, 792), 0.803f, 0.001f);
}

// A bad page differs from a small area: the request is dropped instead of kept, and no view can be
// built.
TEST(CanvasViewTest, FitWithoutAValidPageClearsTheRequestAndKeepsTheView) {
  for (int broken = 0; broken < 4; ++broken) {
    test::AppFixture f;
    f.app.zoom = 1.25f;
    f.app.pan = {3, 4};
    if (broken == 0) f.app.current_page = 7;
    if (broken == 1) f.app.project.pages[0].width = std::numeric_limits<double>::quiet_NaN();
    if (broken == 2) f.app.project.pages[0].height = 0;
    // 1e300 is a finite double but far above the largest float, about 3.4e38, so testing the
    // double for finiteness alone would let this page through.
    if (broken == 3) f.app.project.pages[0].width = 1e300;
    apply_fit(f.app, area_of(900, 700));
    EXPECT_FALSE(f.app.fit_requested);
    EXPECT_EQ(f.app.zoom, 1.25f);
    EXPECT_EQ(f.app.pan, (Vec2f{3, 4}));
    EXPECT_FALSE(canvas_view_for(f.app, area_of(900, 700)).has_value()) << broken;
  }
}

TEST(CanvasViewTest, PageAndScreenPointsRoundTrip) {
  test::AppFixture f;
  const float zooms[] = {0.25f, 0.35f, 0.85f, 1.0f, 1.5f, 2.5f};
  // The last point lies outside the page, which shows that the mapping does not clamp to the
  // page's edges.
  const CanvasPoint points[] = {{0, 0}, {612, 792}, {306.5, 12.25}, {-40, 900}};
  for (float z : zooms) {
    f.app.zoom = z;
    f.app.pan = {13, -7};
    auto view = canvas_view_for(f.app, area_of(900, 700));
    ASSERT_TRUE(view);
    // The page rectangle is centred on the area's centre plus the pan.
    ScreenRect page = view->page_rect();
    EXPECT_FLOAT_EQ(page.centre().x, 100 + 450 + 13);
    EXPECT_FLOAT_EQ(page.centre().y, 50 + 350 - 7);
    for (CanvasPoint p : points) {
      CanvasPoint back = view->screen_to_page(view->page_to_screen(p.x, p.y));
      // Screen points are floats, and at zoom 0.25 their rounding error grows fourfold on the way
      // back to the page, hence a tolerance instead of equality.
      EXPECT_NEAR(back.x, p.x, 1e-3) << z;
      EXPECT_NEAR(back.y, p.y, 1e-3) << z;
    }
  }
}

TEST(CanvasViewTest, ElementScreenBoxIsAtLeastEightPoints) {
  test::AppFixture f;
  f.app.zoom = 0.5f;
  auto view = canvas_view_for(f.app, area_of(900, 700));
  ASSERT_TRUE(view);
  ComicElement e = test::make_test_element(ElementKind::Panel, 20);
  // At zoom 0.5 the width of 4 becomes 2 points and is raised to 8, while the height of 100
  // becomes 50 and is kept.
  e.frame.size = {4, 100};
  ScreenRect box = view->element_screen_box(e);
  // The box grows away from its top left corner, so a thin element's box still starts at the
  // element's origin.
  EXPECT_EQ(box.min, view->page_to_screen(20, 10));
  EXPECT_FLOAT_EQ(box.width(), 8.0f);
  EXPECT_FLOAT_EQ(box.height(), 50.0f);
  // NaN compares false with every number, so the order of operands in a minimum decides whether it
  // gets through. Here it must end as the 8 point minimum.
  e.frame.size.width = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FLOAT_EQ(view->element_screen_box(e).width(), 8.0f);
}

TEST(CanvasViewTest, CtrlWheelZoomsAboutThePointer) {
  struct Case {
    float z0, dy;
    float z1;
  };
  // The zoom is multiplied by 1 + dy * 0.002, so 0.85 with a delta of 30 gives 0.85 * 1.06 =
  // 0.901. The third row would reach 4.8 and the fourth 0.06; they stop at the limits 2.5 and
  // 0.25.
  const Case cases[] = {{1.0f, 100, 1.2f}, {1.0f, -100, 0.8f}, {2.4f, 500, 2.5f}, {0.3f, -400, 0.25f}, {0.85f, 30, 0.901f}};
  ScreenRect area = area_of(900, 700);
  for (const Case& c : cases) {
    test::AppFixture f;
    f.app.zoom = c.z0;
    f.app.pan = {20, -30};
    Vec2f pointer{300, 420};
    auto before = canvas_view_for(f.app, area);
    // Must be read before the wheel is applied, because the view used here still has the old zoom
    // and pan.
    CanvasPoint under = before->screen_to_page(pointer);
    apply_wheel(f.app, area, {0, c.dy}, true, pointer);
    EXPECT_NEAR(f.app.zoom, c.z1, 1e-5);
    // The page point under the pointer stays under it.
    Vec2f again = canvas_view_for(f.app, area)->page_to_screen(under.x, under.y);
    EXPECT_NEAR(again.x, pointer.x, 0.01);
    EXPECT_NEAR(again.y, pointer.y, 0.01);
  }
  // Without a pointer the zoom changes and the pan stays.
  test::AppFixture f;
  f.app.zoom = 1.0f;
  f.app.pan = {20, -30};
  apply_wheel(f.app, area, {0, 100}, true, std::nullopt);
  EXPECT_FLOAT_EQ(f.app.zoom, 1.2f);
  EXPECT_EQ(f.app.pan, (Vec2f{20, -30}));
}

TEST(CanvasViewTest, PlainWheelPansAndIgnoresTinyDeltas) {
  struct Case {
    Vec2f delta;
    Vec2f pan;
  };
  // Each unit of delta pans by 0.8. The cutoff judges the delta as a whole: an x of 0.05 counts
  // beside a y of 0.2, although 0.1 on both axes is ignored.
  const Case cases[] = {{{0, 50}, {0, 40}}, {{0.1f, 0.1f}, {0, 0}}, {{-10, 0}, {-8, 0}}, {{0.05f, 0.2f}, {0.04f, 0.16f}}};
  for (const Case& c : cases) {
    test::AppFixture f;
    apply_wheel(f.app, area_of(900, 700), c.delta, false, Vec2f{1, 1});
    EXPECT_NEAR(f.app.pan.x, c.pan.x, 1e-6);
    EXPECT_NEAR(f.app.pan.y, c.pan.y, 1e-6);
    EXPECT_FLOAT_EQ(f.app.zoom, 0.85f);
  }
  // Absurd deltas never leave a non-finite view behind.
  test::AppFixture f;
  // The three calls share one fixture, so a NaN kept by the second would spoil the third, which
  // must end at the 2.5 limit.
  apply_wheel(f.app, area_of(900, 700), {std::numeric_limits<float>::infinity(), 0}, false, std::nullopt);
  apply_wheel(f.app, area_of(900, 700), {0, std::numeric_limits<float>::quiet_NaN()}, true, Vec2f{1, 1});
  apply_wheel(f.app, area_of(900, 700), {0, 1e30f}, true, Vec2f{1, 1});
  EXPECT_TRUE(std::isfinite(f.app.pan.x) && std::isfinite(f.app.pan.y));
  EXPECT_TRUE(std::isfinite(f.app.zoom));
  EXPECT_FLOAT_EQ(f.app.zoom, 2.5f);
}

TEST(CanvasViewTest, DragPanAndItsCursors) {
  struct Case {
    bool space, dragging, primary, middle, hovered;
    Vec2f pan;
    std::optional<CanvasCursor> cursor;
  };
  // Panning takes a middle drag, or a primary drag with space held. Space without a drag shows the
  // open hand, but only while the canvas is hovered.
  const Case cases[] = {
      {false, true, false, true, true, {5, 6}, CanvasCursor::Grabbing},
      {true, true, true, false, true, {5, 6}, CanvasCursor::Grabbing},
      {true, false, false, false, true, {0, 0}, CanvasCursor::OpenHand},
      {true, false, false, false, false, {0, 0}, std::nullopt},
      {false, true, true, false, true, {0, 0}, std::nullopt},  // a primary drag is the gestures' business
  };
  for (const Case& c : cases) {
    test::AppFixture f;
    // A served fit resets the pan to zero, which would hide the pan checked below.
    f.app.fit_requested = false;
    CanvasViewInput in;
    in.space_held = c.space;
    in.dragging = c.dragging;
    in.primary_down = c.primary;
    in.middle_down = c.middle;
    in.hovered = c.hovered;
    // Set in every row, so the rows without a drag also show that a stray delta is ignored.
    in.drag_delta = {5, 6};
    EXPECT_EQ(canvas_view_step(f.app, area_of(900, 700), in), c.cursor);
    EXPECT_EQ(f.app.pan, c.pan);
  }
}

TEST(CanvasViewTest, WheelSmootherSpreadsANotchAndAddsUpToItsFullDistance) {
  WheelSmoother s;
  Vec2f first = s.step({0, 1}, false);
  EXPECT_GT(first.y, 0.0f);
  EXPECT_LT(first.y, WheelSmoother::kPointsPerNotch);
  float total = first.y;
  for (int i = 0; i < 40; ++i) total += s.step({0, 0}, false).y;
  EXPECT_FLOAT_EQ(total, WheelSmoother::kPointsPerNotch);
  // Once the notch is spent the step is exactly zero, not an ever smaller remainder.
  EXPECT_EQ(s.step({0, 0}, false), (Vec2f{0, 0}));
  // With the flag set nothing is spread: two notches arrive at once as 100 points.
  EXPECT_EQ(s.step({0, 2}, true), (Vec2f{0, 100}));
  EXPECT_FALSE(s.busy());
}

TEST(CanvasViewTest, WheelSmootherHandsOutANotchInTheSameTimeAtAnyFrameRate) {
  // Frames of 1/60, 1/30 and 1/15 s (the last beyond the longest step counted), and a
  // first frame after a long wait: the notch adds up exactly, within about 0.2 s
  // of frames no longer than the longest step.
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 15.0f}) {
    SCOPED_TRACE(dt);
    WheelSmoother s;
    // The 5 s must be cut to the longest step, or this one frame would hand out the whole notch.
    float total = s.step({0, 1}, false, 5.0f).y;  // the frame after an idle wait
    EXPECT_LT(total, WheelSmoother::kPointsPerNotch);
    float elapsed = std::min(dt, WheelSmoother::kMaxStepSeconds);
    // Ends only when the smoother reports that nothing is left, so one that never finishes would
    // hang here instead of failing.
    while (s.busy()) {
      total += s.step({0, 0}, false, dt).y;
      elapsed += std::min(dt, WheelSmoother::kMaxStepSeconds);
    }
    EXPECT_FLOAT_EQ(total, WheelSmoother::kPointsPerNotch);
    EXPECT_LE(elapsed, 0.2f);
  }
}

}  // namespace
}  // namespace vantrel
