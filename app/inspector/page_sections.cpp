/*
 * Reads the current page into slider views and texts, and writes size and margin edits back
 * through the session. Typed values go through the clamping store_value, while a preset is written
 * as it stands and also asks for a re-fit.
 */
#include "app/inspector/page_sections.h"

#include <cmath>

namespace vantrel {

// A page 612.5 wide and 792 high still shows US Letter; at 613 it does not. The presets lie far
// enough apart that at most one chip is selected.
bool paper_chip_selected(const ComicPage& page, const PaperPreset& preset) {
  return std::fabs(page.width - preset.width) < 1.0 && std::fabs(page.height - preset.height) < 1.0;
}

// No clamp is needed, as each preset lies inside the page width and height ranges.
void choose_paper_preset(ComicPage& page, const PaperPreset& preset, EditSession& session, bool& fit_requested) {
  page.width = preset.width;
  page.height = preset.height;
  session.commit();
  fit_requested = true;
}

PageSizeView page_size_view(const ComicPage& page) {
  return {{page.width, kPageWidthRange}, {page.height, kPageHeightRange}};
}

// A width of 5000 is stored as 2400; the other dimension is not adjusted to keep the proportions.
void set_page_size_field(ComicPage& page, PageSizeField field, double value, EditSession& session) {
  if (field == PageSizeField::W) store_value(page.width, value, kPageWidthRange, session);
  else store_value(page.height, value, kPageHeightRange, session);
}

const char* page_name_label(bool zh) { return zh ? "页面名称" : "Name"; }

const char* change_layout_text(bool zh) {
  return zh ? "更换模板（自动保留照片）..." : "Change Layout (Keep Photos)...";
}

const char* theme_tooltip(std::size_t theme, bool zh) {
  if (theme >= kPageThemes.size()) return "";
  // The table's names are literals: their data ends in a terminating zero.
  return zh ? kPageThemes[theme].label_zh.data() : kPageThemes[theme].label.data();
}

// An absent inset shows as 18 without being written to the page.
SliderView safe_margin_view(const ComicPage& page) {
  return slider_view(page.safeAreaInset, kSafeMarginStandby, kSafeMarginRange);
}

void set_safe_margin(ComicPage& page, double value, EditSession& session) {
  store_value(page.safeAreaInset, value, kSafeMarginRange, session);
}

const char* asset_library_text(bool zh) { return zh ? "浏览 55+ 款矢量贴纸库..." : "Open Asset Library (55+ SVGs)..."; }

std::array<const char*, 4> gesture_hints(bool zh) {
  if (zh)
    return {"• Ctrl + Shift + V：直接粘贴截图", "• 按住 Alt 拖动照片：调整构图", "• 画布右键：改字 / 居中 / 调图层",
            "• Shift 点击或框选：多选对齐"};
  return {"• Ctrl + Shift + V: Paste screenshot", "• Alt + Drag photo: Reposition crop",
          "• Right-click canvas: Quick actions", "• Shift + Click / Drag box: Multi-select"};
}

}  // namespace vantrel
