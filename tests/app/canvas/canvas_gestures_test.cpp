// The pointer gestures fed scripted frames: each gesture's result and undo step,
// the thresholds, handles and rotation, locked elements, the move clamp, the
// marquee, the double-click and the right-click selection; and the pure pieces
// (the resize table, the unit point, the move clamp).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/canvas/canvas_geometry.h"
#include "app/support/gesture_script.h"

namespace vantrel {
namespace {

using test::element_at;
using test::GestureScript;

// One scripted gesture: setup prepares the page, script sends the frames including the release,
// and check looks at the result before run_case takes the step back. undo_steps is exact, so 0
// also means that the document must not change.
struct GestureCase {
  const char* name;
  std::function<void(GestureScript&)> setup;   // elements and selection
  std::function<void(GestureScript&)> script;  // the frames
  std::size_t undo_steps;                      // 0 or 1
  std::function<void(GestureScript&)> check;   // the document and selection after
};

// Runs one case on a fresh script and tests what holds for each gesture: it ends idle, leaves no
// snap lines and records the stated number of undo steps. With a step, it then undoes and compares
// the document with the copy taken before the frames.
void run_case(const GestureCase& c) {
  SCOPED_TRACE(c.name);
  GestureScript g;
  c.setup(g);
  // Taken after setup, so that the elements added there are part of the state an undo must bring
  // back.
  ComicProject before = g.f.app.project.clone();
  g.f.app.dirty = false;
  c.script(g);
  EXPECT_TRUE(g.f.app.drag.is_idle());
  EXPECT_TRUE(g.f.app.guide_xs.empty() && g.f.app.guide_ys.empty());
  // A wrong count returns from run_case, so check and the undo comparison are skipped for this
  // case while the loop goes on with the next.
  ASSERT_EQ(g.f.app.undo_stack.size(), c.undo_steps);
  c.check(g);
  if (c.undo_steps == 0) {
    // Selection is kept in the app and not in the project, so a gesture that just selects leaves
    // the document equal and the dirty flag down.
    EXPECT_EQ(g.f.app.project, before);
    EXPECT_FALSE(g.f.app.dirty);
  } else {
    EXPECT_EQ(g.f.app.undo_stack.back(), before);
    EXPECT_NE(g.f.app.project, before);
    g.f.app.undo();
    EXPECT_EQ(g.f.app.project, before);
  }
}

void select_first(GestureScript& g) { g.f.app.select_element(g.el(0).id); }
// The panel spans x 100 to 300 and y 100 to 200, so (150, 150) is inside it and well away from its
// handles.
void one_panel(GestureScript& g) { g.add(element_at(ElementKind::Panel, 100, 100, 200, 100)); }

TEST(CanvasGestures, ScriptedGesturesChangeWhatTheyShouldWithOneUndoStep) {
  // The (1, 0.9) drag is 1.35 points long and stays below the threshold. A move of -79 puts the
  // left edge at 21, which snaps to 18. The far-left move asks for x -650 and is held at 20 - 200
  // = -180, which leaves 20 points of the 200-point panel on the page.
  const GestureCase cases[] = {
      {"a click selects and changes nothing", one_panel, [](GestureScript& g) { g.click(g.at(150, 150)); }, 0,
       [](GestureScript& g) { EXPECT_EQ(g.f.app.selected, g.el(0).id); }},
      {"a drag below the threshold moves nothing", one_panel,
       [](GestureScript& g) { g.hold_drag(g.at(150, 150), g.at(151, 150.9)); }, 0,
       [](GestureScript& g) { EXPECT_EQ(g.f.app.selected, g.el(0).id); }},
      {"a move by (40, 30) at zoom 1", one_panel,
       [](GestureScript& g) { g.drag(g.at(150, 150), g.at(190, 180)); }, 1,
       [](GestureScript& g) { EXPECT_EQ(g.el(0).frame.origin, (CanvasPoint{140, 130})); }},
      {"a move snaps its left edge to the margin at 18", one_panel,
       [](GestureScript& g) { g.drag(g.at(150, 150), g.at(150 - 79, 150)); }, 1,
       [](GestureScript& g) { EXPECT_EQ(g.el(0).frame.origin, (CanvasPoint{18, 100})); }},
      {"moving far left keeps 20 points on the page", one_panel,
       [](GestureScript& g) { g.drag(g.at(150, 150), g.at(-600, 150)); }, 1,
       [](GestureScript& g) { EXPECT_EQ(g.el(0).frame.origin.x, 20 - 200); }},
      {"a locked element is selected and not moved",
       [](GestureScript& g) { g.add(element_at(ElementKind::Panel, 100, 100, 200, 100)).isLocked = true; },
       [](GestureScript& g) { g.drag(g.at(150, 150), g.at(250, 250)); }, 0,
       [](GestureScript& g) { EXPECT_EQ(g.f.app.selected, g.el(0).id); }},
      {"a group moves only its unlocked member",
       [](GestureScript& g) {
         g.add(element_at(ElementKind::Panel, 100, 100, 100, 100));
         g.add(element_at(ElementKind::Panel, 300, 300, 100, 100)).isLocked = true;
         g.f.app.select_element(g.el(0).id);
         g.f.app.toggle_multi_select(g.el(1).id);
       },
       [](GestureScript& g) { g.drag(g.at(150, 150), g.at(190, 150)); }, 1,
       [](GestureScript& g) {
         EXPECT_EQ(g.el(0).frame.origin, (CanvasPoint{140, 100}));
         EXPECT_EQ(g.el(1).frame.origin, (CanvasPoint{300, 300}));
       }},
      {"a Shift-press that deselects drags nothing",
       [](GestureScript& g) {
         g.add(element_at(ElementKind::Panel, 100, 100, 100, 100));
         g.add(element_at(ElementKind::Panel, 300, 300, 100, 100));
         g.f.app.select_element(g.el(0).id);
         g.f.app.toggle_multi_select(g.el(1).id);
         // With Shift down the press toggles the panel under it. That panel is already selected,
         // so it leaves the selection and there is nothing to drag.
         g.shift = true;
       },
       [](GestureScript& g) { g.drag(g.at(150, 150), g.at(250, 150)); }, 0,
       [](GestureScript& g) { EXPECT_EQ(g.f.app.selected_ids, (std::set<ElementId>{g.el(1).id})); }},
      {"the bottom-right handle grows the frame, the top-left corner stays",
       [](GestureScript& g) {
         one_panel(g);
         select_first(g);
       },
       [](GestureScript& g) { g.drag(g.at(300, 200), g.at(330, 220)); }, 1,
       [](GestureScript& g) {
         EXPECT_EQ(g.el(0).frame, (CanvasRect{{100, 100}, {230, 120}}));
       }},
      {"the left handle stops at width 28 with the right edge fixed",
       [](GestureScript& g) {
         // The drag of 400 to the right would turn the width negative (200 - 400). The minimum of
         // 28 applies and the origin becomes 300 - 28 = 272, so the right edge stays at 300.
         one_panel(g);
         select_first(g);
       },
       [](GestureScript& g) { g.drag(g.at(100, 150), g.at(500, 150)); }, 1,
       [](GestureScript& g) { EXPECT_EQ(g.el(0).frame, (CanvasRect{{272, 100}, {28, 100}})); }},
      {"a tail drag sets the tip under the pointer",
       [](GestureScript& g) {
         ComicElement& b = g.add(element_at(ElementKind::Balloon, 100, 100, 200, 100));
         b.balloonTails = std::vector<ComicBalloonTail>{ComicBalloonTail::create()};
         // Tips are in units of the frame: (0.5, 1.5) is page point (200, 250), where the drag
         // begins.
         b.balloonTails->front().tip = CanvasPoint{0.5, 1.5};
         select_first(g);
       },
       [](GestureScript& g) { g.drag(g.at(200, 250), g.at(160, 300)); }, 1,
       [](GestureScript& g) {
         ASSERT_TRUE(g.el(0).balloonTails && g.el(0).balloonTails->front().tip);
         // The release at (160, 300) gives (160 - 100) / 200 = 0.3 across and (300 - 100) / 100 =
         // 2.0 down.
         EXPECT_NEAR(g.el(0).balloonTails->front().tip->x, 0.3, 1e-6);
         EXPECT_NEAR(g.el(0).balloonTails->front().tip->y, 2.0, 1e-6);
       }},
      {"a tail tip stops at 5",
       [](GestureScript& g) {
         ComicElement& b = g.add(element_at(ElementKind::Balloon, 100, 100, 100, 50));
         b.balloonTails = std::vector<ComicBalloonTail>{ComicBalloonTail::create()};
         // The tip starts at page point (150, 175). The release at y 700 would give (700 - 100) /
         // 50 = 12, which is limited to 5.
         b.balloonTails->front().tip = CanvasPoint{0.5, 1.5};
         select_first(g);
       },
       [](GestureScript& g) { g.drag(g.at(150, 175), g.at(150, 700)); }, 1,
       [](GestureScript& g) { EXPECT_EQ(g.el(0).balloonTails->front().tip->y, 5.0); }},
      {"a corner drag with corner editing on",
       [](GestureScript& g) {
         one_panel(g);
         select_first(g);
         // (300, 100) is the place of a resize handle as well as of a corner; with this flag on,
         // the drag writes the corner list.
         g.f.app.edit_corners = true;
       },
       [](GestureScript& g) { g.drag(g.at(300, 100), g.at(320, 90)); }, 1,
       [](GestureScript& g) {
         ASSERT_TRUE(g.el(0).freeformPoints);
         // The four points are the unit square with point 1 moved: (320 - 100) / 200 = 1.1 and (90
         // - 100) / 100 = -0.1. Corners may lie outside the frame.
         EXPECT_EQ(g.el(0).freeformPoints->size(), 4u);
         EXPECT_NEAR((*g.el(0).freeformPoints)[1].x, 1.1, 1e-6);
         EXPECT_NEAR((*g.el(0).freeformPoints)[1].y, -0.1, 1e-6);
         EXPECT_TRUE(g.f.app.edit_corners);
       }},
      {"Alt pans a panel's photo, stopping at 400",
       [](GestureScript& g) {
         ComicElement& p = g.add(element_at(ElementKind::Panel, 100, 100, 200, 100));
         // Three bytes are no real picture, but panning needs just the data to be there.
         p.imageData = ImageData(std::vector<std::uint8_t>{1, 2, 3});
         g.alt = true;
       },
       [](GestureScript& g) { g.drag(g.at(150, 150), g.at(150 + 500, 150 - 30)); }, 1,
       [](GestureScript& g) {
         EXPECT_EQ(g.el(0).imageOffsetX, 400.0);
         EXPECT_EQ(g.el(0).imageOffsetY, -30.0);
         EXPECT_EQ(g.el(0).frame.origin, (CanvasPoint{100, 100}));
       }},
      {"a rubber band selects the boxes it touches, the topmost primary",
       [](GestureScript& g) {
         g.add(element_at(ElementKind::Panel, 100, 100, 50, 50));
         // The left edge is at x 200, exactly where the band ends, so touching counts as a hit.
         g.add(element_at(ElementKind::Panel, 200, 100, 50, 50));
         g.add(element_at(ElementKind::Panel, 400, 400, 50, 50));
       },
       [](GestureScript& g) { g.drag(g.at(90, 90), g.at(200, 120)); }, 0,
       [](GestureScript& g) {
         EXPECT_EQ(g.f.app.selected_ids, (std::set<ElementId>{g.el(0).id, g.el(1).id}));
         EXPECT_EQ(g.f.app.selected, g.el(1).id);
       }},
      {"a rubber band of 6 points selects nothing",
       [](GestureScript& g) {
         // The panel is selected beforehand, so the empty set at the end shows that the press on
         // bare page cleared it.
         g.add(element_at(ElementKind::Panel, 100, 100, 50, 50));
         g.f.app.select_element(g.el(0).id);
       },
       [](GestureScript& g) { g.drag(g.at(300, 300), g.at(306, 306)); }, 0,
       [](GestureScript& g) { EXPECT_TRUE(g.f.app.selected_ids.empty()); }},
      {"Shift and a rubber band add to the selection",
       [](GestureScript& g) {
         g.add(element_at(ElementKind::Panel, 100, 100, 50, 50));
         g.add(element_at(ElementKind::Panel, 300, 300, 50, 50));
         g.f.app.select_element(g.el(0).id);
         // Shift keeps the first panel selected through a press on bare page; the band then adds
         // the second and makes it the primary.
         g.shift = true;
       },
       [](GestureScript& g) { g.drag(g.at(290, 290), g.at(320, 320)); }, 0,
       [](GestureScript& g) {
         EXPECT_EQ(g.f.app.selected_ids.size(), 2u);
         EXPECT_EQ(g.f.app.selected, g.el(1).id);
       }},
  };
  for (const GestureCase& c : cases) run_case(c);
}

TEST(CanvasGestures, AMoveLatchesItsThresholdSoMovingBackReachesTheStart) {
  GestureScript g;
  g.add(element_at(ElementKind::Panel, 100, 100, 100, 100));  // nothing to snap to near it
  g.frame(g.at(150, 150), true);
  g.frame(g.at(160, 150), true);
  EXPECT_EQ(g.el(0).frame.origin.x, 110);
  g.frame(g.at(151, 150), true);  // 1 point from the press: still follows
  EXPECT_EQ(g.el(0).frame.origin.x, 101);
  g.frame(g.at(150, 150), true);
  EXPECT_EQ(g.el(0).frame.origin.x, 100);
  g.frame(g.at(150, 150), false);
  // The undo step stays although the panel ends where it began, for the document did change during
  // the move.
  EXPECT_EQ(g.f.app.undo_stack.size(), 1u);
}

TEST(CanvasGestures, SnapLinesShowDuringTheMoveAndGoAtTheRelease) {
  GestureScript g;
  g.add(element_at(ElementKind::Panel, 100, 100, 100, 50));
  g.frame(g.at(150, 150), true);
  g.frame(g.at(150 + 153, 150), true);  // x 253: the centre 303 snaps to 306
  // The panel is 100 wide, so snapping its centre to 306 puts the left edge at 306 - 50 = 256.
  EXPECT_EQ(g.el(0).frame.origin.x, 256);
  EXPECT_EQ(g.f.app.guide_xs, (std::vector<double>{306}));
  g.frame(g.at(700, 150), true);  // off the element: the gesture keeps its cursor
  EXPECT_EQ(g.effects.back().cursor, CanvasCursor::Move);
  g.frame(g.at(150 + 153, 150), true);
  g.frame(g.at(150 + 153, 150), false);
  EXPECT_TRUE(g.f.app.guide_xs.empty());
}

TEST(CanvasGestures, ATailDragChangesOnItsFirstFrameAndWritesTheListForm) {
  {
    SCOPED_TRACE("a default tail, held still on its handle");
    GestureScript g;
    ComicElement& b = g.add(element_at(ElementKind::Balloon, 100, 100, 200, 100));
    b.balloonTails = std::vector<ComicBalloonTail>{ComicBalloonTail::create()};
    select_first(g);
    HandlePoint h = tail_handle_points(g.el(0), g.view.origin, g.view.zoom)[0];
    // The pointer does not move between press and release. Tail drags have no threshold, so this
    // already writes a tip and makes an undo step, unlike a panel move.
    g.hold_drag(h.pos, h.pos);
    ASSERT_EQ(g.f.app.undo_stack.size(), 1u);
    ASSERT_TRUE(g.el(0).balloonTails->front().tip);
    // While no tip is stored, the handle's place is worked out from the tail's other values; the
    // drag stores that same place. The tolerance allows for the handle's screen position being a
    // float.
    EXPECT_NEAR(g.el(0).balloonTails->front().tip->x, 0.38, 1e-4);
    EXPECT_NEAR(g.el(0).balloonTails->front().tip->y, 1.28, 1e-4);
  }
  {
    SCOPED_TRACE("only the older single-tail keys");
    GestureScript g;
    ComicElement& b = g.add(element_at(ElementKind::Balloon, 100, 100, 200, 100));
    // With no list the handle comes from the older keys. The drag has to turn them into a list of
    // one tail, within the same undo step.
    b.balloonTails.reset();
    b.balloonTailAnchor = 0.5;
    select_first(g);
    HandlePoint h = tail_handle_points(g.el(0), g.view.origin, g.view.zoom)[0];
    g.drag(h.pos, {h.pos.x + 20, h.pos.y + 10});
    ASSERT_TRUE(g.el(0).balloonTails);
    EXPECT_EQ(g.el(0).balloonTails->size(), 1u);
    EXPECT_EQ(g.f.app.undo_stack.size(), 1u);
  }
}

TEST(CanvasGestures, ATurnedLeftHandleResizeKeepsTheRightEdgeFixedOnThePage) {
  // Turning is about the frame's centre, and the centre shifts when the width changes, so the
  // origin has to be corrected for the far edge to stay in place.
  for (double rotation : {30.0, 90.0}) {
    SCOPED_TRACE(rotation);
    GestureScript g;
    ComicElement& e = g.add(element_at(ElementKind::Panel, 200, 200, 200, 100));
    e.rotationDegrees = rotation;
    select_first(g);
    CanvasPoint right_mid = unit_to_page(g.el(0), {1.0, 0.5});
    CanvasPoint left_mid = unit_to_page(g.el(0), {0.0, 0.5});
    // Along the panel's own x axis this drag is about 496 at 30 degrees and 300 at 90. Both are
    // more than the 200-point width, so both turns also reach the minimum width.
    g.drag(g.at(left_mid.x, left_mid.y), g.at(left_mid.x + 400, left_mid.y + 300));
    CanvasPoint after = unit_to_page(g.el(0), {1.0, 0.5});
    EXPECT_NEAR(after.x, right_mid.x, 1e-3);
    EXPECT_NEAR(after.y, right_mid.y, 1e-3);
    EXPECT_EQ(g.el(0).rotationDegrees, rotation);
    EXPECT_EQ(g.f.app.undo_stack.size(), 1u);
  }
}

TEST(CanvasGestures, ResizeTableKeepsTheOppositePointAndTheMinimum) {
  // Each resize starts from this rectangle and not from the last result, so the offsets do not add
  // up.
  const CanvasRect start{{100, 100}, {200, 100}};
  // The unit point of each handle and of the one opposite it.
  const CanvasPoint unit[8] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
  for (double rotation : {0.0, 30.0, 90.0})
    for (int handle = 0; handle < 8; ++handle) {
      SCOPED_TRACE(testing::Message() << "rotation " << rotation << " handle " << handle);
      ComicElement e = element_at(ElementKind::Panel, 100, 100, 200, 100);
      e.rotationDegrees = rotation;
      // Handles are numbered round the box, so the one four further on is opposite: 0 pairs with 4
      // and 3 with 7.
      CanvasPoint fixed_unit = unit[(handle + 4) % 8];
      CanvasPoint fixed = unit_to_page(e, fixed_unit);
      // The first offset is an ordinary small one. The second is large enough to run into the
      // minimum, for example with handle 4 unturned, where the width would be 200 - 900.
      for (CanvasPoint d : {CanvasPoint{15, -10}, CanvasPoint{-900, 700}}) {
        e.frame = resize_frame(start, rotation, handle, d);
        EXPECT_GE(e.frame.size.width, 28.0);
        EXPECT_GE(e.frame.size.height, 28.0);
        CanvasPoint now = unit_to_page(e, fixed_unit);
        EXPECT_NEAR(now.x, fixed.x, 1e-6);
        EXPECT_NEAR(now.y, fixed.y, 1e-6);
      }
    }
}

TEST(CanvasGestures, TheUnitPointInvertsTheTailHandleUnderRotation) {
  ComicElement e = element_at(ElementKind::Balloon, 30, 40, 200, 100);
  for (double rotation : {0.0, -30.0, 90.0, 137.5}) {
    e.rotationDegrees = rotation;
    CanvasPoint q = unit_to_page(e, {0.38, 1.22});
    CanvasPoint u = page_to_unit(e, q);
    EXPECT_NEAR(u.x, 0.38, 1e-9);
    EXPECT_NEAR(u.y, 1.22, 1e-9);
  }
}

TEST(CanvasGestures, TheMoveClampOnAPageTooSmallStaysBetweenItsLimits) {
  ComicPage page = ComicPage::create(1);
  page.width = 10;
  page.height = 10;
  ComicElement e = element_at(ElementKind::Panel, 0, 0, 5, 5);
  // The limits for x are 20 - 5 = 15 from the element and 10 - 20 = -10 from the page, so the
  // lower one is above the upper. They are taken in sorted order: 100 gives 15, -100 gives -10 and
  // 0 stays. std::clamp is undefined for limits the wrong way round.
  EXPECT_EQ(clamp_move(page, e, {100, -100}), (CanvasPoint{15, -10}));
  EXPECT_EQ(clamp_move(page, e, {0, 0}), (CanvasPoint{0, 0}));
  CanvasPoint nan = clamp_move(page, e, {std::nan(""), 3});
  // NaN compares false with both limits, so a plain clamp would pass it on into the frame.
  EXPECT_FALSE(std::isnan(nan.x));
}

TEST(CanvasGestures, DoubleClickOpensTheEditorOnUnlockedTextAndThePhotoDialogOnPanels) {
  GestureScript g;
  g.add(element_at(ElementKind::Balloon, 100, 100, 100, 60));
  g.add(element_at(ElementKind::Caption, 300, 100, 100, 60)).isLocked = true;
  g.add(element_at(ElementKind::Panel, 100, 400, 100, 60));
  g.double_click(g.at(150, 130));
  EXPECT_EQ(g.f.app.inline_edit, g.el(0).id);
  EXPECT_TRUE(g.f.app.inline_focus);
  EXPECT_EQ(g.f.app.undo_stack.size(), 1u);  // the checkpoint before the typing

  g.double_click(g.at(350, 130));  // locked text: selected, no editor
  EXPECT_EQ(g.f.app.selected, g.el(1).id);
  // The double-click on the caption also ended the editing begun on the balloon.
  EXPECT_FALSE(g.f.app.inline_edit);
  EXPECT_EQ(g.f.app.undo_stack.size(), 1u);

  std::size_t dialogs = g.f.services.dialog_calls.size();
  g.double_click(g.at(150, 430));  // a panel: the image dialog (cancelled by the fake)
  EXPECT_EQ(g.f.services.dialog_calls.size(), dialogs + 1);
  g.el(2).isLocked = true;
  g.double_click(g.at(150, 430));
  EXPECT_EQ(g.f.services.dialog_calls.size(), dialogs + 1);
}

TEST(CanvasGestures, AClickEndsInPlaceEditingUnlessItHitsTheEditedElement) {
  GestureScript g;
  g.add(element_at(ElementKind::Balloon, 100, 100, 100, 60));
  g.add(element_at(ElementKind::Panel, 300, 300, 100, 60));
  g.f.app.inline_edit = g.el(0).id;
  g.click(g.at(150, 130));
  EXPECT_EQ(g.f.app.inline_edit, g.el(0).id);
  g.time += 1.0;  // not a double-click
  g.click(g.at(350, 330));
  EXPECT_FALSE(g.f.app.inline_edit);
}

TEST(CanvasGestures, RightClickKeepsAMultiSelectionHoldingTheElementAndOpensTheMenu) {
  GestureScript g;
  g.add(element_at(ElementKind::Panel, 100, 100, 100, 100));
  g.add(element_at(ElementKind::Panel, 300, 100, 100, 100));
  g.add(element_at(ElementKind::Panel, 100, 400, 100, 100));
  g.f.app.select_element(g.el(0).id);
  g.f.app.toggle_multi_select(g.el(1).id);
  // The element hit belongs to the selection, so both stay selected and the hit one becomes the
  // primary. The later clicks show the other outcomes: an element outside the selection replaces
  // it and bare page clears it.
  g.right_click(g.at(150, 150));
  EXPECT_TRUE(g.effects.back().open_context_menu);
  EXPECT_EQ(g.f.app.selected, g.el(0).id);
  EXPECT_EQ(g.f.app.selected_ids.size(), 2u);
  g.right_click(g.at(150, 450));
  EXPECT_EQ(g.f.app.selected_ids, (std::set<ElementId>{g.el(2).id}));
  g.right_click(g.at(600, 600));
  EXPECT_FALSE(g.f.app.selected);
  EXPECT_TRUE(g.f.app.selected_ids.empty());
}

TEST(CanvasGestures, CornerEditingStaysWhenTheSelectedPanelIsPressedAndEndsOnAnother) {
  GestureScript g;
  g.add(element_at(ElementKind::Panel, 100, 100, 200, 100));
  g.add(element_at(ElementKind::Panel, 100, 400, 200, 100));
  select_first(g);
  g.f.app.edit_corners = true;
  g.drag(g.at(200, 150), g.at(210, 150));
  EXPECT_TRUE(g.f.app.edit_corners);
  g.drag(g.at(200, 450), g.at(210, 450));
  EXPECT_FALSE(g.f.app.edit_corners);
}

TEST(CanvasGestures, HoverCursorsFollowHandlesRotationAndLocks) {
  GestureScript g;
  ComicElement& e = g.add(element_at(ElementKind::Panel, 100, 100, 200, 100));
  e.rotationDegrees = 90;
  g.add(element_at(ElementKind::Panel, 400, 400, 50, 50)).isLocked = true;
  select_first(g);
  // Sends one frame with the button up and returns the cursor which that frame asked for; an empty
  // value means that the canvas asks for none.
  auto hover = [&](Vec2f p) {
    g.frame(p, false);
    return g.effects.back().cursor;
  };
  ResizeHandles h = rotated_rect_points(g.view.element_screen_box(g.el(0)), 90);
  EXPECT_EQ(hover(h[0].pos), CanvasCursor::ResizeNESW);
  EXPECT_EQ(hover(h[1].pos), CanvasCursor::ResizeEW);
  EXPECT_EQ(hover(g.at(200, 150)), CanvasCursor::Move);
  g.add(element_at(ElementKind::Image, 100, 500, 50, 50)).imageData = ImageData(std::vector<std::uint8_t>{1});
  g.alt = true;  // Alt over a photo: the open hand
  EXPECT_EQ(hover(g.at(125, 525)), CanvasCursor::OpenHand);
  g.alt = false;
  EXPECT_EQ(hover(g.at(425, 425)), std::nullopt);  // locked
  EXPECT_EQ(hover(g.at(600, 700)), std::nullopt);  // empty page
  g.el(0).isLocked = true;  // a locked primary's handles do not respond
  EXPECT_EQ(hover(h[0].pos), std::nullopt);
}

TEST(CanvasGestures, NothingRunsWhileSpaceIsHeld) {
  GestureScript g;
  one_panel(g);
  // Built by hand so that press, drag start and drag come in one frame. Space alone must hold the
  // gesture and the selection back.
  CanvasInput in;
  in.space_held = in.drag_started = in.dragging = in.primary_down = true;
  in.press = in.pointer = g.at(150, 150);
  canvas_gesture_step(g.f.app, g.view, in);
  EXPECT_TRUE(g.f.app.drag.is_idle());
  EXPECT_FALSE(g.f.app.selected);
}

TEST(CanvasGestures, AReleaseWithSpaceHeldStillEndsTheGesture) {
  {
    SCOPED_TRACE("a move that snapped");
    GestureScript g;
    g.add(element_at(ElementKind::Panel, 100, 100, 100, 50));
    g.frame(g.at(150, 150), true);
    g.frame(g.at(150 + 153, 150), true);
    ASSERT_FALSE(g.f.app.guide_xs.empty());
    g.space = true;  // Space pressed mid-drag pans; the button is let go while it is down
    g.frame(g.at(150 + 153, 150), true);
    // If this release were ignored, the drag would stay active with no button down and the snap
    // lines would remain.
    g.frame(g.at(150 + 153, 150), false);
    EXPECT_TRUE(g.f.app.drag.is_idle());
    EXPECT_TRUE(g.f.app.guide_xs.empty() && g.f.app.guide_ys.empty());
    EXPECT_EQ(g.f.app.undo_stack.size(), 1u);
  }
  {
    SCOPED_TRACE("a rubber band");
    GestureScript g;
    one_panel(g);
    g.frame(g.at(50, 50), true);
    g.frame(g.at(120, 120), true);
    g.space = true;
    // The selection is made at this release, so ignoring it would lose the result as well as leave
    // the band.
    g.frame(g.at(120, 120), false);
    EXPECT_TRUE(g.f.app.drag.is_idle());  // no rubber band left painted
    EXPECT_EQ(g.f.app.selected, g.el(0).id);
  }
}

TEST(CanvasGestures, AnUndoDuringAMoveEndsIt) {
  GestureScript g;
  one_panel(g);
  g.frame(g.at(150, 150), true);
  g.frame(g.at(170, 150), true);
  ASSERT_EQ(g.el(0).frame.origin.x, 120);
  // This takes back the move's own undo step, so the document under the drag is now an earlier
  // one.
  g.f.app.undo();  // Ctrl+Z with the button still down
  g.frame(g.at(190, 150), true);
  g.frame(g.at(190, 150), false);
  EXPECT_EQ(g.el(0).frame.origin.x, 100);  // the undone state, not moved again without an undo step
  EXPECT_TRUE(g.f.app.undo_stack.empty());
  EXPECT_TRUE(g.f.app.drag.is_idle());
  g.f.app.redo();
  // 120 is the position at the time of the undo, not the 140 that the later frame asked for.
  EXPECT_EQ(g.el(0).frame.origin.x, 120);
}

TEST(CanvasGestures, AnElementDeletedDuringTheDragIsLeftAlone) {
  GestureScript g;
  one_panel(g);
  g.frame(g.at(150, 150), true);
  g.frame(g.at(170, 150), true);
  // The gesture is left with a target that no longer exists; the next frames have to notice that
  // and still end cleanly.
  g.page().elements.clear();
  g.frame(g.at(190, 150), true);
  g.frame(g.at(190, 150), false);
  EXPECT_TRUE(g.f.app.drag.is_idle());
}

}  // namespace
}  // namespace vantrel
