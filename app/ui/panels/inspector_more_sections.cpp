// The third tab's sections, the page inspector and the multi-selection
// inspector: their cards are drawn by the panel, their bodies come here.
#include "app/ui/panels/inspector_sections.h"

namespace vantrel::ui {

void balloon_tails_section(SectionContext&) {}
void connect_balloon_section(SectionContext&) {}
void warp_3d_section(SectionContext&) {}
void panel_shape_section(SectionContext&) {}
void photo_framing_section(SectionContext&) {}
void color_filters_section(SectionContext&) {}
void page_inspector(PageSectionContext&) {}
void multi_selection_inspector(const ThemePalette&, bool, std::size_t, EditorApp&) {}

}  // namespace vantrel::ui
