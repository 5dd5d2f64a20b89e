// The inspector's section bodies, each drawn inside its section card by the
// panel (inspector_panel.cpp). One file per tab or inspector: the bodies are
// thin ImGui over the view data and edits of app/inspector/.
#pragma once

#include <cstddef>

#include "app/inspector/inspector_frame.h"
#include "app/inspector/third_tab_sections.h"
#include "app/state/theme_palette.h"

namespace vantrel::ui {

// What every element section is handed.
struct SectionContext {
  ComicElement& element;
  const ThemePalette& palette;
  bool chinese = false;
  EditSession& session;
  bool style_clipboard_full = false;  // the style clipboard holds a style
  bool& edit_corners;
  // The CONNECT BALLOON candidates: the page's other balloons, collected before the pass.
  std::vector<BridgeTarget> bridge_targets = {};
  InspectorRequests& requests() { return session.requests(); }
};

// What the page sections are handed.
struct PageSectionContext {
  ComicPage& page;
  const ThemePalette& palette;
  bool chinese = false;
  EditSession& session;
  bool& fit_requested;
  InspectorRequests& requests() { return session.requests(); }
};

// Style tab (inspector_style_sections.cpp)
void content_font_section(SectionContext& ctx);
void quick_styles_section(SectionContext& ctx);
void shape_colors_section(SectionContext& ctx);
void panel_photo_section(SectionContext& ctx);

// Arrange tab (inspector_arrange_sections.cpp)
void position_size_section(SectionContext& ctx);
void transform_border_section(SectionContext& ctx);
void order_actions_section(SectionContext& ctx);

// The third tab's cards and the multi-selection inspector (inspector_more_sections.cpp).
void balloon_tails_section(SectionContext& ctx);
void connect_balloon_section(SectionContext& ctx);
void warp_3d_section(SectionContext& ctx);
void panel_shape_section(SectionContext& ctx);
void photo_framing_section(SectionContext& ctx);
void color_filters_section(SectionContext& ctx);
// The page inspector's cards, after 4 points of space (inspector_page_sections.cpp).
void page_inspector(PageSectionContext& ctx);
void multi_selection_inspector(const ThemePalette& palette, bool chinese, std::size_t count, EditorApp& app);

}  // namespace vantrel::ui
