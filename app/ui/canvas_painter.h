// Replays the canvas's display list into an ImGui draw list. Textured primitives are
// premultiplied and drawn between two callbacks that switch the blend to
// (1, 1 - src alpha) and back.
#pragma once

#include <imgui.h>

#include "app/canvas/canvas_display_list.h"

namespace vantrel::ui {

void replay_canvas_display_list(ImDrawList* draw, const CanvasDisplayList& list);

}  // namespace vantrel::ui
