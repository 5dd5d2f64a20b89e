// The inspector's eight quick styles and the operation that applies one to an element.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/enums.h"
#include "model/records.h"

namespace vantrel {

// One preset. Colour texts are "#RRGGBB".
struct QuickStyle {
  std::optional<std::string_view> gradient_end_hex;  // absent clears the artwork's gradient
  std::string_view label;                            // the swatch tooltip, same in both languages
  std::string_view fill_hex;
  std::string_view stroke_hex;
  std::string_view text_hex;                         // the artwork's text colour
  double stroke_width = 2.5;                         // points
  StrokeStyle line_style = StrokeStyle::Clean;
  bool drop_shadow = true;
};

// In swatch order: first row left to right, then the second row.
inline constexpr std::array<QuickStyle, 8> kQuickStyles{{
    {std::nullopt, "Classic Ink", "#FFFFFF", "#1F2328", "#10131D", 2.5, StrokeStyle::Clean, true},
    {"#FF9F1C", "Golden Action", "#FFE064", "#1F2328", "#10131D", 3.0, StrokeStyle::Clean, true},
    {"#A8CAFF", "Hero Blue", "#DCEBFF", "#155BD0", "#10131D", 3.0, StrokeStyle::Clean, true},
    {"#D62828", "Pulp Red", "#FF6B57", "#1F2328", "#FFFFFF", 3.0, StrokeStyle::Clean, true},
    {std::nullopt, "Manga Rough", "#FFFFFF", "#111111", "#111111", 2.5, StrokeStyle::Rough, false},
    {"#EAE0C8", "Newsprint", "#F7F0DF", "#594A3A", "#2B2118", 2.0, StrokeStyle::Clean, true},
    {"#C7B2FF", "Electric Violet", "#EEE5FF", "#6C43C0", "#1F123A", 3.0, StrokeStyle::Clean, true},
    {"#101216", "Midnight Noir", "#1F2328", "#FFFFFF", "#FFFFFF", 2.5, StrokeStyle::Clean, true},
}};

// Sets fill, stroke, stroke width and line style; gives an element without
// artwork one (box for a caption, headline for lettering, oval otherwise), then
// sets its gradient end, text colour and shadow. Shape, link and bend stay.
void apply_quick_style(ComicElement& element, const QuickStyle& style);

}  // namespace vantrel
