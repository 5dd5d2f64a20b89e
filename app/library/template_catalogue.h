// The template chooser without a window: the six categories of the 84 page
// templates, the card colours, the filter and search, and the grid and card
// geometry as pure functions of the available width and a card's corner.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/color.h"

namespace vantrel {

// The category filter value that keeps every template.
inline constexpr std::uint8_t kAllTemplates = 0xFF;
inline constexpr std::uint8_t kTemplateCategoryCount = 6;

// The category (0 to 5) of a template id; ids beyond 83 count as category 0.
std::uint8_t template_category(std::uint8_t id);
std::string_view template_category_name(std::uint8_t category, bool chinese);
// "All (84)" or "全部 (84)".
std::string_view all_templates_label(bool chinese);

// The search text as the filter reads it: white space trimmed from both ends
// and ASCII letters lower-cased (other characters are kept as they are).
std::string template_query(std::string_view search);

// True for an empty query, or when the ASCII-lower-cased English name of the
// template or of its category contains the query.
bool template_matches_search(std::uint8_t id, std::string_view query);
// True when the category filter is 0xFF or the template's category, and the query matches.
bool template_filter(std::uint8_t id, std::uint8_t category, std::string_view query);
// The ids 0 to 83 in ascending order that pass `template_filter`.
std::vector<std::uint8_t> collect_template_matches(std::uint8_t category, std::string_view query);

// The card's page colour and panel palette (panel i takes entry i modulo its length).
struct TemplateCardColours {
  Rgba8 paper;
  std::vector<Rgba8> palette;
};
TemplateCardColours template_card_colours(std::uint8_t id);

// ---- What the chooser shows in one frame
struct TemplateCategoryChip {
  std::string_view label;
  std::uint8_t value = kAllTemplates;
  bool selected = false;
};
struct TemplateChooserView {
  std::vector<TemplateCategoryChip> chips;  // the six categories, then "All (84)"
  std::string_view search_hint;
  std::vector<std::uint8_t> matches;        // ascending ids
  std::string_view apply_label, apply_tooltip, add_page_label;
};
TemplateChooserView template_chooser_view(std::uint8_t category, std::string_view search, bool chinese);

// ---- Geometry (logical points; y grows downwards)
struct UiRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool operator==(const UiRect&) const = default;
};

inline constexpr float kTemplateCardWidth = 146.0f, kTemplateCardHeight = 198.0f;
inline constexpr float kTemplateCardGap = 12.0f;
inline constexpr float kTemplateColumnPitch = 168.0f;  // available width per column
inline constexpr float kTemplateSearchWidth = 145.0f;
inline constexpr float kMiniatureWidth = 94.0f, kMiniatureHeight = 122.0f;

// max(2, floor(width / 168)); a width that is not a number gives the minimum.
int template_grid_columns(float available_width);
// The top-left corner of the card at list position `index`, relative to the grid's corner.
struct UiPoint {
  float x = 0, y = 0;
  bool operator==(const UiPoint&) const = default;
};
UiPoint template_card_origin(std::size_t index, int columns);

// One panel of a card's miniature: its rectangle and its palette entry.
struct MiniaturePanel {
  UiRect rect;
  Rgba8 fill;
};

struct TemplateCardLayout {
  UiRect card;        // the 146 x 198 region
  UiRect miniature;   // the page, 94 x 122
  UiRect inner;       // the panel area, 82 x 94
  std::vector<MiniaturePanel> panels;
  UiPoint name_centre;
  UiRect actions;     // the strip of the two buttons
};
// The card whose region starts at (left, top).
TemplateCardLayout template_card_layout(std::uint8_t id, float left, float top);

// The panels' outline colour (#374151) and width.
inline constexpr Rgba8 kMiniatureOutline{55, 65, 81, 255};
inline constexpr float kMiniatureOutlineWidth = 0.8f;

}  // namespace vantrel
