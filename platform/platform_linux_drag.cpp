// Drags from other programs over the main window, on X11. GLFW answers the XDND
// messages itself and reports only the drop, so the drag is read from the X
// server: while a program drags, it owns the XdndSelection selection and holds the
// pointer grabbed with a button down; the drag is over the window while the
// pointer lies inside it. The window itself saw no press then (the grab is the
// other program's), which tells a drag from the user's own press in the window.
#include <X11/Xlib.h>

#include "platform/platform.h"

namespace vantrel::platform {

namespace {

// The watched window, on GLFW's own connection (the interface thread only).
Display* g_display = nullptr;
Window g_window = 0;
Atom g_xdnd_selection = 0;

constexpr unsigned int kButtonMasks = Button1Mask | Button2Mask | Button3Mask;  // not the wheel's

}  // namespace

void watch_drags_over(const NativeWindow& window) {
  g_display = static_cast<Display*>(window.display);
  g_window = static_cast<Window>(window.window);
  g_xdnd_selection = g_display ? XInternAtom(g_display, "XdndSelection", False) : 0;
}

void stop_watching_drags() {
  g_display = nullptr;
  g_window = 0;
}

bool drag_over_window(bool window_holds_button) {
  if (!g_display || !g_window || !g_xdnd_selection || window_holds_button) return false;
  // One round trip in the common case (no button held); the others only while one is.
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(g_display, g_window, &root, &child, &root_x, &root_y, &x, &y, &mask)) return false;
  if (!(mask & kButtonMasks)) return false;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(g_display, g_window, &attributes)) return false;
  if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) return false;
  Window owner = XGetSelectionOwner(g_display, g_xdnd_selection);
  return owner != None && owner != g_window;
}

}  // namespace vantrel::platform
