// When the next frame comes: at once while something is pending, else at the
// first timed event the loop knows of, else only on input.
#include "app/frame/frame_pacing.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;

// One situation and the pacing expected from it. set_up gets the app, the drawing flags and the
// window commands because next_frame_pacing reads all three; a want without wait_seconds means
// that only input brings the next frame.
struct Case {
  const char* name;
  std::function<void(AppFixture&, DrawingPending&, WindowCommands&)> set_up;
  FramePacing want;
};

TEST(FramePacing, DrawsWhilePendingWaitsForTheFirstTimedEventElseOnlyForInput) {
  const Case cases[] = {
      {"nothing pending, nothing timed", [](AppFixture&, DrawingPending&, WindowCommands&) {}, {false, std::nullopt}},
      // Pending: the next frame follows at once.
      {"a wheel notch being handed out", [](AppFixture&, DrawingPending& d, WindowCommands&) { d.wheel_smoothing = true; },
       {true, std::nullopt}},
      {"a Tab's focus move", [](AppFixture&, DrawingPending& d, WindowCommands&) { d.focus_move = true; },
       {true, std::nullopt}},
      {"an interface atlas with new characters on the way",
       [](AppFixture&, DrawingPending& d, WindowCommands&) { d.interface_atlas = true; }, {true, std::nullopt}},
      {"pictures still to draw or arriving", [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.repaint_requested = true; },
       {true, std::nullopt}},
      {"an export running", [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.exporting = true; },
       {true, std::nullopt}},
      {"an autosave running", [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.autosaving = true; },
       {true, std::nullopt}},
      {"files dragged over the window", [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.files_dragged_over = true; },
       {true, std::nullopt}},
      {"the screenshot tour", [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.smoke_dir = "/tmp/tour"; },
       {true, std::nullopt}},
      {"a frame asked for now", [](AppFixture&, DrawingPending&, WindowCommands& o) { o.repaint_now = true; },
       {true, std::nullopt}},
      // Timed: wait for input at most until then.
      {"unsaved changes, 10 s since the last autosave",
       [](AppFixture& f, DrawingPending&, WindowCommands&) {
         // Without this flag the same 10 s give no wait at all, as the row without unsaved changes
         // below expects.
         f.app.dirty = true;
         // 10 s since the last autosave leaves 5.0 s to wait, so the interval these rows pin is 15
         // s.
         f.app.last_autosave = f.services.now() - 10s;
       },
       {false, 5.0}},
      {"unsaved changes, the autosave overdue",
       [](AppFixture& f, DrawingPending&, WindowCommands&) {
         f.app.dirty = true;
         // This is 5 s past the 15 s interval: the wait stops at 0.0 instead of going negative,
         // and draw_now stays false all the same.
         f.app.last_autosave = f.services.now() - 20s;
       },
       {false, 0.0}},
      {"no unsaved changes: no autosave to wait for",
       [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.last_autosave = f.services.now() - 10s; },
       {false, std::nullopt}},
      {"a fresh status message",
       [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.status = {{"Saved", f.services.now() - 1s}}; },
       {false, 0.25}},
      {"a status message about to go",
       [](AppFixture& f, DrawingPending&, WindowCommands&) {
         // A message lasts 4.5 s, so one 4.4 s old leaves 0.1 s. The fresh one above has 3.5 s
         // left yet expects 0.25, so the wait for a status message is capped at that.
         f.app.status = {{"Saved", f.services.now() - 4400ms}};
       },
       {false, 0.1}},
      {"a status message gone",
       [](AppFixture& f, DrawingPending&, WindowCommands&) { f.app.status = {{"Saved", f.services.now() - 5s}}; },
       {false, std::nullopt}},
      {"a press held still", [](AppFixture&, DrawingPending& d, WindowCommands&) { d.pointer_hold_seconds = 0.3; },
       {false, 0.3}},
      {"the caret's blink", [](AppFixture&, DrawingPending& d, WindowCommands&) { d.caret_blink_seconds = 0.6; },
       {false, 0.6}},
      {"the earliest of several",
       [](AppFixture& f, DrawingPending& d, WindowCommands& o) {
         // Three sources compete: the blink at 0.6 s, the repaint at 0.08 s and an autosave a full
         // 15 s off. Only the smallest is reported.
         d.caret_blink_seconds = 0.6;
         o.repaint_after(0.08);
         f.app.dirty = true;
         f.app.last_autosave = f.services.now();
       },
       {false, 0.08}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    // Set before set_up so that a row can overwrite it; rows that leave it alone start with an
    // autosave just done.
    f.app.last_autosave = f.services.now();
    DrawingPending drawing;
    WindowCommands out;
    c.set_up(f, drawing, out);
    // The expected waits hold to 1e-9 s only if services.now() gives the same instant here as it
    // gave in set_up.
    FramePacing got = next_frame_pacing(f.app, drawing, out, f.services.now());
    EXPECT_EQ(got.draw_now, c.want.draw_now);
    // ASSERT, since both optionals are dereferenced below; a mismatch ends the whole test, so
    // later rows do not run.
    ASSERT_EQ(got.wait_seconds.has_value(), c.want.wait_seconds.has_value());
    if (got.wait_seconds) {
      EXPECT_NEAR(*got.wait_seconds, *c.want.wait_seconds, 1e-9);
    }
    // frame_pending must agree with draw_now in each row, so a new pending source has to show in
    // both results.
    EXPECT_EQ(frame_pending(f.app, drawing, out), c.want.draw_now);
  }
}

}  // namespace
}  // namespace vantrel
