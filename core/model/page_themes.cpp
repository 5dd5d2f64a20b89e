/*
 * Recolours a page in one pass: the paper first, then each unlocked element according to its kind,
 * with text colours going through the element's artwork.
 */
#include "model/page_themes.h"

#include <string>

#include "model/color.h"

namespace vantrel {
namespace {

constexpr std::string_view kFramelessFill = "#00000000";

void set_text_hex(ComicElement& e, std::string_view hex) {
  // An element without artwork is left without it; a theme does not create any.
  if (e.artwork) e.artwork->textHex = std::string(hex);
}

}  // namespace

void apply_page_theme(ComicPage& page, const PageTheme& theme) {
  page.backgroundHex = std::string(theme.paper_hex);
  page.backgroundGradientEndHex.reset();
  // Judged once from the new paper, since it is the same for every frameless caption.
  const bool paper_light = color_is_light(parse_hex_color(theme.paper_hex));
  for (ComicElement& e : page.elements) {
    if (e.isLocked) continue;
    switch (e.kind) {
      case ElementKind::Panel:
        e.fillHex = std::string(theme.panel_fill_hex);
        e.strokeHex = std::string(theme.ink_hex);
        break;
      case ElementKind::Balloon:
        e.fillHex = std::string(theme.balloon_fill_hex);
        e.strokeHex = std::string(theme.ink_hex);
        set_text_hex(e, theme.balloon_text_hex);
        break;
      case ElementKind::Caption:
        // Compared as exact text, and before any fill is written, because the themed fill would
        // erase the mark that makes a caption frameless.
        if (e.fillHex == kFramelessFill) {
          set_text_hex(e, paper_light ? "#1F2328" : "#FFFFFF");
        } else {
          e.fillHex = std::string(theme.caption_fill_hex);
          e.strokeHex = std::string(theme.ink_hex);
          set_text_hex(e, theme.caption_text_hex);
        }
        break;
      case ElementKind::Lettering:
      case ElementKind::Image:
      case ElementKind::Sticker:
        break;
    }
  }
}

}  // namespace vantrel
