// ImGui text fields bound to a std::string (the library's fields take a fixed
// buffer; these grow the string as the user types), and labels drawn at a
// point size that no atlas font has exactly.
#pragma once

#include <string>

#include <imgui.h>

namespace vantrel::ui {

bool input_text_with_hint(const char* label, const char* hint, std::string& text, ImGuiInputTextFlags flags = 0);
bool input_text_multiline(const char* label, std::string& text, const ImVec2& size, ImGuiInputTextFlags flags = 0);

// Logical points to pixels for the window bodies (the interface fonts are built at the content scale).
float ui_scale();

// A label at `size` pixels in the colour, wrapped at `wrap_width` (0: no wrap),
// laid out at the cursor like ImGui's own text.
void sized_text(const char* text, float size, ImU32 colour, float wrap_width = 0.0f);

}  // namespace vantrel::ui
