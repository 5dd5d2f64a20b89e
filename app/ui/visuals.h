// The interface's look derived from the theme palette.
#pragma once

#include <imgui.h>

#include "app/state/theme_palette.h"

namespace vantrel::ui {

// Width of a slider beside its number field, in logical points.
inline constexpr float kSliderWidth = 118.0f;
// Outline of the selected item, in logical points (accent colour).
inline constexpr float kSelectionOutline = 1.5f;

ImVec4 to_imvec(PaletteColor c, float alpha = 1.0f);

// Installs the look for the palette into `style` (spacing in logical points,
// multiplied by `scale`).
void apply_visuals(const ThemePalette& palette, ImGuiStyle& style, float scale);

}  // namespace vantrel::ui
