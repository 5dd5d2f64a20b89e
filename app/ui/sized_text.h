// Labels drawn at a point size that no atlas font has exactly, and the scale
// from logical points to pixels for the window bodies.
#pragma once

#include <imgui.h>

namespace vantrel::ui {

// Logical points to pixels (the interface fonts are built at the content scale).
float ui_scale();

// A label at `size` pixels in the colour, wrapped at `wrap_width` (0: no wrap),
// laid out at the cursor like ImGui's own text.
void sized_text(const char* text, float size, ImU32 colour, float wrap_width = 0.0f);

}  // namespace vantrel::ui
