// The pointer adapter: clicks at the release, double-clicks at the second release,
// drags started by movement or by holding, hit-tested where the button went down.
#include <gtest/gtest.h>

#include "app/canvas/pointer_tracker.h"

namespace vantrel {
namespace {

struct Frames {
  PointerTracker tracker;
  double t = 0.0;
  CanvasInput step(Vec2f pos, bool down, double dt = 0.016, bool secondary = false) {
    RawPointer raw;
    t += dt;
    raw.time = t;
    raw.pos = pos;
    raw.hovered = true;
    raw.down = {down, secondary, false};
    return tracker.step(raw);
  }
};

TEST(PointerTracker, APressAndReleaseIsAClickAtTheRelease) {
  Frames f;
  CanvasInput a = f.step({10, 10}, true);
  EXPECT_FALSE(a.clicked);
  CanvasInput b = f.step({11, 10}, false);
  EXPECT_TRUE(b.clicked);
  EXPECT_FALSE(b.double_clicked);
  EXPECT_FALSE(b.drag_started || b.drag_stopped);
  f.step({11, 10}, true);
  CanvasInput d = f.step({11, 10}, false);
  EXPECT_TRUE(d.clicked && d.double_clicked);
  // A third click is a single one again; a slow second click is too.
  f.step({11, 10}, true);
  EXPECT_FALSE(f.step({11, 10}, false).double_clicked);
  f.step({11, 10}, true, 1.0);
  EXPECT_FALSE(f.step({11, 10}, false).double_clicked);
}

TEST(PointerTracker, ADragStartsOnMovementWithThePressPositionAndStopsAtTheRelease) {
  Frames f;
  f.step({100, 100}, true);
  CanvasInput a = f.step({102, 100}, true);
  EXPECT_FALSE(a.drag_started);
  CanvasInput b = f.step({130, 100}, true);  // a flick: far in one frame
  EXPECT_TRUE(b.drag_started && b.dragging);
  EXPECT_EQ(b.press, (Vec2f{100, 100}));
  EXPECT_EQ(b.pointer, (Vec2f{130, 100}));
  CanvasInput c = f.step({140, 100}, true);
  EXPECT_TRUE(c.dragging && !c.drag_started);
  CanvasInput d = f.step({140, 100}, false);
  EXPECT_TRUE(d.drag_stopped && !d.clicked && !d.dragging);
}

TEST(PointerTracker, HoldingStillStartsADragAndAPressOffTheCanvasNone) {
  Frames f;
  f.step({5, 5}, true);
  EXPECT_TRUE(f.step({5, 5}, true, kDragStartHoldSeconds + 0.01).drag_started);
  f.step({5, 5}, false);

  RawPointer raw;
  raw.pos = Vec2f{5, 5};
  raw.hovered = false;  // pressed over another window
  raw.down = {true, false, false};
  f.tracker.step(raw);
  raw.down = {false, false, false};
  raw.hovered = true;
  EXPECT_FALSE(f.tracker.step(raw).clicked);
}

TEST(PointerTracker, TheSecondaryButtonClicksAtItsRelease) {
  Frames f;
  EXPECT_FALSE(f.step({5, 5}, false, 0.016, true).secondary_clicked);
  EXPECT_TRUE(f.step({5, 5}, false).secondary_clicked);
  // Pressed on the canvas, let go over another panel: no click.
  f.step({5, 5}, false, 0.016, true);
  RawPointer raw;
  raw.pos = Vec2f{900, 5};
  raw.hovered = false;
  EXPECT_FALSE(f.tracker.step(raw).secondary_clicked);
}

}  // namespace
}  // namespace vantrel
