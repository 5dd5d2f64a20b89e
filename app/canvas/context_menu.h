// The canvas's right-click menu as data: the items each form shows (the canvas form
// without a primary selection, the element form by the element's kind, lock and
// photo), and the action of each item, run through the shell's commands. The ImGui
// menu (app/ui/canvas_context_menu.cpp) only draws these items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/state/editor_app.h"

namespace vantrel {

enum class CanvasMenuAction : std::uint8_t {
  None,
  // The canvas form
  Paste, AddPanel, AddPhotoLayer, AddPlainText, AddLettering, Zoom, FitPage,
  // The element form
  EditText, ImportPhoto, PasteScreenshot, ResetPhotoCrop, Copy, CopyStyle, PasteStyle, Duplicate,
  CenterHorizontally, Arrange, ToggleLock, Delete,
  // The arrange submenu
  BringToFront, BringForward, SendBackward, SendToBack,
};

struct CanvasMenuItem {
  enum class Kind : std::uint8_t { Item, Separator, Submenu };
  Kind kind = Kind::Item;
  CanvasMenuAction action = CanvasMenuAction::None;  // Zoom and Arrange for the submenus
  std::string label;
  bool operator==(const CanvasMenuItem&) const = default;
};

// The menu for the primary selection in `elements` (the frame's page copy): the
// canvas form without one, nothing when it is not among them.
std::vector<CanvasMenuItem> context_menu_items(const EditorApp& app, const std::vector<ComicElement>& elements);
// "Bring to Front", "Bring Forward", "Send Backward", "Send to Back".
std::vector<CanvasMenuItem> arrange_menu_items(bool chinese);

// Runs an item on the primary selection found in `elements` (copied before the
// command runs, so the commands may change the page).
void run_context_menu_action(EditorApp& app, CanvasMenuAction action, const std::vector<ComicElement>& elements);

}  // namespace vantrel
