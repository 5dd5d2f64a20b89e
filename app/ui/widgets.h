// Small widgets for the parts of the look that ImGui's own widgets lack: the
// accent outline of a hovered widget, the selection outline and sliders whose
// rail is filled up to the handle.
#pragma once

#include <string>

#include <imgui.h>

#include "app/state/theme_palette.h"

namespace vantrel::ui {

// Draws the accent outline around the last item while it is hovered.
void hover_outline(const ThemePalette& palette);
// Draws the 1.5-wide accent outline of a selected item around the last item.
void selection_outline(const ThemePalette& palette);

// Where the filled part of a slider's rail ends: at the grab's left edge, for the
// value's place (0..1) along a frame from x0 to x1.
float slider_fill_end(float frame_x0, float frame_x1, float fraction, float grab_size);
// Fills the rail of a slider whose frame is [frame_min, frame_max] from its left end
// to the handle, in accent, over what ImGui drew.
void fill_slider_rail(const ThemePalette& palette, float fraction, ImVec2 frame_min, ImVec2 frame_max);

// ImGui sliders with the part of the rail before the handle filled in accent.
bool filled_slider_float(const ThemePalette& palette, const char* label, float* value, float min, float max,
                         const char* format = "%.2f", ImGuiSliderFlags flags = 0);
bool filled_slider_int(const ThemePalette& palette, const char* label, int* value, int min, int max);

// A primary action: a button filled with the accent colour, labelled in white.
bool accent_button(const ThemePalette& palette, const char* label);

// True when the last item, a text field, was left with Escape in this frame.
// ImGui then puts back the text the field had when it took focus; a caller
// whose field holds real writing (a script, a balloon's text) keeps the typed
// text instead.
bool left_by_escape();
// A single-line text field on `text` that keeps what was typed when it is left
// with Escape (see left_by_escape). True when the text changed in this frame.
bool typed_text_field(const char* id, std::string& text);

}  // namespace vantrel::ui
