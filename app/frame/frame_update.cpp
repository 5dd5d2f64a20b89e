/*
 * Runs the logic steps of one frame in a fixed order and collects in `out` what they ask of the
 * window. Each step goes through run_guarded separately, so the steps after one that ran out of
 * memory still run. The keyboard step comes after the title step, so a title change caused by a
 * key goes out one frame later.
 */
#include "app/frame/frame_update.h"

#include "app/frame/keyboard.h"
#include "app/frame/out_of_memory_guard.h"
#include "app/frame/screenshot_tour.h"
#include "app/jobs/background_jobs.h"

namespace vantrel {

namespace {
constexpr double kExportPollSeconds = 0.08;
}

std::string window_title_for(const EditorApp& app) {
  return "Vantrel — " + app.project.title + (app.dirty ? " *" : "");
}

void update_title(EditorApp& app, WindowCommands& out) {
  std::string title = window_title_for(app);
  // Compared with the last title sent, so a frame without a change leaves out.title untouched.
  if (title == app.window_title) return;
  app.window_title = title;
  out.title = std::move(title);
}

void guard_close(EditorApp& app, const FrameInput& input, WindowCommands& out) {
  // close_confirmed lets a close through while the project is still dirty; without it the same
  // request would be cancelled again.
  if (!input.close_requested || !app.dirty || app.close_confirmed) return;
  out.cancel_close = true;
  app.pending_action = PendingAction::close();
}

void poll_jobs(EditorApp& app, WindowCommands& out) {
  if (poll_export(app)) out.repaint_after(kExportPollSeconds);
  poll_autosave(app);
}

void start_autosave_if_due(EditorApp& app) {
  if (autosave_due(app, app.services().now())) start_autosave(app);
}

void read_drag_over(EditorApp& app, const FrameInput& input) {
  app.files_dragged_over = app.services().files_dragged_over(input.window_holds_button);
}

bool run_frame_logic(EditorApp& app, FrameInput& input, WindowCommands& out) {
  // Each step on its own: one that runs out of memory costs only itself.
  run_guarded(app, [&] { read_drag_over(app, input); });
  run_guarded(app, [&] { update_title(app, out); });
  run_guarded(app, [&] { guard_close(app, input, out); });
  run_guarded(app, [&] { poll_jobs(app, out); });
  run_guarded(app, [&] { start_autosave_if_due(app); });
  run_guarded(app, [&] { run_keyboard_step(app, input); });
  if (app.smoke_dir) run_guarded(app, [&] { run_tour_step(app, input, out); });
  // Read after the other steps, so a language the tour has just switched is the one drawn in this
  // frame.
  return app.chinese;
}

}  // namespace vantrel
