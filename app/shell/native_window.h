// The main window's handles in the window system (GLFW's native access), for the
// platform layer's watch on drags over the window. Kept apart so that no window
// system header reaches the rest of the shell.
#pragma once

#include "platform/platform.h"

struct GLFWwindow;

namespace vantrel {

platform::NativeWindow native_window_of(GLFWwindow* window);

}  // namespace vantrel
