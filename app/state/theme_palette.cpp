/*
 * Builds a palette by unpacking one 24-bit RGB constant per role, the dark or the light one as the
 * flag says; coral and warning are the same in both themes.
 */
#include "app/state/theme_palette.h"

namespace vantrel {

namespace {
constexpr PaletteColor hex(std::uint32_t v) {
  // Red is the top byte, and each cast keeps the low eight bits: 0x155BD0 gives 21, 91, 208.
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}
}  // namespace

ThemePalette ThemePalette::for_theme(bool dark) {
  ThemePalette p;
  p.dark = dark;
  p.panel = hex(dark ? 0x181B20 : 0xFFFFFF);
  p.card = hex(dark ? 0x21252C : 0xF7F8FA);
  p.canvas = hex(dark ? 0x101317 : 0xF3F5F7);
  p.text = hex(dark ? 0xF0F3F6 : 0x1F2328);
  p.weak_text = hex(dark ? 0x949EAA : 0x59636E);
  p.border = hex(dark ? 0x363D48 : 0xD7DCE2);
  p.accent = hex(dark ? 0x3B82F6 : 0x155BD0);
  p.accent_soft = hex(dark ? 0x1E304E : 0xE8F0FE);
  p.coral = hex(0xFF6B57);
  p.success = hex(dark ? 0x22C55E : 0x16A34A);
  p.warning = hex(0xFFCA27);
  p.danger = hex(dark ? 0xDC2626 : 0xCF222E);
  return p;
}

}  // namespace vantrel
