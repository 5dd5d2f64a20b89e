/*
 * Overwrites an element's outline and fill, then its artwork colours, creating the artwork first
 * if there is none.
 */
#include "model/quick_styles.h"

#include <string>

namespace vantrel {

void apply_quick_style(ComicElement& element, const QuickStyle& style) {
  element.fillHex = std::string(style.fill_hex);
  element.strokeHex = std::string(style.stroke_hex);
  element.strokeWidth = style.stroke_width;
  element.strokeStyle = style.line_style;
  // Must run before the reference below is bound, since dereferencing an empty optional is
  // undefined. Existing artwork skips this step and so keeps its shape.
  if (!element.artwork) {
    ComicArtwork art = ComicArtwork::make_default();
    if (element.kind == ElementKind::Caption) art.shape = BalloonShape::Box;
    if (element.kind == ElementKind::Lettering) art.shape = BalloonShape::Headline;
    element.artwork = art;
  }
  ComicArtwork& art = *element.artwork;
  if (style.gradient_end_hex)
    art.gradientEndHex = std::string(*style.gradient_end_hex);
  else
    art.gradientEndHex.reset();
  art.textHex = std::string(style.text_hex);
  art.shadow = style.drop_shadow;
}

}  // namespace vantrel
