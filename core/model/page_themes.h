// The inspector's eight page colour themes and the operation that recolours a page with one.
#pragma once

#include <array>
#include <string_view>

#include "model/records.h"

namespace vantrel {

// One theme. Colour texts are "#RRGGBB".
struct PageTheme {
  std::string_view label;     // English name
  std::string_view label_zh;  // Chinese name
  std::string_view paper_hex;
  std::string_view panel_fill_hex;
  std::string_view ink_hex;   // stroke of panels, balloons and captions
  std::string_view balloon_fill_hex;
  std::string_view balloon_text_hex;
  std::string_view caption_fill_hex;
  std::string_view caption_text_hex;
};

// Indexed 0 to 7 as the inspector's page_theme request carries it.
inline constexpr std::array<PageTheme, 8> kPageThemes{{
    {"Classic Cream", "经典暖纸", "#FFFDF5", "#E9EEF5", "#1F2328", "#FFFFFF", "#10131D", "#D62828", "#FFFFFF"},
    {"Saturday Pop", "活力美漫", "#FFF7CC", "#DFF2FE", "#101216", "#FFFFFF", "#101216", "#155BD0", "#FFFFFF"},
    {"Midnight Noir", "暗夜侦探", "#161920", "#262B35", "#F4F6FA", "#FFFFFF", "#101216", "#FFCA27", "#101216"},
    {"Ocean Breeze", "海洋清新", "#EDF6FF", "#D8EAFE", "#0347AA", "#FFFFFF", "#0B2545", "#0B7261", "#FFFFFF"},
    {"Retro News", "复古报刊", "#F3E8D2", "#E8DAC0", "#3D3126", "#FFFDF7", "#2B2118", "#8A4F24", "#FFFFFF"},
    {"Sunset Hero", "落日余晖", "#FFE8DB", "#FFD5C2", "#3B1510", "#FFFFFF", "#26100C", "#E63946", "#FFFFFF"},
    {"Cyber Neon", "赛博霓虹", "#1A1230", "#281C4A", "#7C3AED", "#F5F3FF", "#1E103C", "#06B6D4", "#091E2C"},
    {"Pastel Story", "温柔绘本", "#FBF5F9", "#F3E5F5", "#5E356B", "#FFFFFF", "#2B1933", "#AB47BC", "#FFFFFF"},
}};

// Sets the paper and drops the page gradient (the texture stays); recolours the
// unlocked panels, balloons and captions. A frameless caption (fill exactly
// "#00000000") keeps its fill and stroke and gets dark ink on light paper, white
// otherwise. Lettering, images, stickers and locked elements are untouched.
void apply_page_theme(ComicPage& page, const PageTheme& theme);

}  // namespace vantrel
