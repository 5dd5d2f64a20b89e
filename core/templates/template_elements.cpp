/*
 * Builds the panels, balloons, captions and letterings of template pages. Each builder takes a
 * factory element from `make` and overwrites the keys its look fixes; all but the panel builder
 * then reshape the artwork through `artwork_of`. The panel is handed back to the caller, while the
 * others go to the end of the caller's list, so the order of calls is the order of the elements.
 */
#include "templates/template_elements.h"

#include <string>

namespace vantrel {
namespace {

// The factory gets a default point because the frame is replaced whole right after; x and y are
// the frame's origin, not its centre.
ComicElement make(ElementKind kind, double x, double y, double width, double height) {
  ComicElement e = ComicElement::create(kind, CanvasPoint{});
  e.frame = CanvasRect{CanvasPoint{x, y}, CanvasSize{width, height}};
  return e;
}

// The artwork the builders reshape: the factory's, or the default one when a
// kind came without (the factory gives one to every kind used here).
ComicArtwork& artwork_of(ComicElement& e) {
  if (!e.artwork) e.artwork = ComicArtwork::make_default();
  return *e.artwork;
}

// Keeps "no colour" apart from an empty text, and copies the view so that the element does not
// depend on the caller's buffer.
std::optional<std::string> optional_hex(std::optional<std::string_view> hex) {
  if (!hex) return std::nullopt;
  return std::string(*hex);
}

}  // namespace

ComicElement template_panel(double x, double y, double width, double height, double rotation_degrees,
                            std::string_view stroke_hex, double stroke_width, std::string_view fill_hex) {
  ComicElement e = make(ElementKind::Panel, x, y, width, height);
  e.rotationDegrees = rotation_degrees;
  e.strokeHex = std::string(stroke_hex);
  e.strokeWidth = stroke_width;
  e.fillHex = std::string(fill_hex);
  return e;
}

std::size_t template_balloon(std::vector<ComicElement>& elements, std::string_view text, double x, double y,
                             double width, double height, BalloonShape shape,
                             const std::optional<ComicBalloonTail>& tail, std::string_view fill_hex,
                             std::optional<std::string_view> gradient_end_hex, double font_size,
                             double rotation_degrees) {
  ComicElement e = make(ElementKind::Balloon, x, y, width, height);
  e.text = std::string(text);
  e.fillHex = std::string(fill_hex);
  e.rotationDegrees = rotation_degrees;
  e.fontSize = font_size;
  e.balloonTails = std::vector<ComicBalloonTail>{};
  // Copied together with its id: passing one tail for two balloons gives both the same tail id.
  if (tail) e.balloonTails->push_back(*tail);
  e.strokeHex = "#10101A";
  e.strokeWidth = 2.5;
  e.fontName = "Bangers-Regular";
  ComicArtwork& art = artwork_of(e);
  art.shape = shape;
  // Assigned even when absent, which clears a gradient the factory's artwork may carry.
  art.gradientEndHex = optional_hex(gradient_end_hex);
  art.textHex = "#10131D";
  art.bridgeBend = 0.0;
  art.nextBalloonId.reset();
  art.shadow = shape == BalloonShape::Impact;
  // Must come after the last use of `art`, which refers into `e`.
  elements.push_back(std::move(e));
  // An index outlives the reallocation a later append may cause, where a reference would not;
  // inserting or erasing before it still shifts it.
  return elements.size() - 1;
}

void template_caption(std::vector<ComicElement>& elements, std::string_view text, double x, double y,
                      double width, double height, BalloonShape shape, std::string_view fill_hex,
                      std::string_view text_hex, double rotation_degrees, double font_size) {
  ComicElement e = make(ElementKind::Caption, x, y, width, height);
  e.text = std::string(text);
  e.fillHex = std::string(fill_hex);
  e.rotationDegrees = rotation_degrees;
  e.fontSize = font_size;
  // Stroke width and font name are not set here, unlike in the balloon, so they stay the
  // factory's.
  e.strokeHex = "#1C1620";
  e.cornerRadius = 0.0;
  ComicArtwork& art = artwork_of(e);
  art.shape = shape;
  art.textHex = std::string(text_hex);
  art.gradientEndHex.reset();
  art.bridgeBend = 0.0;
  art.shadow = true;
  art.nextBalloonId.reset();
  elements.push_back(std::move(e));
}

// Font size comes before the rotation here, the reverse of the caption; both are doubles, but the
// colours between them differ in type.
void template_lettering(std::vector<ComicElement>& elements, std::string_view text, double x, double y,
                        double width, double height, double font_size, std::string_view fill_hex,
                        std::optional<std::string_view> gradient_end_hex, double rotation_degrees, double warp,
                        double depth) {
  ComicElement e = make(ElementKind::Lettering, x, y, width, height);
  e.text = std::string(text);
  e.fillHex = std::string(fill_hex);
  e.rotationDegrees = rotation_degrees;
  e.fontSize = font_size;
  e.letteringWarp = warp;
  e.letteringDepth = depth;
  e.strokeHex = "#160F18";
  e.strokeWidth = 2.0;
  e.fontName = "Bangers-Regular";
  ComicArtwork& art = artwork_of(e);
  art.gradientEndHex = optional_hex(gradient_end_hex);
  art.shape = BalloonShape::Headline;
  art.textHex = "#10131D";
  art.bridgeBend = 0.0;
  art.shadow = false;
  art.nextBalloonId.reset();
  elements.push_back(std::move(e));
}

}  // namespace vantrel
