// The cursor shape the canvas asks for this frame. The canvas (view and gestures)
// makes the request; the window shell shows it, or ImGui's own cursor without one.
#pragma once

#include <optional>

#include "app/canvas/canvas_view.h"

namespace vantrel::ui {

void request_canvas_cursor(CanvasCursor cursor);
// The request of the frame, cleared by taking it.
std::optional<CanvasCursor> take_canvas_cursor();

}  // namespace vantrel::ui
