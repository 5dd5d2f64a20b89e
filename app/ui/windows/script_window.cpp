// The Script to Comic window: a script in, laid-out pages out.
// The window itself is opened by the frame; its body is filled in here.
#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/library/script_pages_view.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/sized_text.h"
#include "app/ui/visuals.h"
#include "app/ui/widgets.h"
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

namespace {

constexpr float kLabelPoints = 12.0f;
constexpr float kFieldRows = 12.0f;
// In logical points, and multiplied by the scale where it is used; the script field itself is
// sized in text lines.
constexpr float kMaxScrollHeight = 260.0f;

// Repeats the width ImGui gives a button, its text plus the frame padding on both sides, so the
// row can be placed before its buttons exist. The label is measured by its two ends and needs no
// terminating zero here.
float button_width(std::string_view label) {
  return ImGui::CalcTextSize(label.data(), label.data() + label.size()).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

void script_field(EditorApp& app, float s) {
  float field_height = ImGui::GetTextLineHeight() * kFieldRows + ImGui::GetStyle().FramePadding.y * 2.0f;
  // The child is as tall as the field up to the cap, then scrolls. With s = 1 and padding of 5,
  // lines of 20 pixels need 250 and fit; lines of 24 need 298, so the child stops at 260.
  ImGui::BeginChild("##script_scroll", ImVec2(0, std::min(field_height, kMaxScrollHeight * s)), false, kNavScrollArea);
  // Escape leaves the field with the script typed so far (nor does it close this window).
  std::string before = app.script_text;
  ImGui::InputTextMultiline("##script_text", &app.script_text, ImVec2(-FLT_MIN, field_height));
  // Has to follow the field directly, while it is still the last item; otherwise the test would
  // look at another widget and the script typed so far would be lost.
  if (left_by_escape()) app.script_text = std::move(before);
  e2e_probe("script_text");
  ImGui::EndChild();
}

void button_row(EditorApp& app, const ScriptWindowView& view, bool chinese) {
  if (ImGui::Button(view.load_sample_label.data())) load_sample_script(app, chinese);
  e2e_probe("script_load_sample");
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float append = button_width(view.append_label), close = button_width(view.close_label);
  ImGui::SameLine();
  // Where Close must start for both buttons to end at the right edge: a content edge at 500, with
  // widths of 120 and 60 and a spacing of 8, gives 312.
  float right = ImGui::GetWindowContentRegionMax().x - append - spacing - close;
  // The cursor is moved to the right but never back, so in a narrow window the buttons follow the
  // sample button instead of covering it.
  if (ImGui::GetCursorPosX() < right) ImGui::SetCursorPosX(right);
  if (ImGui::Button(view.close_label.data())) app.script_open = false;
  e2e_probe("script_close");
  ImGui::SameLine();
  // Opened and closed in every frame whatever the state, so the Begin and End calls stay paired
  // and only the argument varies.
  ImGui::BeginDisabled(!view.append_enabled);
  ImGui::PushStyleColor(ImGuiCol_Button, to_imvec(app.palette.accent));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(app.palette.accent, 0.85f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(app.palette.accent, 0.7f));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  if (ImGui::Button(view.append_label.data())) append_script_pages(app, chinese);
  e2e_probe("script_append");
  ImGui::PopStyleColor(4);
  ImGui::EndDisabled();
}

}  // namespace

void script_window(EditorApp& app, bool chinese) {
  const float s = ui_scale();
  std::string_view intro = script_intro(chinese);
  sized_text(intro.data(), kLabelPoints * s, ImGui::GetColorU32(to_imvec(app.palette.weak_text)),
             ImGui::GetContentRegionAvail().x);
  ImGui::Dummy(ImVec2(0, 6 * s));
  script_field(app, s);
  // Parsed after the field, so what was typed this frame shows at once.
  ScriptWindowView view = script_window_view(app.script_text, chinese);
  ImGui::Dummy(ImVec2(0, 4 * s));
  sized_text(view.detection.c_str(), kLabelPoints * s, ImGui::GetColorU32(to_imvec(app.palette.accent)));
  ImGui::Dummy(ImVec2(0, 8 * s));
  // Uses the view parsed after the field, so the append button is enabled or disabled by the text
  // as it stands in this frame.
  button_row(app, view, chinese);
}

}  // namespace vantrel::ui
