// The main window's panels in their fixed order and the dialog windows whose
// flags are set (the drawing steps of the per-frame update).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/state/editor_app.h"

namespace vantrel::ui {

// Widths of the resizable side panels, kept between frames.
struct MainWindowLayout {
  float pages_width = 216.0f;      // 180..260
  float inspector_width = 296.0f;  // 276..340
  bool top_bar_narrow = false;     // the top bar's mode in the frame drawn last
};

// Narrow mode of the top bar: the width available to its row (inside the
// panel's margins), in pixels, is under 1260 points.
bool top_bar_is_narrow(float available_width, float scale);

// Where each panel goes in a window of the given size (pixels), in the fixed
// order: top bar, banner, pages, inspector, status bar, shelf, canvas.
struct PanelPlacement {
  struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
  };
  Rect top_bar;
  std::optional<Rect> banner;
  Rect pages, inspector, status_bar;
  std::optional<Rect> shelf;
  Rect canvas;
};
PanelPlacement place_panels(float x, float y, float width, float height, bool banner, bool shelf,
                            const MainWindowLayout& layout, float scale);

// The panels' window names in the order Tab goes through them: across the top,
// then the columns from left to right, the bars under the canvas last.
std::vector<std::string> panel_tab_order();

// Draws the panels with the frame language, then the windows (which read the
// language afresh), acting on the windows' choices after drawing them.
void draw_main_window(EditorApp& app, bool frame_chinese, MainWindowLayout& layout, float scale);

// The window titles in both languages.
const char* template_chooser_title(bool chinese);
const char* asset_library_title(bool chinese);
const char* export_title(bool chinese);
const char* whats_new_title(bool chinese);
const char* script_title(bool chinese);
const char* unsaved_changes_title(bool chinese);
// The prompt's message for the waiting action.
const char* unsaved_changes_message(const PendingAction& action, bool chinese);

}  // namespace vantrel::ui
