// The bodies of the dialog windows (one file each). The frame opens each window
// (title, place, size) while its flag is set; the body fills it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/state/asset_entry.h"
#include "app/state/editor_app.h"

namespace vantrel::ui {

// What the Template Chooser's body picked this frame, acted on after drawing.
struct TemplateChoice {
  enum class Kind : std::uint8_t { Apply, AddPage };
  Kind kind = Kind::Apply;
  std::uint8_t template_id = 0;
};

std::optional<TemplateChoice> template_chooser_window(EditorApp& app, bool chinese);
// The frame's step after the chooser is drawn: "Apply" applies the layout while
// keeping the page's photos, "+ Page" adds a page from the template; either closes the chooser.
void act_on_template_choice(EditorApp& app, const TemplateChoice& choice);
// The entry chosen in the grid this frame, inserted after drawing.
std::optional<AssetEntry> asset_library_window(EditorApp& app, bool chinese);
void export_window(EditorApp& app, bool chinese);
void whats_new_window(EditorApp& app, bool chinese);
void script_window(EditorApp& app, bool chinese);
void unsaved_changes_window(EditorApp& app, bool chinese, const std::string& message, const PendingAction& action);

}  // namespace vantrel::ui
