// Drawing pieces shared by the bars and dialog windows: the interface scale,
// fonts with a fallback, accent buttons, tooltips, vertical separators and the
// export spinner.
#pragma once

#include <string>

#include <imgui.h>

#include "app/state/theme_palette.h"

namespace vantrel::ui {

// Logical points to pixels, read from the default font's size.
float interface_scale();

// `font`, or the default font while the atlas lacks it (tests without fonts).
ImFont* font_or_default(ImFont* font);

// A button filled with the accent colour, its label white and bold.
bool accent_button(const ThemePalette& palette, const char* label, bool enabled = true);
// Width of `accent_button` with this label, in pixels.
float accent_button_width(const char* label);

// Shows `text` as a tooltip while the last item is hovered (also when disabled).
void tooltip_on_hover(const std::string& text);

// A vertical separator on the current row, `spacing` points after the last item
// (the next item keeps the same gap itself).
void row_separator(float spacing_points);

// A text in `font`, vertically centred on the row's frame height.
void centred_text(ImFont* font, ImVec4 color, const char* text);

// A small turning arc in the accent colour, as tall as a line of text.
void spinner(const ThemePalette& palette);

}  // namespace vantrel::ui
