// The status bar's row: page navigation, zoom, the selection summary, the
// status message and the What's New button; and the zoom menu it shares with
// the canvas's context menu.
#include <algorithm>

#include <imgui.h>

#include "app/commands/page_commands.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/panels/panels.h"
#include "app/ui/visuals.h"
#include "app/ui/widgets.h"
#include "app/views/status_bar_view.h"

namespace vantrel::ui {

namespace {

constexpr float kSeparatorGap = 6.0f;

// A small button that can be disabled; true when clicked.
bool small_button(const char* label, bool enabled, const char* tooltip, const char* probe) {
  ImGui::BeginDisabled(!enabled);
  bool clicked = ImGui::SmallButton(label);
  ImGui::EndDisabled();
  e2e_probe(probe);
  if (tooltip && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", tooltip);
  return clicked;
}

void separator() {
  ImGui::SameLine(0, kSeparatorGap);
  ImGui::TextDisabled("|");
  ImGui::SameLine(0, kSeparatorGap);
}

void page_navigation(EditorApp& app, const StatusBarView& v) {
  if (small_button("◀", v.previous_enabled, v.previous_tooltip, "status_previous_page")) go_to_previous_page(app);
  ImGui::SameLine();
  ImGui::TextUnformatted(v.page_label.c_str());
  e2e_probe("status_page_label");
  ImGui::SameLine();
  if (small_button("▶", v.next_enabled, v.next_tooltip, "status_next_page")) go_to_next_page(app);
}

void zoom_controls(EditorApp& app, const StatusBarView& v, bool chinese) {
  ImGui::SameLine();
  std::string label = v.zoom_label + "##zoom_menu";
  if (ImGui::SmallButton(label.c_str())) ImGui::OpenPopup("##zoom_popup");
  e2e_probe("status_zoom_menu");
  if (ImGui::BeginPopup("##zoom_popup")) {
    zoom_menu_popup(app.zoom, app.fit_requested, chinese);
    ImGui::EndPopup();
  }
  ImGui::SameLine();
  if (small_button("-", true, nullptr, "status_zoom_out")) app.zoom = zoom_button_step(app.zoom, -kZoomButtonStep);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(kSliderWidth * ImGui::GetFontSize() / 14.5f);
  // As high as the small buttons beside it, so the row fits the 28-point bar.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0.0f));
  // Only a drag writes the zoom: no Ctrl+click text entry, which would take any number typed.
  filled_slider_float(app.palette, "##zoom_slider", &app.zoom, kZoomMin, kZoomMax, "", ImGuiSliderFlags_NoInput);
  ImGui::PopStyleVar();
  e2e_probe("status_zoom_slider");
  ImGui::SameLine();
  if (small_button("+", true, nullptr, "status_zoom_in")) app.zoom = zoom_button_step(app.zoom, kZoomButtonStep);
}

void summary_and_message(const EditorApp& app, const StatusBarView& v) {
  const InterfaceFonts& fonts = interface_fonts();
  if (v.summary) {
    separator();
    if (fonts.small) ImGui::PushFont(fonts.small);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(app.palette.weak_text));
    ImGui::TextUnformatted(v.summary->c_str());
    ImGui::PopStyleColor();
    if (fonts.small) ImGui::PopFont();
  }
  if (v.message) {
    separator();
    if (fonts.bold) ImGui::PushFont(fonts.bold);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(app.palette.accent));
    ImGui::TextUnformatted(v.message->c_str());
    ImGui::PopStyleColor();
    if (fonts.bold) ImGui::PopFont();
    e2e_probe("status_message");
  }
}

}  // namespace

void zoom_menu_popup(float& zoom, bool& fit_requested, bool chinese) {
  for (int percent : kZoomMenuPercents) {
    if (ImGui::Button(zoom_menu_label(percent).c_str())) {
      zoom = static_cast<float>(percent) / 100.0f;
      ImGui::CloseCurrentPopup();
    }
  }
  ImGui::Dummy(ImVec2(0, kSeparatorGap * 0.5f));
  ImGui::Separator();
  ImGui::Dummy(ImVec2(0, kSeparatorGap * 0.5f));
  if (ImGui::Button(fit_page_label(chinese))) {
    fit_requested = true;
    ImGui::CloseCurrentPopup();
  }
}

void whats_new_button(bool chinese, bool& whats_new_open) {
  if (ImGui::SmallButton(whats_new_label(chinese))) whats_new_open = true;
  e2e_probe("status_whats_new");
}

void status_bar_panel(EditorApp& app, bool chinese) {
  StatusBarView v = status_bar_view(app, chinese, app.services().now());
  // One row of small widgets, centred in the bar's height.
  ImGui::SetCursorPosY(std::max(0.0f, (ImGui::GetWindowHeight() - ImGui::GetTextLineHeight()) * 0.5f));
  page_navigation(app, v);
  zoom_controls(app, v, chinese);

  // The right end: the What's New button, laid out from the right edge (after
  // the controls when the bar is too narrow). The summary and the message are
  // clipped before it, so a long message never pushes it out of the bar.
  const ImGuiStyle& style = ImGui::GetStyle();
  float width = ImGui::CalcTextSize(v.whats_new_label).x + style.FramePadding.x * 2.0f;
  float right = ImGui::GetWindowContentRegionMax().x;
  ImGui::SameLine();
  float button_x = std::max(ImGui::GetCursorPosX(), right - width);
  ImVec2 window = ImGui::GetWindowPos();
  ImGui::PushClipRect(window, ImVec2(window.x + button_x - style.ItemSpacing.x, window.y + ImGui::GetWindowHeight()),
                      true);
  summary_and_message(app, v);
  ImGui::PopClipRect();
  ImGui::SameLine();
  ImGui::SetCursorPosX(button_x);
  whats_new_button(chinese, app.whats_new_open);
}

}  // namespace vantrel::ui
