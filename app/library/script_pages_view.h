// The Script to Comic window without a window: the parse of the script with
// its detection line and the enabled state of Append Pages, and the window's
// two commands (load the sample, append the built pages with one undo step).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/state/editor_app.h"
#include "script/parsed_script.h"

namespace vantrel {

// Script panels per generated page.
inline constexpr std::size_t kScriptPanelsPerPage = 6;

// ceil(max(panels, 1) / 6).
std::size_t estimated_script_pages(std::size_t panels);

// "Detected: {} panel(s) across {} page(s){}" with the title part, or the Chinese line.
std::string script_detection_line(const ParsedScript& parsed, bool chinese);

// The introduction above the text field.
std::string_view script_intro(bool chinese);

// What the window shows for the script in this frame.
struct ScriptWindowView {
  std::string detection;
  bool append_enabled = false;  // a panel or a title
  std::string_view load_sample_label, append_label, close_label;
};
ScriptWindowView script_window_view(std::string_view script, bool chinese);

// Replaces the script with the sample of the language; the document is untouched.
void load_sample_script(EditorApp& app, bool chinese);

// Append Pages: one undo step, the built pages appended and the first shown,
// every page restamped, caches pruned, the window closed and the status set.
// When the script gives no page the undo step stays and the window stays open.
void append_script_pages(EditorApp& app, bool chinese);

}  // namespace vantrel
