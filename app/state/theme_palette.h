// The interface's two colour themes: twelve opaque colours by role.
#pragma once

#include <cstdint>

namespace vantrel {

struct PaletteColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PaletteColor&) const = default;
};

struct ThemePalette {
  bool dark = false;
  PaletteColor panel, card, canvas, text, weak_text, border, accent, accent_soft, coral, success, warning, danger;

  // Sets the dark flag and fills all twelve colours from that theme's column.
  static ThemePalette for_theme(bool dark);
  bool operator==(const ThemePalette&) const = default;
};

}  // namespace vantrel
