// The Style tab's sections without a window: what CONTENT & FONT, QUICK
// STYLES, SHAPE & COLORS and PANEL PHOTO show for an element, and the edits
// their controls make (each ends with snapshot and `changed`).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/inspector/kit_edits.h"
#include "model/quick_styles.h"

namespace vantrel {

// ---- CONTENT & FONT (balloon, caption, lettering)
struct FontChip {
  const char* text = "";
  const char* font_name = "";
  bool selected = false;
};
inline constexpr ValueRange kFontSizeRange{10.0, 96.0};
inline constexpr double kFontSizeStandby = 16.0;
inline constexpr ValueRange kLeadingRange{0.85, 2.0};
inline constexpr double kLeadingStandby = 1.12;

struct ContentFontView {
  std::array<FontChip, 3> fonts;
  SliderView size;
  SliderView leading;
};
ContentFontView content_font_view(const ComicElement& element, bool chinese);
void set_text(ComicElement& element, std::string text, EditSession& session);
void set_font(ComicElement& element, const char* font_name, EditSession& session);
void set_font_size(ComicElement& element, double size, EditSession& session);
void set_leading(ComicElement& element, double leading, EditSession& session);

// ---- QUICK STYLES
void apply_quick_style_preset(ComicElement& element, std::size_t preset, EditSession& session);

// ---- SHAPE & COLORS
struct ShapeChip {
  const char* text = "";
  BalloonShape shape = BalloonShape::Oval;
  bool selected = false;
};
struct ShapeColorsView {
  bool pattern_row = false;         // panel only
  const char* pattern_text = "";
  int chip_columns = 0;             // 2 for a balloon, 4 for a caption, 0: no chips
  std::vector<ShapeChip> chips;     // row by row
  bool gradient_on = false;
  bool end_colour_row = false;      // shown while the gradient is on
  bool text_ink_row = false;        // balloon and caption
};
ShapeColorsView shape_colors_view(const ComicElement& element);
void click_shape_chip(ComicElement& element, BalloonShape shape, EditSession& session);
// The Text Ink row of a balloon or caption: the artwork's text colour, or, without an artwork,
// the colour the text is drawn in. Only looking never changes the element: the artwork is made
// (a caption: box) when the user picks a colour, as one edit.
std::string text_ink_shown(const ComicElement& element);
void set_text_ink(ComicElement& element, std::string hex, EditSession& session);

// ---- PANEL PHOTO (panel, image, sticker)
struct PanelPhotoView {
  bool photo = false;
  const char* import_text = "";
  bool import_selected = false;  // "Add Photo..." is highlighted, "Replace..." not
  bool crop_row = false;         // Reset Crop and Remove Photo, only with a photo
};
PanelPhotoView panel_photo_view(const ComicElement& element, bool chinese);
// Drops the photo's bytes and stored path; its other settings stay.
void remove_photo(ComicElement& element, EditSession& session);

}  // namespace vantrel
