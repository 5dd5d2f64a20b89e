#include "app/ui/canvas_context_menu.h"

#include <imgui.h>

#include "app/canvas/context_menu.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

namespace {

constexpr const char* kMenuId = "canvas_context_menu";

// A plain item; the chosen action is run after the menu, when the page may change.
void menu_item(const CanvasMenuItem& item, CanvasMenuAction& chosen) {
  if (ImGui::MenuItem(item.label.c_str())) chosen = item.action;
  if (item.action == CanvasMenuAction::Duplicate) e2e_probe("canvas_menu_duplicate");
}

void arrange_menu(bool chinese, CanvasMenuAction& chosen) {
  for (const CanvasMenuItem& item : arrange_menu_items(chinese)) menu_item(item, chosen);
}

}  // namespace

void open_canvas_context_menu() { ImGui::OpenPopup(kMenuId); }

void canvas_context_menu(EditorApp& app, const std::vector<ComicElement>& elements) {
  // The canvas panel has no padding of its own; the menu takes the item spacing as its margin.
  const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(spacing.x, spacing.x));
  if (!ImGui::BeginPopup(kMenuId)) {
    ImGui::PopStyleVar();
    return;
  }
  // Escape closes the menu, whatever the navigation did with it first; the shell's
  // Escape then does nothing else in that frame (the selection stays).
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    ImGui::PopStyleVar();
    return;
  }
  CanvasMenuAction chosen = CanvasMenuAction::None;
  int n = 0;
  for (const CanvasMenuItem& item : context_menu_items(app, elements)) {
    ImGui::PushID(n++);  // labels may repeat between forms and submenus
    switch (item.kind) {
      case CanvasMenuItem::Kind::Separator: ImGui::Separator(); break;
      case CanvasMenuItem::Kind::Item: menu_item(item, chosen); break;
      case CanvasMenuItem::Kind::Submenu:
        if (ImGui::BeginMenu(item.label.c_str())) {
          if (item.action == CanvasMenuAction::Zoom) zoom_menu_popup(app.zoom, app.fit_requested, app.chinese);
          else arrange_menu(app.chinese, chosen);
          ImGui::EndMenu();
        }
        break;
    }
    ImGui::PopID();
  }
  ImGui::EndPopup();
  ImGui::PopStyleVar();  // after the submenus, which take the same margin
  if (chosen != CanvasMenuAction::None) run_context_menu_action(app, chosen, elements);
}

}  // namespace vantrel::ui
