// The Export window: format, pages, resolution and transparency, the preflight
// line, the running export's spinner, the last result, and the start row.
#include <functional>

#include "app/ui/chrome_widgets.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/visuals.h"
#include "app/ui/windows/windows.h"
#include "app/views/export_view.h"

namespace vantrel::ui {

namespace {

constexpr float kMinBodyWidth = 410.0f;
constexpr float kWrapWidth = 520.0f;  // long paths and error texts wrap instead of widening the window

// One row of selectable labels; `pick` receives the value of the one clicked.
template <class T>
void choice_row(const char* id, const std::string& label, const std::vector<ExportChoice<T>>& choices,
                const std::function<void(T)>& pick) {
  // The row's id and each choice's id are both pushed, so equal labels in different rows remain
  // separate widgets to ImGui.
  ImGui::PushID(id);
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label.c_str());
  for (std::size_t i = 0; i < choices.size(); ++i) {
    ImGui::SameLine();
    ImGui::PushID(choices[i].id.c_str());
    // The label's own width is passed on because a Selectable of width 0 would stretch across the
    // rest of the line and leave no room for the next choice.
    const ImVec2 size = ImGui::CalcTextSize(choices[i].label.c_str());
    if (ImGui::Selectable(choices[i].label.c_str(), choices[i].selected, 0, ImVec2(size.x, 0.0f)))
      pick(choices[i].value);
    e2e_probe(std::string("export_") + id + "_" + choices[i].id);
    ImGui::PopID();
  }
  ImGui::PopID();
}

void small_text(ImVec4 color, const std::string& text) {
  ImGui::PushFont(font_or_default(interface_fonts().small));
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  // The text goes through "%s" so that a percent sign in a path or message is not read as a
  // format.
  ImGui::TextWrapped("%s", text.c_str());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

// 0 idle, 1 exporting, 2 exported, 3 failed: what a driving script waits on.
double export_state_value(const EditorApp& app) {
  // The running export is tested first, so a result left from an earlier export does not hide it:
  // a new export after a failed one reports 1, not 3.
  if (app.exporting) return 1;
  if (!app.last_export) return 0;
  // Any alternative other than ExportOutcome counts as a failure.
  return std::holds_alternative<ExportOutcome>(*app.last_export) ? 2 : 3;
}

void space(float points) { ImGui::Dummy(ImVec2(0.0f, points * interface_scale())); }

// Shows either the error, with the failed page's line if there is one, or the outcome line
// followed by the first file and its buttons. The error branch returns early, so a failed export
// offers no buttons for opening files.
void result_rows(EditorApp& app, const ExportView& view, const ExportResultView& result) {
  const ThemePalette& palette = app.palette;
  if (result.error) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(palette.danger));
    ImGui::TextWrapped("%s", result.error->c_str());
    ImGui::PopStyleColor();
    if (result.failed_page_line) small_text(to_imvec(palette.weak_text), *result.failed_page_line);
    return;
  }
  ImGui::PushFont(font_or_default(interface_fonts().bold));
  ImGui::TextColored(to_imvec(palette.success), "%s", result.outcome_line.c_str());
  ImGui::PopFont();
  // Without a first file there is nothing to name or open, so the outcome line stands alone.
  if (!result.first_file) return;
  small_text(to_imvec(palette.weak_text), result.first_file->string());
  if (ImGui::Button(view.open_file_label.c_str())) open_exported_file(app);
  e2e_probe("export_open_file");
  if (result.show_folder) {
    ImGui::SameLine();
    if (ImGui::Button(view.show_folder_label.c_str())) show_exported_in_folder(app);
    e2e_probe("export_show_folder");
  }
}

// The bottom row: "Choose Output & Export" (disabled while exporting) and "Close".
void start_export(EditorApp& app, bool chinese, const ExportView& view) {
  if (accent_button(app.palette, view.start_label.c_str(), view.start_enabled)) choose_output_and_export(app, chinese);
  e2e_probe("export_start");
  ImGui::SameLine();
  // Closing just clears the flag; the rest of the body is still submitted in this frame.
  if (ImGui::Button(view.close_label.c_str())) app.export_open = false;
  e2e_probe("export_close");
}

}  // namespace

void export_window(EditorApp& app, bool chinese) {
  // The view is taken once, before the widgets run. A choice clicked below is stored in app and
  // reaches the rows and the preflight line when the next frame builds its view.
  const ExportView view = export_view(app, chinese);
  e2e_probe_value("export_state", export_state_value(app));
  const ThemePalette palette = app.palette;
  const float scale = interface_scale();
  // An empty item of this width keeps the content at least 410 points wide, even when each row is
  // shorter.
  ImGui::Dummy(ImVec2(kMinBodyWidth * scale, 0.0f));
  // Holds until the pop at the end of the function. TextWrapped keeps a wrap position that is
  // already set, so small_text and the error text wrap here too and not at the window's edge.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kWrapWidth * scale);

  choice_row<ExportFormat>("format", view.format_label, view.formats, [&](ExportFormat f) { app.export_format = f; });
  if (view.show_pages)
    choice_row<bool>("pages", view.pages_label, view.pages, [&](bool only) { app.export_current_page_only = only; });
  choice_row<std::uint32_t>("dpi", view.resolution_label, view.resolutions,
                            [&](std::uint32_t dpi) { app.export_dpi = dpi; });
  if (view.transparent_label) {
    // The checkbox edits a local copy, since the view is const; app is written just when the box
    // is clicked.
    bool transparent = view.transparent;
    if (ImGui::Checkbox(view.transparent_label->c_str(), &transparent)) app.export_transparent = transparent;
  }
  if (view.note) small_text(to_imvec(palette.weak_text), *view.note);
  space(8);
  small_text(to_imvec(view.preflight_passed ? palette.success : palette.weak_text), view.preflight);
  space(4);
  // Progress and the last result are tested separately, so both are shown if the view holds both.
  if (view.progress) {
    space(8);
    spinner(palette);
    ImGui::SameLine();
    ImGui::TextUnformatted(view.progress->c_str());
  }
  if (view.result) {
    space(8);
    result_rows(app, view, *view.result);
  }
  space(10);
  start_export(app, chinese, view);
  ImGui::PopTextWrapPos();
}

}  // namespace vantrel::ui
