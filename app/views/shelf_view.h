// The insert shelf's view data: its buttons in order with their labels in the
// frame language, and what each one adds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/state/editor_app.h"

namespace vantrel {

enum class ShelfAction : std::uint8_t {
  Panel, Speech, Thought, Burst, SlantCaption, Text, Lettering,  // then a separator
  ImportPhoto, PasteShot, SvgAssets,
};

struct ShelfButton {
  ShelfAction action = ShelfAction::Panel;
  const char* id = "";  // stable name (widget id and end-to-end probe)
  std::string label;
  std::string tooltip;  // empty: none
  bool separator_before = false;
};

std::array<ShelfButton, 10> shelf_buttons(bool chinese);

// Runs the button's command at once; balloon texts follow the frame language.
void run_shelf_action(EditorApp& app, ShelfAction action, bool chinese);

}  // namespace vantrel
