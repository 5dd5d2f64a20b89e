#include "app/frame/frame_pacing.h"

#include <algorithm>
#include <chrono>

#include "app/jobs/background_jobs.h"
#include "app/views/status_bar_view.h"

namespace vantrel {

namespace {

double seconds_between(Instant from, Instant to) { return std::chrono::duration<double>(to - from).count(); }

void wait_at_most(std::optional<double>& wait, std::optional<double> seconds) {
  if (!seconds) return;
  const double s = std::max(0.0, *seconds);
  if (!wait || s < *wait) wait = s;
}

}  // namespace

bool frame_pending(const EditorApp& app, const DrawingPending& drawing, const WindowCommands& out) {
  // A drag from another program over the window sends events only while it moves.
  return out.repaint_now || app.smoke_dir || app.exporting || app.autosaving || app.repaint_requested ||
         app.files_dragged_over || drawing.wheel_smoothing || drawing.focus_move || drawing.interface_atlas;
}

FramePacing next_frame_pacing(const EditorApp& app, const DrawingPending& drawing, const WindowCommands& out,
                              Instant now) {
  if (frame_pending(app, drawing, out)) return {true, std::nullopt};
  std::optional<double> wait;
  wait_at_most(wait, out.repaint_after_seconds);
  if (std::optional<Instant> due = next_autosave_time(app)) wait_at_most(wait, seconds_between(now, *due));
  if (app.status) {
    // The status bar looks again every quarter second while its message shows, and
    // once more when the message is due to go.
    const double age = seconds_between(app.status->second, now);
    if (age < kStatusMessageSeconds) wait_at_most(wait, std::min(kStatusRepaintSeconds, kStatusMessageSeconds - age));
  }
  wait_at_most(wait, drawing.pointer_hold_seconds);
  wait_at_most(wait, drawing.caret_blink_seconds);
  return {false, wait};
}

}  // namespace vantrel
