/*
 * Fills the platform layer's window handle from GLFW's native access, with Win32 or X11 chosen at
 * compile time.
 */
#include "app/shell/native_window.h"

#include <GLFW/glfw3.h>
#ifdef _WIN32
#define GLFW_EXPOSE_NATIVE_WIN32
#else
#define GLFW_EXPOSE_NATIVE_X11
#endif
#include <GLFW/glfw3native.h>

namespace vantrel {

platform::NativeWindow native_window_of(GLFWwindow* window) {
  platform::NativeWindow out;
#ifdef _WIN32
  out.window = reinterpret_cast<std::uintptr_t>(glfwGetWin32Window(window));
#else
  // An X11 window id means something only together with a display connection, so both are handed
  // over.
  out.display = glfwGetX11Display();
  out.window = static_cast<std::uintptr_t>(glfwGetX11Window(window));
#endif
  return out;
}

}  // namespace vantrel
