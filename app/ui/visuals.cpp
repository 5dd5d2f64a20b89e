/*
 * Converts theme palette colours to ImGui's float colours and builds a whole ImGuiStyle from them.
 * apply_visuals starts from ImGui's defaults and a dark or light preset, overrides chosen colours
 * and sizes, and scales the sizes as its last step.
 */
#include "app/ui/visuals.h"

namespace vantrel::ui {

ImVec4 to_imvec(PaletteColor c, float alpha) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha); }

void apply_visuals(const ThemePalette& p, ImGuiStyle& style, float scale) {
  // Starting from a fresh style keeps repeated calls from multiplying sizes that an earlier call
  // had already scaled.
  style = ImGuiStyle();
  // Colours that are not assigned below keep the value of this preset.
  if (p.dark) ImGui::StyleColorsDark(&style);
  else ImGui::StyleColorsLight(&style);
  ImVec4* c = style.Colors;

  style.WindowRounding = 10.0f;
  c[ImGuiCol_WindowBg] = to_imvec(p.panel);
  c[ImGuiCol_ChildBg] = to_imvec(p.panel);
  c[ImGuiCol_PopupBg] = to_imvec(p.panel);
  c[ImGuiCol_TitleBg] = to_imvec(p.panel);
  c[ImGuiCol_TitleBgActive] = to_imvec(p.card);
  c[ImGuiCol_TitleBgCollapsed] = to_imvec(p.panel);
  style.WindowBorderSize = 1.0f;
  c[ImGuiCol_Border] = to_imvec(p.border);
  c[ImGuiCol_Separator] = to_imvec(p.border);
  c[ImGuiCol_Text] = to_imvec(p.text);
  c[ImGuiCol_TextDisabled] = to_imvec(p.weak_text);
  // Text fields and other deepest areas.
  c[ImGuiCol_FrameBg] = p.dark ? ImVec4(0x13 / 255.0f, 0x16 / 255.0f, 0x1C / 255.0f, 1.0f)
                               : ImVec4(0xE1 / 255.0f, 0xE5 / 255.0f, 0xEC / 255.0f, 1.0f);
  c[ImGuiCol_ScrollbarBg] = c[ImGuiCol_FrameBg];
  c[ImGuiCol_TableRowBgAlt] = to_imvec(p.card);
  c[ImGuiCol_TextSelectedBg] = to_imvec(p.accent_soft);
  c[ImGuiCol_NavHighlight] = to_imvec(p.accent);

  // Widgets: idle fill = card with a border outline, hover outline in accent.
  c[ImGuiCol_Button] = to_imvec(p.card);
  c[ImGuiCol_Header] = to_imvec(p.accent_soft);
  c[ImGuiCol_HeaderHovered] = to_imvec(p.accent_soft);
  // Hovering does not change a field's fill; hover_outline marks the hovered widget instead.
  c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_FrameBg];
  c[ImGuiCol_Tab] = to_imvec(p.card);
  style.FrameBorderSize = 1.0f;
  style.FrameRounding = 4.0f;
  style.GrabRounding = 4.0f;
  style.PopupRounding = 4.0f;
  style.TabRounding = 4.0f;
  style.ChildRounding = 4.0f;
  c[ImGuiCol_SliderGrab] = to_imvec(p.accent);
  c[ImGuiCol_SliderGrabActive] = to_imvec(p.accent);
  c[ImGuiCol_CheckMark] = to_imvec(p.accent);

  style.ItemSpacing = ImVec2(8.0f, 6.0f);
  style.FramePadding = ImVec2(9.0f, 5.0f);
  // Must stay after the sizes above, which are in logical points: at scale 2 the 9 by 5 frame
  // padding becomes 18 by 10.
  style.ScaleAllSizes(scale);
}

}  // namespace vantrel::ui
