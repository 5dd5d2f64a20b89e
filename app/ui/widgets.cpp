#include "app/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "app/ui/visuals.h"

namespace vantrel::ui {

namespace {

constexpr float kRounding = 4.0f;
constexpr float kRailFillAlpha = 0.45f;

// Fills the rail of the slider just drawn from its left end to the handle.
void fill_rail(const ThemePalette& palette, float fraction) {
  if (!std::isfinite(fraction)) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  // The frame of a labelled slider is the item width; the label follows it.
  hi.x = std::min(hi.x, lo.x + ImGui::CalcItemWidth());
  const ImGuiStyle& style = ImGui::GetStyle();
  float pad = 2.0f;
  float grab = style.GrabMinSize;
  float x = lo.x + pad + fraction * std::max(0.0f, hi.x - lo.x - 2 * pad - grab);
  if (x <= lo.x + pad) return;
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(lo.x + pad, lo.y + pad), ImVec2(x, hi.y - pad),
                                            ImGui::GetColorU32(to_imvec(palette.accent, kRailFillAlpha)), kRounding);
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
  bool changed = ImGui::SliderFloat(label, value, min, max, format, flags);
  if (max > min) fill_rail(palette, (*value - min) / (max - min));
  hover_outline(palette);
  return changed;
}

bool filled_slider_int(const ThemePalette& palette, const char* label, int* value, int min, int max) {
  bool changed = ImGui::SliderInt(label, value, min, max);
  if (max > min) fill_rail(palette, static_cast<float>(*value - min) / static_cast<float>(max - min));
  hover_outline(palette);
  return changed;
}

bool accent_button(const ThemePalette& palette, const char* label) {
  ImGui::PushStyleColor(ImGuiCol_Button, to_imvec(palette.accent));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(palette.accent, 0.88f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(palette.accent, 0.76f));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  bool clicked = ImGui::Button(label);
  ImGui::PopStyleColor(4);
  return clicked;
}

bool left_by_escape() {
  return ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
}

}  // namespace vantrel::ui
