// The page inspector's sections without a window: PAGE & PAPER SIZE,
// BACKGROUND & TEXTURE and LIBRARIES & GESTURES, what they show for the
// current page and the edits they make (each ends with snapshot and `changed`).
// The colour themes themselves are the core's (model/page_themes.h); a theme
// swatch only records the request, which the panel carries out after the pass.
#pragma once

#include <array>
#include <cstdint>

#include "app/inspector/kit_edits.h"
#include "model/page_themes.h"

namespace vantrel {

// ---- PAGE & PAPER SIZE
struct PaperPreset {
  const char* label;
  double width, height;
};
inline constexpr std::array<PaperPreset, 7> kPaperPresets{{
    {"US Letter", 612, 792},
    {"A4", 595, 842},
    {"Wide Strip", 1100, 371},
    {"Square 1:1", 720, 720},
    {"4x6 Card", 432, 288},
    {"Comic 6.6x10", 475, 734},
    {"Webtoon (612×1100)", 612, 1100},
}};
// Selected within (strictly) one point in both sizes.
bool paper_chip_selected(const ComicPage& page, const PaperPreset& preset);
// A chip click: the preset's size, then snapshot, `changed` and a re-fit of the view.
void choose_paper_preset(ComicPage& page, const PaperPreset& preset, EditSession& session, bool& fit_requested);

enum class PageSizeField : std::uint8_t { W, H };
inline constexpr ValueRange kPageWidthRange{200.0, 2400.0};
inline constexpr ValueRange kPageHeightRange{200.0, 3200.0};
inline constexpr float kPageSizeSpeed = 2.0f;
struct PageSizeView {
  SliderView width, height;
};
PageSizeView page_size_view(const ComicPage& page);
// A typed or dragged size (clamped; a non-finite value is refused). No re-fit.
void set_page_size_field(ComicPage& page, PageSizeField field, double value, EditSession& session);

const char* page_name_label(bool chinese);
const char* change_layout_text(bool chinese);

// ---- BACKGROUND & TEXTURE
const char* theme_tooltip(std::size_t theme, bool chinese);
inline constexpr ValueRange kSafeMarginRange{0.0, 64.0};
inline constexpr double kSafeMarginStandby = 18.0;
SliderView safe_margin_view(const ComicPage& page);
void set_safe_margin(ComicPage& page, double value, EditSession& session);

// ---- LIBRARIES & GESTURES
const char* asset_library_text(bool chinese);
std::array<const char*, 4> gesture_hints(bool chinese);

}  // namespace vantrel
