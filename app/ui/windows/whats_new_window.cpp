// The What's New window: the release notes of this version and the link to
// the full notes on the product's web site.
#include "app/ui/chrome_widgets.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/visuals.h"
#include "app/ui/windows/windows.h"
#include "app/views/whats_new_view.h"

namespace vantrel::ui {

namespace {

constexpr float kMinBodyWidth = 470.0f;
constexpr float kWrapWidth = 560.0f;  // descriptions wrap instead of widening the window

// The bottom row: the release-notes link, and Close at the right edge.
void whats_new_links(EditorApp& app, const WhatsNewView& view) {
  if (ImGui::Button(view.release_notes_label.c_str())) open_release_notes(app);
  const float close_width = ImGui::CalcTextSize(view.close_label.c_str()).x + ImGui::GetStyle().FramePadding.x * 2.0f;
  ImGui::SameLine();
  ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - close_width));
  if (ImGui::Button(view.close_label.c_str())) app.whats_new_open = false;
}

}  // namespace

void whats_new_window(EditorApp& app, bool chinese) {
  const WhatsNewView view = whats_new_view(chinese);
  const float scale = interface_scale();
  const InterfaceFonts& fonts = interface_fonts();
  ImGui::Dummy(ImVec2(kMinBodyWidth * scale, 0.0f));
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kWrapWidth * scale);
  ImGui::PushFont(font_or_default(fonts.bold));
  ImGui::TextWrapped("%s", view.intro.c_str());
  ImGui::PopFont();
  ImGui::Dummy(ImVec2(0.0f, 8.0f * scale));
  for (const WhatsNewItem& item : view.items) {
    ImGui::PushFont(font_or_default(fonts.bold));
    ImGui::TextWrapped("• %s", item.heading.c_str());
    ImGui::PopFont();
    ImGui::PushFont(font_or_default(fonts.note));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(app.palette.weak_text));
    ImGui::TextWrapped("%s", item.description.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0.0f, 4.0f * scale));
  }
  ImGui::PopTextWrapPos();
  ImGui::Separator();
  whats_new_links(app, view);
}

}  // namespace vantrel::ui
