// The insert shelf's row of buttons, each adding one thing to the current page.
#include <algorithm>

#include "app/ui/chrome_widgets.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/panels/panels.h"
#include "app/ui/widgets.h"
#include "app/views/shelf_view.h"

namespace vantrel::ui {

namespace {
constexpr float kSeparatorSpacing = 6.0f;
constexpr float kScrollbarPoints = 8.0f;  // thin enough to leave the row its full height
}  // namespace

void shelf_panel(EditorApp& app, bool chinese) {
  const ThemePalette palette = app.palette;
  // The row is wider than the strip at the window's smallest sizes: it scrolls
  // sideways there instead of cutting off the last buttons.
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, kScrollbarPoints * interface_scale());
  const bool open = ImGui::BeginChild("##shelf_row", ImVec2(0, 0), false,
                                      ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground | kNavScrollArea);
  if (open) {
    // Centred in the height above the scrollbar, when there is one.
    const float top = ImGui::GetWindowContentRegionMin().y, bottom = ImGui::GetWindowContentRegionMax().y;
    ImGui::SetCursorPosY(std::max(top, (top + bottom - ImGui::GetFrameHeight()) * 0.5f));
    bool first = true;
    for (const ShelfButton& button : shelf_buttons(chinese)) {
      if (button.separator_before) {
        row_separator(kSeparatorSpacing);
        ImGui::SameLine(0.0f, kSeparatorSpacing * interface_scale());
      } else if (!first) {
        ImGui::SameLine();
      }
      first = false;
      ImGui::PushID(button.id);
      const bool clicked = ImGui::Button(button.label.c_str());
      e2e_probe(std::string("shelf_") + button.id);
      hover_outline(palette);
      tooltip_on_hover(button.tooltip);
      ImGui::PopID();
      if (clicked) run_shelf_action(app, button.action, chinese);
    }
  }
  ImGui::EndChild();
  ImGui::PopStyleVar();
}

}  // namespace vantrel::ui
