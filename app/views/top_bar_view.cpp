/*
 * Builds the top bar's controls as data and carries out a click on any of them. top_bar_view reads
 * a const app and fills four groups of items; run_top_bar_action takes an item's TopBarAction and
 * changes the app, and the next view built shows the effect. Labels and check marks are therefore
 * never updated in place. Language, theme and the three view switches are also copied into the
 * preferences and saved at the click.
 */
#include "app/views/top_bar_view.h"

#include "app/commands/project_commands.h"
#include "app/views/view_text.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

// Each pair holds the normal and the narrow size. The normal ones repeat the defaults in
// TopBarView, which top_bar_view overwrites on each call.
constexpr float kSpacing = 7.0f, kNarrowSpacing = 5.0f;
constexpr float kMarkPoints = 16.0f, kNarrowMarkPoints = 14.5f;
constexpr float kTitleWidth = 124.0f, kNarrowTitleWidth = 92.0f;

// Makes a plain button; Recent and Export start from it and then replace the control kind. The id
// points to a string literal, so copied items can share it.
BarItem button(TopBarAction action, std::string label, std::string tooltip = {}, bool enabled = true) {
  return {action, top_bar_item_id(action), BarControl::Button, std::move(label), std::move(tooltip), enabled, false};
}

// Has no tooltip and is always enabled; the label must explain the switch by itself.
BarItem checkbox(TopBarAction action, std::string label, bool checked) {
  return {action, top_bar_item_id(action), BarControl::Checkbox, std::move(label), {}, true, checked};
}

// Only one of the three windows the left group opens is open after a click.
void open_one_window(EditorApp& app, bool& which) {
  // The parameter refers to one of these three flags, so clearing has to come before setting.
  // Clicking the button of a window that is already open leaves it open.
  app.templates_open = app.assets_open = app.script_open = false;
  which = true;
}

// A view switch mirrored in the preferences, which are saved at once.
void flip_saved_switch(EditorApp& app, bool& value, bool& pref) {
  // The preference takes the flipped value rather than being flipped itself, so the two agree
  // afterwards even if they differed before.
  value = !value;
  pref = value;
  app.save_prefs();
}

}  // namespace

// An id stays the same in both languages, unlike the label. An action without a case here would
// get an empty id.
const char* top_bar_item_id(TopBarAction action) {
  switch (action) {
    case TopBarAction::New: return "new";
    case TopBarAction::Open: return "open";
    case TopBarAction::Recent: return "recent";
    case TopBarAction::Save: return "save";
    case TopBarAction::Undo: return "undo";
    case TopBarAction::Redo: return "redo";
    case TopBarAction::Templates: return "templates";
    case TopBarAction::Assets: return "assets";
    case TopBarAction::Script: return "script";
    case TopBarAction::Export: return "export";
    case TopBarAction::Language: return "language";
    case TopBarAction::Theme: return "theme";
    case TopBarAction::Guides: return "guides";
    case TopBarAction::Grid: return "grid";
    case TopBarAction::Shelf: return "shelf";
    case TopBarAction::Fit: return "fit";
  }
  return "";
}

TopBarView top_bar_view(const EditorApp& app, bool zh, bool narrow) {
  TopBarView v;
  v.spacing = narrow ? kNarrowSpacing : kSpacing;
  v.mark_points = narrow ? kNarrowMarkPoints : kMarkPoints;
  v.title_width = narrow ? kNarrowTitleWidth : kTitleWidth;

  v.file.push_back(
      button(TopBarAction::New, pick_text(zh, "New", "新建"), pick_text(zh, "New Project", "新建漫画项目")));
  v.file.push_back(button(TopBarAction::Open, pick_text(zh, "Open", "打开"), "Ctrl+O"));
  // With no recent files the item is left out rather than disabled, so Save is the third or the
  // fourth item; find controls by action, not by index.
  if (!app.prefs.recent_files.empty()) {
    BarItem recent = button(TopBarAction::Recent, pick_text(zh, "Recent", "最近"));
    recent.control = BarControl::DropDown;
    v.file.push_back(std::move(recent));
  }
  v.file.push_back(button(TopBarAction::Save, pick_text(zh, "Save", "保存"), "Ctrl+S"));

  // The arrow is the same in both languages, and the tooltip carries the wording. An empty stack
  // disables the button.
  v.history.push_back(
      button(TopBarAction::Undo, "↩", pick_text(zh, "Undo (Ctrl+Z)", "撤销 (Ctrl+Z)"), !app.undo_stack.empty()));
  v.history.push_back(
      button(TopBarAction::Redo, "↪", pick_text(zh, "Redo (Ctrl+Y)", "重做 (Ctrl+Y)"), !app.redo_stack.empty()));

  // Narrow mode shortens the label by dropping the number in brackets; the action and id stay the
  // same.
  v.windows.push_back(button(TopBarAction::Templates, narrow ? pick_text(zh, "Templates", "模板")
                                                             : pick_text(zh, "Templates (84)", "模板库 (84)")));
  v.windows.push_back(button(TopBarAction::Assets,
                             narrow ? pick_text(zh, "Assets", "素材") : pick_text(zh, "Assets (55+)", "素材库 (55+)")));
  v.windows.push_back(button(TopBarAction::Script, pick_text(zh, "Script", "剧本"),
                             pick_text(zh, "Turn plain script text into multi-page comic layouts",
                                       "用纯文本剧本自动排版生成漫画页、对白与音效字")));

  // Pushed first because this group is laid out from the right edge; adding an item before it
  // would move Export inwards.
  BarItem export_button = button(TopBarAction::Export, pick_text(zh, "Export", "导出"));
  export_button.control = BarControl::AccentButton;
  v.right.push_back(std::move(export_button));
  // Names the language a click switches to, not the current one: an English frame shows "中文".
  v.right.push_back(button(TopBarAction::Language, zh ? "EN" : "中文"));
  // Likewise names the target: a dark palette offers "Light".
  v.right.push_back(
      button(TopBarAction::Theme, app.palette.dark ? pick_text(zh, "Light", "浅色") : pick_text(zh, "Dark", "深色")));
  v.right.push_back(checkbox(TopBarAction::Guides, pick_text(zh, "Guides", "参考线"), app.show_guides));
  v.right.push_back(checkbox(TopBarAction::Grid, pick_text(zh, "Grid", "网格"), app.show_grid));
  v.right.push_back(checkbox(TopBarAction::Shelf, pick_text(zh, "Shelf", "组件栏"), app.show_shelf));
  v.right.push_back(button(TopBarAction::Fit, pick_text(zh, "Fit", "自适应")));

  v.recent_heading = pick_text(zh, "Recent Projects", "最近打开");
  return v;
}

// Works on the app's state at the time of the click, not on the item that was drawn.
void run_top_bar_action(EditorApp& app, TopBarAction action) {
  switch (action) {
    case TopBarAction::New: request_new_project(app); break;  // waits behind the prompt when dirty
    case TopBarAction::Open: open_project_dialog(app); break;
    case TopBarAction::Recent: break;  // the drop-down opens in the drawing
    case TopBarAction::Save: (void)save_current_project(app, false); break;
    case TopBarAction::Undo:
      // The stack is tested again, so the action does nothing on an empty history even if it
      // arrives without the button's enabled check.
      if (!app.undo_stack.empty()) app.undo();
      break;
    case TopBarAction::Redo:
      if (!app.redo_stack.empty()) app.redo();
      break;
    case TopBarAction::Templates: open_one_window(app, app.templates_open); break;
    case TopBarAction::Assets: open_one_window(app, app.assets_open); break;
    case TopBarAction::Script: open_one_window(app, app.script_open); break;
    // Sets its own flag only; open template, asset and script windows stay open, and opening one
    // of those does not close Export.
    case TopBarAction::Export: app.export_open = true; break;
    case TopBarAction::Language:
      // The flag is flipped first and the saved code is derived from it, so "zh" is stored after
      // switching to Chinese.
      app.chinese = !app.chinese;
      app.prefs.lang = app.chinese ? "zh" : "en";
      app.save_prefs();
      break;
    case TopBarAction::Theme:
      // Rebuilt from the theme's table (not inverted), so switching back restores it exactly.
      app.set_theme(!app.palette.dark);
      // Read after set_theme, so the preference records the palette now in use.
      app.prefs.theme = app.palette.dark ? "dark" : "light";
      app.save_prefs();
      break;
    case TopBarAction::Guides: flip_saved_switch(app, app.show_guides, app.prefs.show_guides); break;
    case TopBarAction::Grid: flip_saved_switch(app, app.show_grid, app.prefs.show_grid); break;
    case TopBarAction::Shelf: flip_saved_switch(app, app.show_shelf, app.prefs.show_shelf); break;
    // Only leaves a request; no zoom is computed here.
    case TopBarAction::Fit: app.fit_requested = true; break;
  }
}

// "comics/Story.vantrel" gives "Story.vantrel", while a path ending in a separator has no final
// component and gets the fallback. The result is only a label; opening uses the full path.
std::string recent_file_label(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  if (name.empty() || !is_valid_utf8(name)) return "Comic.vantrel";
  return name;
}

void open_recent_file(EditorApp& app, const std::filesystem::path& path) { request_open_path(app, path); }

void edit_project_title(EditorApp& app, std::string title) {
  // Submitting the same title again must not mark the project as changed or advance the edit
  // generation.
  if (title == app.project.title) return;
  app.project.title = std::move(title);
  app.dirty = true;
  ++app.edit_generation;  // no undo step, but a change the autosave must write
}

}  // namespace vantrel
