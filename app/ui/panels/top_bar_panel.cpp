// The top bar's row: the product mark, file commands, undo and redo, the title
// field and the window buttons on the left; Export and the switches on the right.
#include <algorithm>
#include <optional>
#include <vector>

#include <imgui.h>

#include "app/ui/chrome_widgets.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/panels/panels.h"
#include "app/ui/visuals.h"
#include "app/ui/widgets.h"
#include "app/views/top_bar_view.h"

namespace vantrel::ui {

namespace {

constexpr float kSeparatorSpacing = 6.0f;
constexpr const char* kRecentPopup = "##recent_projects";

// A button labelled with outside text (a file name): the text is drawn as it is,
// never read for ImGui's "##" id markers.
bool text_button(const std::string& text) {
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
  const bool clicked = ImGui::Button("##file", ImVec2(size.x + pad.x * 2.0f, size.y + pad.y * 2.0f));
  const ImVec2 at = ImGui::GetItemRectMin();
  ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + pad.x, at.y + pad.y), ImGui::GetColorU32(ImGuiCol_Text),
                                      text.data(), text.data() + text.size());
  return clicked;
}

// The body of the Recent drop-down; the path picked in this frame, if any.
std::optional<std::filesystem::path> recent_projects_popup(const TopBarView& view,
                                                           const std::vector<std::filesystem::path>& paths) {
  std::optional<std::filesystem::path> pick;
  ImGui::PushFont(font_or_default(interface_fonts().bold));
  ImGui::TextUnformatted(view.recent_heading.c_str());
  ImGui::PopFont();
  ImGui::Separator();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    // Every button of the list is drawn in this frame, also after a pick.
    if (text_button(recent_file_label(paths[i])) && !pick) {
      pick = paths[i];
      ImGui::CloseCurrentPopup();
    }
    e2e_probe("recent_" + std::to_string(i));
    tooltip_on_hover(paths[i].string());
    ImGui::PopID();
  }
  return pick;
}

// One control of the bar; true when it was clicked (a checkbox: changed).
bool bar_item(const ThemePalette& palette, const BarItem& item) {
  ImGui::PushID(item.id);
  bool clicked = false;
  switch (item.control) {
    case BarControl::AccentButton: clicked = accent_button(palette, item.label.c_str(), item.enabled); break;
    case BarControl::Checkbox: {
      bool value = item.checked;
      clicked = ImGui::Checkbox(item.label.c_str(), &value);
      break;
    }
    case BarControl::Button:
    case BarControl::DropDown:
      ImGui::BeginDisabled(!item.enabled);
      clicked = ImGui::Button(item.label.c_str()) && item.enabled;
      ImGui::EndDisabled();
      if (item.enabled) hover_outline(palette);
      break;
  }
  e2e_probe(std::string("topbar_") + item.id);
  tooltip_on_hover(item.tooltip);
  ImGui::PopID();
  return clicked;
}

float bar_item_width(const BarItem& item) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float text = ImGui::CalcTextSize(item.label.c_str(), nullptr, true).x;
  switch (item.control) {
    case BarControl::AccentButton: return accent_button_width(item.label.c_str());
    case BarControl::Checkbox: return ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + text;
    case BarControl::Button:
    case BarControl::DropDown: break;
  }
  return text + style.FramePadding.x * 2.0f;
}

// The items of one section on the row; the first follows the last item at `first_gap` pixels.
// Returns the bottom-left corner of the Recent button when the section holds it.
std::optional<ImVec2> run_clicked(EditorApp& app, const ThemePalette& palette, const std::vector<BarItem>& items,
                                  float first_gap) {
  std::optional<ImVec2> drop_down_at;
  bool first = true;
  for (const BarItem& item : items) {
    ImGui::SameLine(0.0f, first ? first_gap : -1.0f);
    first = false;
    const bool clicked = bar_item(palette, item);
    if (item.action == TopBarAction::Recent) drop_down_at = ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
    if (!clicked) continue;
    if (item.action == TopBarAction::Recent) ImGui::OpenPopup(kRecentPopup);
    else run_top_bar_action(app, item.action);
  }
  return drop_down_at;
}

// The right group, laid out from the right edge leftwards: its items are drawn
// left to right in reverse order, starting where the last one ends at the edge.
void top_bar_right(EditorApp& app, const TopBarView& view, const ThemePalette& palette) {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  float total = 0.0f;
  for (const BarItem& item : view.right) total += bar_item_width(item);
  total += spacing * static_cast<float>(view.right.size() - 1);
  ImGui::SameLine();
  const float edge = ImGui::GetWindowContentRegionMax().x;
  ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), edge - total));
  bool first = true;
  for (auto it = view.right.rbegin(); it != view.right.rend(); ++it) {
    if (!first) ImGui::SameLine();
    first = false;
    if (bar_item(palette, *it)) run_top_bar_action(app, it->action);
  }
}

void top_bar_menu(EditorApp& app, const TopBarView& view) {
  const ThemePalette palette = app.palette;  // a theme switch recolours from the next frame
  const float scale = interface_scale();
  const float gap = kSeparatorSpacing * scale;
  const InterfaceFonts& fonts = interface_fonts();
  centred_text(view.mark_points < 16.0f ? fonts.bold : fonts.bold_medium, to_imvec(palette.coral), kProductMark);
  row_separator(kSeparatorSpacing);
  const std::optional<ImVec2> drop_down_at = run_clicked(app, palette, view.file, gap);
  // The list is copied for this frame: opening a pick puts it at the front of the live list.
  const std::vector<std::filesystem::path> recent = app.prefs.recent_files;
  // A drop-down: it opens under its button, not wherever the pointer is.
  if (drop_down_at) ImGui::SetNextWindowPos(*drop_down_at, ImGuiCond_Appearing);
  if (ImGui::BeginPopup(kRecentPopup)) {
    if (std::optional<std::filesystem::path> pick = recent_projects_popup(view, recent)) open_recent_file(app, *pick);
    ImGui::EndPopup();
  }
  row_separator(kSeparatorSpacing);
  run_clicked(app, palette, view.history, gap);
  row_separator(kSeparatorSpacing);
  ImGui::SameLine(0.0f, gap);
  ImGui::SetNextItemWidth(view.title_width * scale);
  std::string title = app.project.title;
  if (typed_text_field("##project_title", title)) edit_project_title(app, std::move(title));
  e2e_probe("topbar_title");
  run_clicked(app, palette, view.windows, -1.0f);
  top_bar_right(app, view, palette);
}

}  // namespace

void top_bar_panel(EditorApp& app, bool chinese, bool narrow) {
  const TopBarView view = top_bar_view(app, chinese, narrow);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                      ImVec2(view.spacing * interface_scale(), ImGui::GetStyle().ItemSpacing.y));
  ImGui::SetCursorPosY((ImGui::GetWindowHeight() - ImGui::GetFrameHeight()) * 0.5f);
  top_bar_menu(app, view);
  ImGui::PopStyleVar();
}

}  // namespace vantrel::ui
