// The main window on GLFW with an OpenGL 3.3 core context and Dear ImGui: it
// creates the window, builds the application and runs the frame loop until the
// window closes.
#pragma once

#include <string>

#include "app/shell/command_line.h"
#include "util/result.h"

namespace vantrel {

struct EditorApp;

// Returns once the window has closed; an error when the window could not start.
Status run_window_shell(const StartOptions& options);

// The window's sizes are logical points. Where the window system counts its
// screen units in pixels (X11, Windows) they are multiplied by the content
// scale; where its units are already logical they stay as given.
int points_to_screen_units(int points, float content_scale, bool screen_units_are_pixels);

// What the user types into the interface outside the document (the script, the
// template search): the font atlas takes in its characters as they are typed.
std::string typed_interface_texts(const EditorApp& app);

}  // namespace vantrel
