// The interface's look derived from the theme palette.
#pragma once

#include <imgui.h>

#include "app/state/theme_palette.h"

namespace vantrel::ui {

ImVec4 to_imvec(PaletteColor c, float alpha = 1.0f);

// Installs the look for the palette into `style` (spacing in logical points,
// multiplied by `scale`).
void apply_visuals(const ThemePalette& palette, ImGuiStyle& style, float scale);

}  // namespace vantrel::ui
