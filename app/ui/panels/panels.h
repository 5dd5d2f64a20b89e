// The bodies of the main window's panels, each drawn inside its panel's region
// (one file each). The frame lays the panels out; the bodies fill them.
#pragma once

#include <optional>

#include <imgui.h>

#include "app/state/editor_app.h"

namespace vantrel::ui {

// A panel's drawing region in screen pixels.
struct PanelRegion {
  ImVec2 min;
  ImVec2 max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
};

// Narrow mode of the top bar below this width.
inline constexpr float kNarrowTopBarWidth = 1260.0f;

void top_bar_panel(EditorApp& app, bool chinese, bool narrow);
void draft_banner_panel(EditorApp& app, bool chinese);
void show_pages_panel(bool chinese, EditorApp& app, const PanelRegion& region);
void show_inspector_panel(EditorApp& app, const PanelRegion& region);
void status_bar_panel(EditorApp& app, bool chinese);
void shelf_panel(EditorApp& app, bool chinese);
// The zoom menu's body inside an open popup (the status bar's and the canvas's
// context menu): a pick sets the zoom or asks for a fit and closes the popup.
void zoom_menu_popup(float& zoom, bool& fit_requested, bool chinese);
void whats_new_button(bool chinese, bool& whats_new_open);
void show_canvas(EditorApp& app, const PanelRegion& region);
// Drops the canvas's textures while the drawing context still exists.
void release_canvas_picture();

// What the canvas still has under way after its frame.
struct CanvasPending {
  bool wheel_smoothing = false;               // a wheel notch is still being handed out
  std::optional<double> drag_start_seconds;   // a press held still becomes a drag this much later
};
CanvasPending canvas_pending();

}  // namespace vantrel::ui
