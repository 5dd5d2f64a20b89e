// The insert shelf's row of buttons, each adding one thing to the current page.
#include "app/ui/chrome_widgets.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/panels/panels.h"
#include "app/ui/widgets.h"
#include "app/views/shelf_view.h"

namespace vantrel::ui {

namespace {
constexpr float kSeparatorSpacing = 6.0f;
}

void shelf_panel(EditorApp& app, bool chinese) {
  const ThemePalette palette = app.palette;
  ImGui::SetCursorPosY((ImGui::GetWindowHeight() - ImGui::GetFrameHeight()) * 0.5f);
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

}  // namespace vantrel::ui
