#include "app/ui/main_window.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/commands/asset_insert.h"
#include "app/commands/layout_commands.h"
#include "app/commands/page_commands.h"
#include "app/frame/out_of_memory_guard.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/inspector_kit.h"
#include "app/ui/panels/panels.h"
#include "app/ui/windows/windows.h"
#include "image/image_decode.h"

namespace vantrel::ui {

namespace {

constexpr float kTopBarHeight = 50.0f;
constexpr float kBannerHeight = 34.0f;
constexpr float kStatusBarHeight = 28.0f;
constexpr float kShelfHeight = 58.0f;
constexpr float kPagesMin = 180.0f, kPagesMax = 260.0f;
constexpr float kInspectorMin = 276.0f, kInspectorMax = 340.0f;
constexpr float kSplitterWidth = 6.0f;

constexpr const char* kTopBarId = "##top_bar";
constexpr const char* kBannerId = "##draft_banner";
constexpr const char* kPagesId = "##pages";
constexpr const char* kInspectorId = "##inspector";
constexpr const char* kStatusBarId = "##status_bar";
constexpr const char* kShelfId = "##shelf";
constexpr const char* kCanvasId = "##canvas";

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// Opens a fixed panel window over `region`; the body runs between begin and end.
template <class Body>
void panel(const char* id, const PanelRegion& region, Body&& body, bool padded = true,
           ImGuiWindowFlags extra_flags = 0) {
  ImGui::SetNextWindowPos(region.min);
  ImGui::SetNextWindowSize(ImVec2(region.width(), region.height()));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  if (!padded) ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  if (ImGui::Begin(id, nullptr, kPanelFlags | extra_flags)) body();
  ImGui::End();
  ImGui::PopStyleVar(padded ? 1 : 2);
}

// A vertical splitter at x along a side panel's inner edge; returns the drag in pixels.
float splitter(const char* id, float x, float top, float bottom) {
  ImGui::SetNextWindowPos(ImVec2(x - kSplitterWidth * 0.5f, top));
  ImGui::SetNextWindowSize(ImVec2(kSplitterWidth, bottom - top));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  // Only as wide as its handle: at ImGui's minimum window width it would cover the
  // panels' edges and take their clicks.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
  float delta = 0.0f;
  // A splitter is never a keyboard stop.
  if (ImGui::Begin(id, nullptr, (kPanelFlags & ~ImGuiWindowFlags_NoBringToFrontOnFocus) | ImGuiWindowFlags_NoNav)) {
    ImGui::InvisibleButton("##split", ImVec2(kSplitterWidth, bottom - top));
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (ImGui::IsItemActive()) delta = ImGui::GetIO().MouseDelta.x;
  }
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
  return delta;
}

// Ends the windows, children, popups, groups, IDs, styles, colours and fonts that a drawing cut
// short left open, window by window as ImGui's own recovery does, with the fonts each window
// pushed (which that recovery leaves), so the frame can still be rendered.
void close_open_stacks() {
  ImGuiContext& g = *GImGui;
  // A draw list left split into channels (section cards, page cards) aliases its buffers with a
  // channel's: merged back first, or the next frame would free them twice.
  for (int i = 0; i < g.CurrentWindowStack.Size; ++i) g.CurrentWindowStack[i].Window->DrawList->ChannelsMerge();
  discard_open_section_cards();
  for (;;) {
    ImGui::ErrorCheckEndWindowRecover(nullptr);
    const ImGuiWindowStackData& top = g.CurrentWindowStack.back();
    while (g.FontStack.Size > top.StackSizesOnBegin.SizeOfFontStack) ImGui::PopFont();
    if (g.CurrentWindowStack.Size <= 1) break;  // the frame's own fallback window stays
    if (g.CurrentWindow->Flags & ImGuiWindowFlags_ChildWindow) ImGui::EndChild();
    else ImGui::End();
  }
}

PanelRegion region_of(const PanelPlacement::Rect& r) { return {ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1)}; }

// Where the panels are and the state a driving script waits on (end-to-end runs only).
void probe_state(const EditorApp& app, const PanelPlacement& at) {
  if (!e2e_probe_enabled()) return;
  auto rect = [](const char* name, const PanelPlacement::Rect& r) {
    e2e_probe_rect(name, ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1));
  };
  rect("panel_pages", at.pages);
  rect("panel_canvas", at.canvas);
  rect("panel_inspector", at.inspector);
  rect("panel_status_bar", at.status_bar);
  e2e_probe_value("page_count", static_cast<double>(app.project.pages.size()));
  e2e_probe_value("current_page", static_cast<double>(app.current_page));
  e2e_probe_value("dirty", app.dirty ? 1.0 : 0.0);
  e2e_probe_value("prompt_open", app.pending_action ? 1.0 : 0.0);
  e2e_probe_value("undo_depth", static_cast<double>(app.undo_stack.size()));
  e2e_probe_value("redo_depth", static_cast<double>(app.redo_stack.size()));
  const ComicPage* page = app.current_page_ptr();
  e2e_probe_value("element_count", page ? static_cast<double>(page->elements.size()) : 0.0);
  const ImageDecodeCounts decodes = image_decode_counts();
  e2e_probe_value("photo_decodes", static_cast<double>(decodes.total()));
  e2e_probe_value("photo_full_decodes", static_cast<double>(decodes.full));
}

void draw_panels(EditorApp& app, bool lang, MainWindowLayout& layout, float scale) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  layout.pages_width = std::clamp(layout.pages_width, kPagesMin, kPagesMax);
  layout.inspector_width = std::clamp(layout.inspector_width, kInspectorMin, kInspectorMax);
  PanelPlacement at = place_panels(vp->WorkPos.x, vp->WorkPos.y, vp->WorkSize.x, vp->WorkSize.y,
                                   app.recovery_available, app.show_shelf, layout, scale);

  probe_state(app, at);
  PanelRegion top = region_of(at.top_bar);
  panel(kTopBarId, top, [&] {
    layout.top_bar_narrow = top_bar_is_narrow(ImGui::GetContentRegionAvail().x, scale);
    top_bar_panel(app, lang, layout.top_bar_narrow);
  });
  if (at.banner) panel(kBannerId, region_of(*at.banner), [&] { draft_banner_panel(app, lang); });
  PanelRegion pages = region_of(at.pages);
  panel(kPagesId, pages, [&] { show_pages_panel(lang, app, pages); });
  PanelRegion inspector = region_of(at.inspector);
  panel(kInspectorId, inspector, [&] { show_inspector_panel(app, inspector); });
  panel(kStatusBarId, region_of(at.status_bar), [&] { status_bar_panel(app, lang); });
  if (at.shelf) panel(kShelfId, region_of(*at.shelf), [&] { shelf_panel(app, lang); });
  PanelRegion canvas = region_of(at.canvas);
  // The canvas takes no keyboard focus: Space, the arrows and Delete are its keys
  // whenever it has been clicked.
  panel(kCanvasId, canvas, [&] { show_canvas(app, canvas); }, false, ImGuiWindowFlags_NoNav);

  layout.pages_width += splitter("##pages_split", pages.max.x, pages.min.y, pages.max.y) / scale;
  layout.inspector_width -= splitter("##inspector_split", inspector.min.x, inspector.min.y, inspector.max.y) / scale;
}

// The visible part of a window title (before any "##" identifier suffix).
std::string title_text_end(const char* title) {
  std::string text(title);
  auto cut = text.find("##");
  return cut == std::string::npos ? text : text.substr(0, cut);
}

// A dialog window centred on the screen; `open` is the flag's local copy (null: no close button).
template <class Body>
void dialog(const char* title, bool* open, ImVec2 first_size, bool resizable, Body&& body) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  if (resizable) {
    ImGui::SetNextWindowSize(first_size, ImGuiCond_FirstUseEver);
  } else {
    // Sized to its content, it never needs a scrollbar; ImGui floors the fitted size, so with a
    // title bar of fractional height (14.5-point font) it would show one for half a pixel.
    flags |= ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar;
    // A window sized by its content is still wide enough for its whole title.
    const ImGuiStyle& style = ImGui::GetStyle();
    float min_width = ImGui::CalcTextSize(title_text_end(title).c_str()).x + style.FramePadding.x * 4.0f +
                  (open ? ImGui::GetFontSize() + style.ItemInnerSpacing.x : 0.0f);
    ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
  }
  if (ImGui::Begin(title, open, flags)) body();
  ImGui::End();
}

void draw_windows(EditorApp& app, float scale) {
  if (app.templates_open) {
    bool open = true;
    std::optional<TemplateChoice> choice;
    dialog(template_chooser_title(app.chinese), &open, ImVec2(880 * scale, 560 * scale), true,
           [&] { choice = template_chooser_window(app, app.chinese); });
    if (!open) app.templates_open = false;
    if (choice) act_on_template_choice(app, *choice);
  }
  if (app.assets_open) {
    bool open = true;
    std::optional<AssetEntry> chosen;
    dialog(asset_library_title(app.chinese), &open, ImVec2(740 * scale, 520 * scale), true,
           [&] { chosen = asset_library_window(app, app.chinese); });
    if (!open) app.assets_open = false;
    if (chosen) insert_asset(app, *chosen);
  }
  if (app.export_open) {
    bool open = true;
    dialog(export_title(app.chinese), &open, ImVec2(0, 0), false, [&] { export_window(app, app.chinese); });
    if (!open) app.export_open = false;
  }
  if (app.whats_new_open) {
    bool open = true;
    dialog(whats_new_title(app.chinese), &open, ImVec2(0, 0), false, [&] { whats_new_window(app, app.chinese); });
    if (!open) app.whats_new_open = false;
  }
  if (app.script_open) {
    bool open = true;
    dialog(script_title(app.chinese), &open, ImVec2(540 * scale, 0), true, [&] { script_window(app, app.chinese); });
    if (!open) app.script_open = false;
  }
  if (app.pending_action) {
    PendingAction action = *app.pending_action;
    std::string message = unsaved_changes_message(action, app.chinese);
    dialog(unsaved_changes_title(app.chinese), nullptr, ImVec2(0, 0), false,
           [&] { unsaved_changes_window(app, app.chinese, message, action); });
  }
}

}  // namespace

std::vector<std::string> panel_tab_order() {
  return {kTopBarId, kBannerId, kPagesId, kCanvasId, kInspectorId, kShelfId, kStatusBarId};
}

bool top_bar_is_narrow(float available_width, float scale) { return available_width < kNarrowTopBarWidth * scale; }

PanelPlacement place_panels(float x, float y, float width, float height, bool banner, bool shelf,
                            const MainWindowLayout& layout, float scale) {
  PanelPlacement p;
  float right = x + width, bottom = y + height;
  p.top_bar = {x, y, right, y + kTopBarHeight * scale};
  float top = p.top_bar.y1;
  if (banner) {
    p.banner = PanelPlacement::Rect{x, top, right, top + kBannerHeight * scale};
    top = p.banner->y1;
  }
  // The side panels take the full height below the top panels; the bottom bars lie between them.
  p.pages = {x, top, x + std::clamp(layout.pages_width, kPagesMin, kPagesMax) * scale, bottom};
  p.inspector = {right - std::clamp(layout.inspector_width, kInspectorMin, kInspectorMax) * scale, top, right, bottom};
  p.status_bar = {p.pages.x1, bottom - kStatusBarHeight * scale, p.inspector.x0, bottom};
  float low = p.status_bar.y0;
  if (shelf) {
    p.shelf = PanelPlacement::Rect{p.pages.x1, low - kShelfHeight * scale, p.inspector.x0, low};
    low = p.shelf->y0;
  }
  p.canvas = {p.pages.x1, top, p.inspector.x0, low};
  return p;
}

const char* template_chooser_title(bool zh) { return zh ? "分镜模板选择器（84 款）" : "Template Chooser (84 Layouts)"; }
const char* asset_library_title(bool zh) {
  return zh ? "内置矢量漫画素材库（55+ 款 SVG）" : "Comic Asset Library (55+ Vector SVGs)";
}
const char* export_title(bool zh) { return zh ? "导出漫画出版文件" : "Export Comic"; }
const char* whats_new_title(bool zh) {
  return zh ? "Vantrel Windows v1.1.0 更新说明" : "What's New in Vantrel for Windows (v1.1.0)";
}
const char* script_title(bool zh) {
  return zh ? "剧本一键成漫 — 自动分镜排版" : "Script to Comic — Auto-Layout Generator";
}
const char* unsaved_changes_title(bool zh) { return zh ? "存在未保存的修改" : "Unsaved Changes"; }

const char* unsaved_changes_message(const PendingAction& action, bool zh) {
  switch (action.kind) {
    case PendingAction::Kind::Close:
      return zh ? "关闭前是否保存当前漫画项目？" : "Do you want to save your comic project before closing?";
    case PendingAction::Kind::NewProject:
      return zh ? "新建项目前是否保存当前漫画的修改？" : "Save changes to the current comic before creating a new one?";
    case PendingAction::Kind::OpenDialog:
    case PendingAction::Kind::OpenPath:
    case PendingAction::Kind::RestoreDraft:  // restoring opens the draft's file in its place
      return zh ? "打开其他文件前是否保存当前漫画的修改？"
                : "Save changes to the current comic before opening another file?";
  }
  return "";
}

void draw_main_window(EditorApp& app, bool frame_chinese, MainWindowLayout& layout, float scale) {
  // Buttons run their commands while the panels are drawn: running out of memory in one leaves
  // ImGui's stacks open where it stopped, so they are closed before the frame is rendered.
  if (!run_guarded(app, [&] { draw_panels(app, frame_chinese, layout, scale); })) close_open_stacks();
  if (!run_guarded(app, [&] { draw_windows(app, scale); })) close_open_stacks();
}

}  // namespace vantrel::ui
