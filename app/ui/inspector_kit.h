// The inspector widget kit: the ImGui side of every section card, row, chip,
// field, slider, colour row, toggle and combo box the inspector draws. Sizes
// are in logical points (multiplied by the interface scale). The edits are in
// app/inspector/kit_edits.h; these functions draw and report.
//
// Ids: every widget here takes a fixed id, never user text; user text is drawn
// with TextUnformatted or the draw list, never as a label or a format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

#include "app/inspector/inspector_frame.h"
#include "app/inspector/kit_edits.h"
#include "app/state/theme_palette.h"

namespace vantrel::ui {

// ---- Fonts, scale and width
float kit_scale();
// The width from the cursor to the right edge of the open section card's body
// (or of the window's content outside a card).
float kit_avail_width();
// The interface font of that size (10.5, 11, 11.5, 12, 15.5) and weight; null
// (the default font) before the fonts are installed.
ImFont* kit_font(float points, bool strong);

// ---- Section card: a titled, framed body spanning the available width.
void begin_section_card(const ThemePalette& palette, const char* title);
void end_section_card();
// Forgets the cards of a drawing cut short (running out of memory) before their end.
void discard_open_section_cards();
template <class Body>
void section_card(const ThemePalette& palette, const char* title, Body&& body) {
  begin_section_card(palette, title);
  body();
  end_section_card();
}

// A wrapped label in the weak-text colour at `points` (not strong): hints and counts.
void weak_label(const ThemePalette& palette, const char* text, float points);

// ---- Rows
// Draws the label and moves the cursor so a control `control_width` wide ends
// flush with the right edge. `label_points` is 12 (11 inside a field card).
void labeled_row(const ThemePalette& palette, const char* label, float control_width, float label_points = 12.0f);

// A row of n equal columns (manual widths: the toolkit's columns would split
// the draw list the cards already use).
class ColumnRow {
 public:
  explicit ColumnRow(int n);
  // Moves to column i (in order) and returns its width.
  float column(int i);
  float width() const { return width_; }

 private:
  int n_;
  float x0_, width_, gap_;
};

// ---- Buttons (each returns whether it was clicked or activated from the keyboard)
bool show_chip_button(const ThemePalette& palette, bool selected, const char* text, ImVec2 size = {0, 0});
inline bool plain_button(const ThemePalette& palette, const char* text, ImVec2 size = {0, 0}) {
  return show_chip_button(palette, false, text, size);
}
// The label is strong at `points` (11.5 in a column; the default size across a card).
bool danger_button(const ThemePalette& palette, const char* text, ImVec2 size, float points = 11.5f);
inline constexpr float kDefaultTextPoints = 14.5f;  // the default font's size
// A selectable entry showing user text as it stands (no "##" parsing, no format).
bool selectable_text(const char* id, const std::string& text, bool selected);

// ---- Reporting widgets: write the working value, return whether it changed.
// A framed drag field with a one-letter label; `width` is the card's width.
bool field_card(const ThemePalette& palette, const char* id, const char* label, double& value, ValueRange range,
                float speed, const char* suffix, float width);
float slider_row_width();
// The rail is filled from its left end to the handle.
bool slider_row(const ThemePalette& palette, const char* id, double& value, ValueRange range);
// A labelled slider row on a working value; `store` writes it on a change.
template <class Store>
void slider_line(const ThemePalette& palette, const char* label, const char* id, SliderView view, Store&& store) {
  labeled_row(palette, label, slider_row_width());
  double value = view.value;
  if (slider_row(palette, id, value, view.range)) store(value);
}
float colour_row_width();
bool colour_row(const char* id, const SwatchList& swatches, const ThemePalette& palette, std::string& target);

// ---- Self-contained editors: they store the snapshot and set `changed` themselves.
float toggle_width();
void gradient_toggle(ComicElement& element, EditSession& session);
void shadow_toggle(ComicElement& element, EditSession& session);
void flag_toggle(const char* id, bool shown, std::optional<bool>& flag, EditSession& session);
void page_gradient_toggle(ComicPage& page, EditSession& session);
void edit_corners_toggle(bool& edit_corners);
float rotation_field_width();
void rotation_field(ComicElement& element, EditSession& session);
float page_name_field_width();
void page_name_field(ComicPage& page, EditSession& session);
float balloon_tails_list_width(bool chinese, bool has_tails);
void balloon_tails_list(const ThemePalette& palette, bool chinese, ComicElement& element,
                        const std::vector<ComicBalloonTail>& tails, EditSession& session);

float combo_width();
// The combo boxes on an enumeration key: an absent key shows the first entry.
template <class E>
void enum_combo(const ComboTable& table, std::optional<E>& target, EditSession& session) {
  ImGui::SetNextItemWidth(combo_width());
  auto current = static_cast<std::uint8_t>(target.value_or(static_cast<E>(0)));
  // The id text names the combo; it is never shown.
  if (!ImGui::BeginCombo((std::string("##") + table.id).c_str(), combo_text(table, target))) return;
  for (std::uint8_t code : table.popup) {
    ImGui::PushID(code);
    if (ImGui::Selectable(table.texts[code], code == current)) choose_combo_entry(target, static_cast<E>(code), session);
    ImGui::PopID();
  }
  ImGui::EndCombo();
}
inline void panel_pattern_combo(ComicElement& element, EditSession& session) {
  enum_combo(panel_pattern_table(), element.fillPattern, session);
}
inline void line_style_combo(ComicElement& element, EditSession& session) {
  enum_combo(line_style_table(), element.strokeStyle, session);
}
inline void comic_filter_combo(ComicElement& element, EditSession& session) {
  enum_combo(comic_filter_table(), element.imageFilter, session);
}
inline void page_texture_combo(ComicPage& page, EditSession& session) {
  enum_combo(page_texture_table(), page.texture, session);
}
// The balloon-link combo: "None" then the candidates (id, label) in order.
void bridge_combo(const std::string& shown_text, bool chinese, ComicElement& element,
                  std::span<const std::pair<ElementId, std::string>> candidates, EditSession& session);

// ---- The tab strip: framed buttons; a click sets `tab` at once.
void tab_strip(const ThemePalette& palette, std::uint8_t& tab, std::span<const TabLabel> labels);

}  // namespace vantrel::ui
