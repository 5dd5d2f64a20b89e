/*
 * Derives a pixel scale from the body font, and draws text at any size through the draw list, with
 * a dummy item claiming its space.
 */
#include "app/ui/sized_text.h"

#include <cfloat>

#include "app/ui/interface_fonts.h"

namespace vantrel::ui {

namespace {
constexpr float kBodyPoints = 14.5f;  // the body font's size in points
}  // namespace

float ui_scale() {
  const ImFont* body = interface_fonts().body;
  // A 29-pixel body font gives 2; a missing one gives 1.
  return body && body->FontSize > 0.0f ? body->FontSize / kBodyPoints : 1.0f;
}

void sized_text(const char* text, float size, ImU32 colour, float wrap_width) {
  ImFont* font = ImGui::GetFont();
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap_width, text);
  ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddText(font, size, at, colour, text, nullptr, wrap_width);
  ImGui::Dummy(extent);
}

}  // namespace vantrel::ui
