/*
 * Draws small interface pieces that keep to the height of the current row or text line. Sizes come
 * from the current style and fonts, so the pieces follow the interface scale. Those painted
 * straight into the window's draw list also submit a Dummy item, because raw drawing takes up no
 * room in ImGui's layout.
 */
#include "app/ui/chrome_widgets.h"

#include <algorithm>
#include <cfloat>

#include "app/ui/interface_fonts.h"
#include "app/ui/visuals.h"
#include "app/ui/widgets.h"

namespace vantrel::ui {

namespace {
constexpr float kBodyPoints = 14.5f;  // the default font's size in logical points
constexpr PaletteColor kWhite{255, 255, 255};
}  // namespace

float interface_scale() {
  const ImFont* font = ImGui::GetIO().FontDefault;
  // The negated comparison also turns away a NaN size. A default font of 29 pixels gives a scale
  // of 2.
  if (!font || !(font->FontSize > 0.0f)) return 1.0f;
  return font->FontSize / kBodyPoints;
}

ImFont* font_or_default(ImFont* font) { return font ? font : ImGui::GetFont(); }

float accent_button_width(const char* label) {
  // Measures with the same bold face that accent_button draws with; the two must change together
  // or the reserved width no longer fits. The last argument of CalcTextSize leaves out the part of
  // a label after "##", which is not shown.
  ImGui::PushFont(font_or_default(interface_fonts().bold));
  float w = ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2.0f;
  ImGui::PopFont();
  return w;
}

bool accent_button(const ThemePalette& palette, const char* label, bool enabled) {
  // The pushes are undone in reverse order before returning, and the count given to PopStyleColor
  // must match the five colours pushed.
  ImGui::BeginDisabled(!enabled);
  ImGui::PushStyleColor(ImGuiCol_Button, to_imvec(palette.accent));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(palette.accent, 0.85f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(palette.accent, 0.7f));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(kWhite));
  ImGui::PushStyleColor(ImGuiCol_Border, to_imvec(palette.accent));
  ImGui::PushFont(font_or_default(interface_fonts().bold));
  // The bold face is as tall as the body face, so the button keeps the row's height.
  bool clicked = ImGui::Button(label);
  ImGui::PopFont();
  ImGui::PopStyleColor(5);
  ImGui::EndDisabled();
  return clicked && enabled;
}

void tooltip_on_hover(const std::string& text) {
  // IsItemHovered refers to the last submitted item, so this has to be called right after the
  // widget it describes.
  if (text.empty() || !ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(text.c_str());
  ImGui::EndTooltip();
}

void row_separator(float spacing_points) {
  // Eight points at a scale of 2 leave 16 pixels before the line.
  ImGui::SameLine(0.0f, spacing_points * interface_scale());
  ImVec2 at = ImGui::GetCursorScreenPos();
  const float h = ImGui::GetFrameHeight();
  ImGui::GetWindowDrawList()->AddLine(at, ImVec2(at.x, at.y + h), ImGui::GetColorU32(ImGuiCol_Separator), 1.0f);
  ImGui::Dummy(ImVec2(1.0f, h));
}

void centred_text(ImFont* font, ImVec4 color, const char* text) {
  font = font_or_default(font);
  // A row of 30 pixels and a text 20 high put the text 5 pixels down. The Dummy takes the full row
  // height, so neighbours on the row stay aligned.
  const ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text);
  const float h = ImGui::GetFrameHeight();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddText(font, font->FontSize, ImVec2(at.x, at.y + (h - size.y) * 0.5f),
                                      ImGui::GetColorU32(color), text);
  ImGui::Dummy(ImVec2(size.x, h));
}

void spinner(const ThemePalette& palette) {
  const float size = ImGui::GetTextLineHeight();
  ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(size, size));
  const float radius = size * 0.4f;
  ImVec2 centre(at.x + size * 0.5f, at.y + size * 0.5f);
  // The angle comes from the clock at 6 radians a second, about one turn a second, so no state is
  // kept, but the arc moves only while frames are being drawn.
  const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Three quarters of a circle. A line height of 20 gives a radius of 8 and a stroke of 2.4
  // pixels; the stroke never gets thinner than 1.5.
  draw->PathArcTo(centre, radius, start, start + 3.14159265f * 1.5f, 24);
  draw->PathStroke(ImGui::GetColorU32(to_imvec(palette.accent)), 0, std::max(1.5f, size * 0.12f));
}

}  // namespace vantrel::ui
