/*
 * Turns one frame's key events into edits of the document and the view. Escape is looked at first
 * and may end the step; otherwise shortcut_route decides which groups of keys may act, and
 * run_shortcuts tries them in a fixed order. The Ctrl shortcuts mark the presses they match as
 * consumed, so a looser check for the same key further down can't act on them again. That is why
 * each Shift form stands before its plain form. Arrows, Delete and the page keys are only read,
 * not marked.
 */
#include "app/frame/keyboard.h"

#include <algorithm>

#include "app/commands/clipboard_commands.h"
#include "app/commands/element_commands.h"
#include "app/commands/page_commands.h"
#include "app/commands/project_commands.h"

namespace vantrel {

namespace {

constexpr float kZoomStep = 0.15f;
constexpr float kMinZoom = 0.25f;
constexpr float kMaxZoom = 2.5f;
constexpr double kNudge = 1.0;
constexpr double kShiftNudge = 10.0;

// The caller must have checked app.selected, which is dereferenced here.
void copy_element(EditorApp& app) {
  app.element_clipboard.reset();
  if (const ComicPage* page = app.current_page_ptr()) {
    for (const auto& e : page->elements) {
      if (e.id == *app.selected) {
        app.element_clipboard = e.clone();
        break;
      }
    }
  }
  app.set_status(app.chinese ? "已复制元素" : "Copied element");
}

// Every arrow press moves by the step its own Shift chose, however many presses
// the frame holds; the frame's presses together make one undo step.
void nudge(EditorApp& app, const FrameInput& input) {
  double dx = 0.0, dy = 0.0;
  for (const KeyEvent& ev : input.keys) {
    const double step = (ev.mods & kModShift) ? kShiftNudge : kNudge;
    switch (ev.key) {
      case Key::Left: dx -= step; break;
      case Key::Right: dx += step; break;
      case Key::Up: dy -= step; break;
      case Key::Down: dy += step; break;
      default: break;
    }
  }
  // The presses are summed before anything is touched: Left with Shift+Right gives -1 + 10 = 9,
  // while Left with Right gives 0 and leaves no undo step.
  if (dx == 0.0 && dy == 0.0) return;
  if (!app.selected) return;
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  auto it = std::find_if(page->elements.begin(), page->elements.end(),
                         [&](const ComicElement& e) { return e.id == *app.selected; });
  if (it == page->elements.end() || it->isLocked) return;
  // Kept as an index so that the element can be fetched anew after checkpoint(); nothing below
  // relies on `it` or `page` staying valid across that call. The returns above come before the
  // checkpoint, so a locked or missing element adds no undo step.
  std::size_t index = static_cast<std::size_t>(it - page->elements.begin());
  app.checkpoint();
  ComicElement& e = app.project.pages[app.current_page].elements[index];
  e.frame.origin.x += dx;
  e.frame.origin.y += dy;
  app.mark_changed();
}

}  // namespace

// From 2.4 a step of 0.15 would reach 2.55 and is held at 2.5; from 0.3 a step of -0.15 is held at
// 0.25.
float stepped_zoom(float zoom, float step) { return std::min(kMaxZoom, std::max(kMinZoom, zoom + step)); }

// Marks every matching press but answers once, so two Ctrl+Z presses within one frame make a
// single undo.
bool consume_ctrl(FrameInput& input, Key key, bool shift) {
  bool any = false;
  for (auto& ev : input.keys) {
    if (ev.consumed || ev.key != key || !(ev.mods & kModCtrl)) continue;
    if (shift && !(ev.mods & kModShift)) continue;
    ev.consumed = true;
    any = true;
  }
  return any;
}

// Ignores the consumed mark, so a press already taken by consume_ctrl still counts here.
bool pressed(const FrameInput& input, Key key) {
  return std::any_of(input.keys.begin(), input.keys.end(), [key](const KeyEvent& ev) { return ev.key == key; });
}

// The second key is looked for only when the first had no press, so both in one frame still make
// one zoom step.
bool zoom_in_pressed(FrameInput& input) { return consume_ctrl(input, Key::Plus) || consume_ctrl(input, Key::Equals); }

bool delete_pressed(const FrameInput& input) { return pressed(input, Key::Delete) || pressed(input, Key::Backspace); }

// Each case returns at once, so one press takes back one layer. With the export window open over a
// selected element and no editing under way, the first Escape closes the window and the second
// clears the selection.
bool handle_escape(EditorApp& app) {
  if (app.pending_action) {
    app.pending_action.reset();
    return true;
  }
  if (app.templates_open || app.assets_open || app.export_open || app.whats_new_open) {
    app.templates_open = app.assets_open = app.export_open = app.whats_new_open = false;
    return true;
  }
  if (app.inline_edit) {
    app.inline_edit.reset();
    return true;
  }
  if (app.edit_corners) {
    app.edit_corners = false;
    return true;
  }
  if (app.selected) {
    app.select_element(std::nullopt);
    return true;
  }
  return false;
}

ShortcutRoute shortcut_route(const EditorApp& app, const FrameInput& input) {
  if (input.text_focus) return {};
  const bool canvas_keys = !input.widget_focus && !input.menu_open;
  // In the order shortcuts, nudge, remove. With the in-place editor open but not focused, the
  // arrows can still move the element while Delete can't remove it.
  return {true, canvas_keys, canvas_keys && !app.inline_edit};
}

void run_shortcuts(EditorApp& app, FrameInput& input, const ShortcutRoute& route) {
  if (!route.shortcuts) return;
  if (consume_ctrl(input, Key::Z)) app.undo();
  if (consume_ctrl(input, Key::Y)) app.redo();
  if (consume_ctrl(input, Key::O)) open_project_dialog(app);
  if (consume_ctrl(input, Key::S, true)) (void)save_current_project(app, true);  // before the plain form
  if (consume_ctrl(input, Key::S)) (void)save_current_project(app, false);
  if (consume_ctrl(input, Key::E)) app.export_open = true;
  if (consume_ctrl(input, Key::Num0)) app.fit_requested = true;
  if (zoom_in_pressed(input)) app.zoom = stepped_zoom(app.zoom, kZoomStep);
  if (consume_ctrl(input, Key::Minus)) app.zoom = stepped_zoom(app.zoom, -kZoomStep);
  if (pressed(input, Key::PageUp)) go_to_previous_page(app);
  if (pressed(input, Key::PageDown)) go_to_next_page(app);
  // consume_ctrl stands before the selection test, so Ctrl+Shift+C is used up even with nothing
  // selected and doesn't go on to the plain copy below.
  if (consume_ctrl(input, Key::C, true) && app.selected) center_horizontally(app, *app.selected);
  if (consume_ctrl(input, Key::RightBracket) && app.selected) move_in_z_order(app, *app.selected, 1);
  if (consume_ctrl(input, Key::LeftBracket) && app.selected) move_in_z_order(app, *app.selected, -1);
  if (consume_ctrl(input, Key::C) && app.selected && app.current_page_ptr()) copy_element(app);
  // A press that found no picture is consumed all the same, so the plain paste doesn't run in its
  // place.
  if (consume_ctrl(input, Key::V, true) && !paste_screenshot(app))
    app.set_status(app.chinese ? "系统剪贴板中没有图片" : "No image found in Windows clipboard");
  if (consume_ctrl(input, Key::V)) paste(app);
  if (consume_ctrl(input, Key::D) && app.selected) duplicate_element(app, *app.selected);
  if (route.remove && delete_pressed(input)) delete_selected(app);
  if (route.nudge) nudge(app, input);
}

void run_keyboard_step(EditorApp& app, FrameInput& input) {
  if (pressed(input, Key::Escape)) {
    // Closing the open menu, or taking the focus off a widget (the keys go back
    // to the canvas), is all that Escape does this frame.
    if (input.menu_open || (input.widget_focus && !input.text_focus)) return;
    // When Escape had nothing to take back, the other keys of this frame still reach the
    // shortcuts.
    if (handle_escape(app)) return;
  }
  run_shortcuts(app, input, shortcut_route(app, input));
}

}  // namespace vantrel
