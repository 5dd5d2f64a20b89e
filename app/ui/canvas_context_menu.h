// The canvas's right-click menu in ImGui: the items of app/canvas/context_menu.h as
// menu items and two submenus (zoom, arrange). Every item closes the whole menu.
#pragma once

#include <vector>

#include "app/state/editor_app.h"

namespace vantrel::ui {

// Opens the menu at the pointer (after the right-click selection).
void open_canvas_context_menu();
// The menu's body while it is open; `elements` are the current page's, as painted.
void canvas_context_menu(EditorApp& app, const std::vector<ComicElement>& elements);

}  // namespace vantrel::ui
