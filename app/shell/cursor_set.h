// The mouse cursors of the window. GLFW 3.3 has no diagonal, four-way or hand-grab
// cursors (and ImGui's GLFW back end shows the arrow for them), so those are drawn here
// as small bitmaps; the shell shows the canvas's request, or ImGui's own cursor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <imgui.h>

#include "app/canvas/canvas_view.h"

struct GLFWwindow;
struct GLFWcursor;

namespace vantrel {

// A drawn cursor: straight RGBA rows, top first, with its hot spot.
struct CursorBitmap {
  int size = 0;
  int hot_x = 0, hot_y = 0;
  std::vector<std::uint8_t> rgba;
};

enum class DrawnCursor : std::uint8_t { ResizeNWSE, ResizeNESW, Move, OpenHand, Grabbing };
// Black shapes with a white rim on transparency, `size` pixels square (at least 16).
CursorBitmap draw_cursor(DrawnCursor shape, int size);

// The shape to show: the canvas's request wins over ImGui's cursor.
enum class ShownCursor : std::uint8_t {
  Arrow, TextInput, PointingHand, ResizeEW, ResizeNS, ResizeNWSE, ResizeNESW, Move, OpenHand, Grabbing, Hidden
};
ShownCursor shown_cursor(std::optional<CanvasCursor> canvas, ImGuiMouseCursor imgui);

class CursorSet {
 public:
  // Makes the cursors for the window; `scale` is the content scale.
  void create(float scale);
  // Shows `shape` on the window when it differs from the last one shown.
  void show(GLFWwindow* window, ShownCursor shape);
  void destroy();

 private:
  std::array<GLFWcursor*, 11> cursors_{};
  std::optional<ShownCursor> shown_;
};

}  // namespace vantrel
