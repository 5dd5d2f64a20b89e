// The per-frame update's steps before drawing: title, close guard, job polls,
// autosave, keyboard, screenshot tour and the frame language. The drawing
// layer then lays out the panels and windows with the language returned.
#pragma once

#include "app/frame/frame_io.h"
#include "app/state/editor_app.h"

namespace vantrel {

// Runs steps 1 to 8; returns the frame language (true: Chinese).
bool run_frame_logic(EditorApp& app, FrameInput& input, WindowCommands& out);

void update_title(EditorApp& app, WindowCommands& out);
void guard_close(EditorApp& app, const FrameInput& input, WindowCommands& out);
void poll_jobs(EditorApp& app, WindowCommands& out);
void start_autosave_if_due(EditorApp& app);
// Asks the platform whether something is dragged over the window (the drop overlay).
void read_drag_over(EditorApp& app, const FrameInput& input);

// The window title for the project: "Vantrel — {title}" plus " *" when dirty.
std::string window_title_for(const EditorApp& app);

}  // namespace vantrel
