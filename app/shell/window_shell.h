// The main window on GLFW with an OpenGL 3.3 core context and Dear ImGui: it
// creates the window, builds the application and runs the frame loop until the
// window closes.
#pragma once

#include "app/shell/command_line.h"
#include "util/result.h"

namespace vantrel {

// Returns once the window has closed; an error when the window could not start.
Status run_window_shell(const StartOptions& options);

// The window's sizes are logical points. Where the window system counts its
// screen units in pixels (X11, Windows) they are multiplied by the content
// scale; where its units are already logical they stay as given.
int points_to_screen_units(int points, float content_scale, bool screen_units_are_pixels);

}  // namespace vantrel
