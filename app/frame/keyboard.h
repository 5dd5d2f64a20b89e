// The keyboard step: Escape's one job, then the shortcuts while no text field
// has focus. Space, the arrows and Delete are the canvas's only while no widget
// shows keyboard focus and no menu is open.
#pragma once

#include "app/frame/frame_io.h"
#include "app/state/editor_app.h"

namespace vantrel {

void run_keyboard_step(EditorApp& app, FrameInput& input);

// Which shortcut rows reach the document this frame.
struct ShortcutRoute {
  bool shortcuts = false;  // the Ctrl keys and PageUp/PageDown
  bool nudge = false;      // the arrows
  bool remove = false;     // Delete and Backspace
  bool operator==(const ShortcutRoute&) const = default;
};
// None while a text field has focus. The arrows and Delete go to a widget that
// shows keyboard focus or to an open menu. Delete and Backspace never reach
// the document while the in-place editor is open, focused or not.
ShortcutRoute shortcut_route(const EditorApp& app, const FrameInput& input);

// Escape's cases in order; true when one applied (no shortcut runs then).
bool handle_escape(EditorApp& app);
void run_shortcuts(EditorApp& app, FrameInput& input, const ShortcutRoute& route);

// Consumes this frame's presses of Ctrl+`key` (Shift required when `shift`);
// true when at least one was consumed. Extra modifiers do not prevent a match.
bool consume_ctrl(FrameInput& input, Key key, bool shift = false);
// True when `key` went down this frame, whatever modifiers were held.
bool pressed(const FrameInput& input, Key key);
bool zoom_in_pressed(FrameInput& input);
bool delete_pressed(const FrameInput& input);

// Zoom steps of the shortcuts: +-0.15 within 0.25..2.5.
float stepped_zoom(float zoom, float step);

}  // namespace vantrel
