// The top bar's view data: every control's label, tooltip and enabled state in
// the frame language, the narrow-mode sizes, and what each control does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/state/editor_app.h"

namespace vantrel {

enum class TopBarAction : std::uint8_t {
  New, Open, Recent, Save, Undo, Redo, Templates, Assets, Script,  // left group
  Export, Language, Theme, Guides, Grid, Shelf, Fit,               // right group
};

enum class BarControl : std::uint8_t { Button, AccentButton, DropDown, Checkbox };

struct BarItem {
  TopBarAction action = TopBarAction::New;
  const char* id = "";  // stable name of the control (widget id and end-to-end probe)
  BarControl control = BarControl::Button;
  std::string label;
  std::string tooltip;  // empty: none
  bool enabled = true;
  bool checked = false;  // checkboxes only
};

struct TopBarView {
  float spacing = 7.0f;      // between items, logical points
  float mark_points = 16.0f;  // "VANTREL", bold, coral
  float title_width = 124.0f;  // the project name field
  std::vector<BarItem> file;     // New, Open, Recent (only with recent files), Save
  std::vector<BarItem> history;  // undo, redo
  std::vector<BarItem> windows;  // Templates, Assets, Script
  std::vector<BarItem> right;    // from the right edge leftwards: Export ... Fit
  std::string recent_heading;
};

inline constexpr const char* kProductMark = "VANTREL";

TopBarView top_bar_view(const EditorApp& app, bool chinese, bool narrow);

// The stable name of a control ("new", "export", "guides", ...).
const char* top_bar_item_id(TopBarAction action);

// What a click on the control does (for a checkbox: its value flipped).
void run_top_bar_action(EditorApp& app, TopBarAction action);

// The Recent drop-down's label of a path: its final component, or "Comic.vantrel"
// when there is none or it is not valid text.
std::string recent_file_label(const std::filesystem::path& path);
// A pick in the Recent drop-down: waits behind the Unsaved Changes prompt when dirty.
void open_recent_file(EditorApp& app, const std::filesystem::path& path);

// The name field's edit: the title changes in place, marks unsaved changes and
// pushes no undo step.
void edit_project_title(EditorApp& app, std::string title);

}  // namespace vantrel
