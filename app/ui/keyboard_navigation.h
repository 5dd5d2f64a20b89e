// Keyboard navigation between widgets on Dear ImGui 1.86. ImGui's own
// navigation moves the focus with the arrows and activates with Space; on top of
// it this module makes Tab and Shift+Tab move through every widget of a window
// in the order they are drawn (ImGui 1.86 tabs between text fields only) and on
// into the next panel of the main window, lets Return activate the focused widget
// as Space does, and keeps Space and the arrows away from the navigation while
// no widget shows keyboard focus, so the canvas has them. A pointer click hides
// the focus; Escape takes it away.
//
// Per frame, in this order: hold_keys (before ImGui::NewFrame; its answer goes
// into the frame's FrameInput), ImGui::NewFrame, after_new_frame, the drawing,
// ImGui::Render, after_render.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/frame/frame_io.h"

namespace vantrel::ui {

// Who has the keyboard, as the last frame left it.
struct KeyboardHolder {
  bool text_field = false;  // a text field is being typed into
  bool focus_ring = false;  // a widget shows keyboard focus
  bool menu = false;        // a menu, drop-down or other popup is open
  // Space, the arrows and Delete belong to the canvas.
  bool canvas() const { return !text_field && !focus_ring && !menu; }
};

// Turns navigation on; after the back end has filled io.KeyMap. `panels` names
// the main window's panel windows in the order Tab goes through them.
void enable_keyboard_navigation(ImGuiIO& io, std::vector<std::string> panels);
void disable_keyboard_navigation();

// Before ImGui::NewFrame: who has the keyboard, and the frame's key routing that
// follows from it. `keys` are the frame's key presses (Tab and Escape are read).
KeyboardHolder hold_keys(ImGuiIO& io, const std::vector<KeyEvent>& keys);
void after_new_frame();
void after_render();

// Flags of a scroll area inside a panel or a window: Tab goes through its widgets
// together with the window's.
inline constexpr ImGuiWindowFlags kNavScrollArea = ImGuiWindowFlags_NavFlattened;

// The focus ring on the last item while it shows keyboard focus. ImGui's own
// buttons draw theirs; a widget drawn over an invisible button calls this.
void focus_ring();

// Space is down and the canvas has it.
bool canvas_space_held();
// A Tab's focus move still needs frames.
bool focus_move_pending();

// Where the focused widget is, when one shows keyboard focus (window points).
struct FocusedRect {
  ImVec2 min, max;
};
std::optional<FocusedRect> focused_widget_rect();

}  // namespace vantrel::ui
