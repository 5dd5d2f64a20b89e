/*
 * Builds plain view structs from an element for the Style tab and applies the edits its controls
 * make. The views never change the element; each edit writes its field and commits through the
 * session. Shape and ink edits share one rule: an element without an artwork first gets the one
 * from artwork_for_edit, so the outline and ink it shows stay put until the user changes them.
 */
#include "app/inspector/style_sections.h"

#include "render/element_renderer.h"

namespace vantrel {

namespace {

struct FontChoice {
  const char* en;
  const char* zh;
  const char* font_name;
};
// One entry for each slot of ContentFontView::fonts, whose size bounds the loop that reads this
// table; change both together.
constexpr FontChoice kFontChoices[] = {
    {"Comic", "漫画体", "RedHatText"},
    {"Action", "拟声体", "Bangers-Regular"},
    {"Poster", "海报体", "BebasNeue-Regular"},
};

struct ShapeChoice {
  const char* text;
  BalloonShape shape;
};
constexpr ShapeChoice kBalloonShapes[] = {
    {"Oval", BalloonShape::Oval},   {"Rounded", BalloonShape::Rounded}, {"Rough Ink", BalloonShape::Rough},
    {"Thought Cloud", BalloonShape::Thought}, {"Burst", BalloonShape::Burst},   {"Impact", BalloonShape::Impact},
};
constexpr ShapeChoice kCaptionShapes[] = {
    {"Box", BalloonShape::Box}, {"Rounded", BalloonShape::Rounded}, {"Slant", BalloonShape::Slant},
    {"Cut", BalloonShape::Cut},
};

}  // namespace

ContentFontView content_font_view(const ComicElement& element, bool zh) {
  ContentFontView view;
  const std::string name = element.fontName.value_or("");
  for (std::size_t i = 0; i < view.fonts.size(); ++i) {
    const FontChoice& c = kFontChoices[i];
    // Selection compares the stored font name, not the label, so it does not depend on the
    // interface language.
    view.fonts[i] = {zh ? c.zh : c.en, c.font_name, name == c.font_name};
  }
  view.size = slider_view(element.fontSize, kFontSizeStandby, kFontSizeRange);
  view.leading = slider_view(element.lineHeightMultiplier, kLeadingStandby, kLeadingRange);
  return view;
}

void set_text(ComicElement& element, std::string text, EditSession& session) {
  element.text = std::move(text);
  session.commit();
}

void set_font(ComicElement& element, const char* font_name, EditSession& session) {
  element.fontName = font_name;
  session.commit();
}

void set_font_size(ComicElement& element, double size, EditSession& session) {
  store_value(element.fontSize, size, kFontSizeRange, session);
}

void set_leading(ComicElement& element, double leading, EditSession& session) {
  store_value(element.lineHeightMultiplier, leading, kLeadingRange, session);
}

// An index past the table changes nothing and makes no undo step.
void apply_quick_style_preset(ComicElement& element, std::size_t preset, EditSession& session) {
  if (preset >= kQuickStyles.size()) return;
  apply_quick_style(element, kQuickStyles[preset]);
  session.commit();
}

ShapeColorsView shape_colors_view(const ComicElement& element) {
  ShapeColorsView view;
  view.pattern_row = element.kind == ElementKind::Panel;
  view.pattern_text = combo_text(panel_pattern_table(), element.fillPattern);
  // Stays empty for kinds other than balloon and caption, so the loop below adds no chips and
  // chip_columns keeps its 0.
  std::span<const ShapeChoice> shapes;
  if (element.kind == ElementKind::Balloon) {
    shapes = kBalloonShapes;
    view.chip_columns = 2;
  } else if (element.kind == ElementKind::Caption) {
    shapes = kCaptionShapes;
    view.chip_columns = 4;
  }
  // Without an artwork this is the shape an edit would create, so a plain caption shows Box as
  // selected. A stored shape missing from the kind's list selects no chip.
  BalloonShape current = element.artwork ? element.artwork->shape : artwork_for_edit(element).shape;
  for (const ShapeChoice& c : shapes) view.chips.push_back({c.text, c.shape, c.shape == current});
  view.gradient_on = gradient_shown_on(element);
  view.end_colour_row = view.gradient_on;
  view.text_ink_row = element.kind == ElementKind::Balloon || element.kind == ElementKind::Caption;
  return view;
}

// The artwork must exist before its shape is set. Making it through artwork_for_edit also fixes
// the current text ink, so a first click changes only the outline. Clicking the selected chip
// still commits.
void click_shape_chip(ComicElement& element, BalloonShape shape, EditSession& session) {
  if (!element.artwork) element.artwork = artwork_for_edit(element);
  element.artwork->shape = shape;
  session.commit();
}

std::string text_ink_shown(const ComicElement& element) { return drawn_text_ink_hex(element); }

// The new artwork brings the kind's own outline, so a caption whose first edit is its ink stays a
// box.
void set_text_ink(ComicElement& element, std::string hex, EditSession& session) {
  if (!element.artwork) element.artwork = artwork_for_edit(element);
  element.artwork->textHex = std::move(hex);
  session.commit();
}

PanelPhotoView panel_photo_view(const ComicElement& element, bool zh) {
  PanelPhotoView view;
  view.photo = has_photo(element);
  view.import_text = view.photo ? (zh ? "替换照片..." : "Replace...") : (zh ? "导入照片..." : "Add Photo...");
  view.import_selected = !view.photo;
  view.crop_row = view.photo;
  return view;
}

// has_photo looks only at the bytes, but the stored path is cleared with them so that the element
// keeps no reference to the removed picture. The next panel_photo_view then offers the import
// again and hides the crop row.
void remove_photo(ComicElement& element, EditSession& session) {
  element.imageData.reset();
  element.imageStoragePath.reset();
  session.commit();
}

}  // namespace vantrel
