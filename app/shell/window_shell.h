// The main window on GLFW with an OpenGL 3.3 core context and Dear ImGui: it
// creates the window, builds the application and runs the frame loop until the
// window closes.
#pragma once

#include "app/shell/command_line.h"
#include "util/result.h"

namespace vantrel {

// Returns once the window has closed; an error when the window could not start.
Status run_window_shell(const StartOptions& options);

}  // namespace vantrel
