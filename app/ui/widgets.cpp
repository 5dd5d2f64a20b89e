/*
 * Wraps ImGui's own widgets and paints extra accents over them through the window's draw list. The
 * outline and slider helpers work on ImGui's last item, so they have to run right after the widget
 * they decorate and before another item is submitted. The drawing itself submits no item, which
 * lets a slider get its rail filled first and its hover outline next.
 */
#include "app/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include <imgui_stdlib.h>

#include "app/ui/visuals.h"

namespace vantrel::ui {

namespace {

constexpr float kRounding = 4.0f;
constexpr float kRailFillAlpha = 0.45f;
constexpr float kGrabPadding = 2.0f;  // ImGui's space between a slider's frame and its grab

}  // namespace

float slider_fill_end(float frame_x0, float frame_x1, float fraction, float grab_size) {
  if (!std::isfinite(fraction)) fraction = 0.0f;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // The grab's left edge can move over the frame less both paddings and the grab itself. A frame
  // from 0 to 118 with a grab of 12 leaves 102, so a fraction of 0.5 ends the fill at 2 + 51 = 53.
  // A frame too narrow for the grab gives no travel rather than a negative one.
  float travel = std::max(0.0f, frame_x1 - frame_x0 - 2.0f * kGrabPadding - grab_size);
  return frame_x0 + kGrabPadding + fraction * travel;
}

void fill_slider_rail(const ThemePalette& palette, float fraction, ImVec2 frame_min, ImVec2 frame_max) {
  if (!std::isfinite(fraction)) return;
  float x = slider_fill_end(frame_min.x, frame_max.x, fraction, ImGui::GetStyle().GrabMinSize);
  // At a fraction of 0 the fill has no width, so nothing is drawn.
  if (x <= frame_min.x + kGrabPadding) return;
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(frame_min.x + kGrabPadding, frame_min.y + kGrabPadding),
                                            ImVec2(x, frame_max.y - kGrabPadding),
                                            ImGui::GetColorU32(to_imvec(palette.accent, kRailFillAlpha)), kRounding);
}

namespace {

// The slider just drawn: its frame is the item width, a label follows it.
void fill_last_slider(const ThemePalette& palette, float fraction, float frame_width) {
  ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  // The item's rectangle also spans the label to the right of the frame, so it is cut back to the
  // frame's width.
  hi.x = std::min(hi.x, lo.x + frame_width);
  fill_slider_rail(palette, fraction, lo, hi);
}

}  // namespace

void hover_outline(const ThemePalette& palette) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                      ImGui::GetColorU32(to_imvec(palette.accent)), kRounding, 0, 1.0f);
}

void selection_outline(const ThemePalette& palette) {
  ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                      ImGui::GetColorU32(to_imvec(palette.accent)), kRounding, 0, kSelectionOutline);
}

bool filled_slider_float(const ThemePalette& palette, const char* label, float* value, float min, float max,
                         const char* format, ImGuiSliderFlags flags) {
  const float frame_width = ImGui::CalcItemWidth();  // before the slider takes the next item's width
  bool changed = ImGui::SliderFloat(label, value, min, max, format, flags);
  // An empty range would divide by zero, so such a slider gets no fill.
  if (max > min) fill_last_slider(palette, (*value - min) / (max - min), frame_width);
  hover_outline(palette);
  return changed;
}

bool filled_slider_int(const ThemePalette& palette, const char* label, int* value, int min, int max) {
  const float frame_width = ImGui::CalcItemWidth();
  bool changed = ImGui::SliderInt(label, value, min, max);
  if (max > min)
    fill_last_slider(palette, static_cast<float>(*value - min) / static_cast<float>(max - min), frame_width);
  hover_outline(palette);
  return changed;
}

bool accent_button(const ThemePalette& palette, const char* label) {
  ImGui::PushStyleColor(ImGuiCol_Button, to_imvec(palette.accent));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(palette.accent, 0.88f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(palette.accent, 0.76f));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  bool clicked = ImGui::Button(label);
  // The count has to match the four pushes above, or the colours leak into later widgets.
  ImGui::PopStyleColor(4);
  return clicked;
}

bool left_by_escape() {
  // The false argument ignores key repeat, so holding Escape down does not count as a new press.
  return ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
}

bool typed_text_field(const char* id, std::string& text) {
  // Copied before the call because ImGui writes the text from when the field took focus back into
  // the string on Escape. With "ab" at focus and "abc" typed, InputText restores "ab", and this
  // copy brings back "abc".
  std::string typed = text;
  bool changed = ImGui::InputText(id, &text);
  if (!left_by_escape()) return changed;
  // Every keystroke was already taken: the frame that puts the old text back changes nothing.
  text = std::move(typed);
  return false;
}

}  // namespace vantrel::ui
