// Every shortcut row routed to its command, and who has the keyboard deciding
// which rows reach the document: a text field (the in-place editor included)
// keeps them all, the in-place editor open without focus keeps Delete and
// Backspace, a focused widget or an open menu keeps the canvas's keys.
#include <gtest/gtest.h>

#include "app/frame/keyboard.h"
#include "app/support/app_fixture.h"
#include "model/document_json.h"
#include "project/project_file.h"

namespace vantrel {
namespace {

using test::AppFixture;

// What a shortcut can change, in one comparable value.
struct Observed {
  std::string document;
  std::size_t undo = 0, redo = 0, current_page = 0, dialogs = 0;
  float zoom = 0;
  bool fit = false, export_open = false, clipboard = false, dirty = false;
  std::optional<ElementId> selected;
  std::optional<PendingAction> pending;
  std::optional<std::string> status;
  bool operator==(const Observed&) const = default;
};

Observed observe(const AppFixture& f) {
  const EditorApp& a = f.app;
  return {write_document_json(a.project), a.undo_stack.size(), a.redo_stack.size(), a.current_page,
          f.services.dialog_calls.size(), a.zoom, a.fit_requested, a.export_open, a.element_clipboard.has_value(),
          a.dirty, a.selected, a.pending_action, a.status ? std::optional(a.status->first) : std::nullopt};
}

// What a row's key is to the routing.
enum class RowKind { Shortcut, Remove, Nudge };

struct Row {
  const char* name;
  KeyEvent key;
  std::function<void(AppFixture&)> check;  // the command ran
  RowKind kind = RowKind::Shortcut;
};

// A three-page project on page 2, its first element selected, one step to undo
// and one to redo, a save target on disk.
void prepare(AppFixture& f) {
  EditorApp& a = f.app;
  a.project_path = test::scratch_dir("keyboard-routing") / "target.vantrel";
  a.project.pages.push_back(test::make_test_project(1, 3).pages[0]);
  a.current_page = 1;
  a.checkpoint();
  a.project.title = "Step 1";
  a.mark_changed();
  a.checkpoint();
  a.project.title = "Step 2";
  a.mark_changed();
  a.undo();
  a.select_element(a.project.pages[1].elements[0].id);
  a.zoom = 1.0f;
  a.fit_requested = false;
  f.services.text = "pasted words";
}

const ComicElement& selected_element(const AppFixture& f) {
  for (const auto& e : f.app.project.pages[f.app.current_page].elements)
    if (e.id == f.app.selected) return e;
  static ComicElement none;
  return none;
}

std::vector<Row> rows() {
  return {
      {"Ctrl+Z undo", {Key::Z, kModCtrl}, [](AppFixture& f) { EXPECT_EQ(f.app.redo_stack.size(), 2u); }},
      {"Ctrl+Shift+Z undo", {Key::Z, kModCtrl | kModShift},
       [](AppFixture& f) { EXPECT_EQ(f.app.project.title, "Test Comic"); }},
      {"Ctrl+Y redo", {Key::Y, kModCtrl}, [](AppFixture& f) { EXPECT_EQ(f.app.project.title, "Step 2"); }},
      {"Ctrl+O open", {Key::O, kModCtrl},
       [](AppFixture& f) {
         EXPECT_EQ(f.app.pending_action, PendingAction::open_dialog());  // unsaved: the prompt first
       }},
      {"Ctrl+Shift+S save as", {Key::S, kModCtrl | kModShift},
       [](AppFixture& f) {
         ASSERT_EQ(f.services.dialog_calls.size(), 1u);  // cancelled: and no plain save after it
         EXPECT_FALSE(std::filesystem::exists(*f.app.project_path));
       }},
      {"Ctrl+S save", {Key::S, kModCtrl},
       [](AppFixture& f) {
         EXPECT_TRUE(f.services.dialog_calls.empty());
         EXPECT_TRUE(open_project(*f.app.project_path).ok());
         EXPECT_FALSE(f.app.dirty);
       }},
      {"Ctrl+E export", {Key::E, kModCtrl}, [](AppFixture& f) { EXPECT_TRUE(f.app.export_open); }},
      {"Ctrl+0 fit", {Key::Num0, kModCtrl}, [](AppFixture& f) { EXPECT_TRUE(f.app.fit_requested); }},
      {"Ctrl+Plus zoom in", {Key::Plus, kModCtrl | kModShift},
       [](AppFixture& f) { EXPECT_FLOAT_EQ(f.app.zoom, 1.15f); }},
      {"Ctrl+Equals zoom in", {Key::Equals, kModCtrl}, [](AppFixture& f) { EXPECT_FLOAT_EQ(f.app.zoom, 1.15f); }},
      {"Ctrl+Minus zoom out", {Key::Minus, kModCtrl}, [](AppFixture& f) { EXPECT_FLOAT_EQ(f.app.zoom, 0.85f); }},
      {"PageUp", {Key::PageUp, kModNone},
       [](AppFixture& f) {
         EXPECT_EQ(f.app.current_page, 0u);
         EXPECT_FALSE(f.app.selected);
       }},
      {"PageDown", {Key::PageDown, kModShift},
       [](AppFixture& f) {
         EXPECT_EQ(f.app.current_page, 2u);
         EXPECT_FALSE(f.app.selected);
       }},
      {"Ctrl+Shift+C centre", {Key::C, kModCtrl | kModShift},
       [](AppFixture& f) {
         EXPECT_DOUBLE_EQ(selected_element(f).frame.origin.x, 256.0);  // (612 - 100) / 2
         EXPECT_FALSE(f.app.element_clipboard);                         // and no copy in the same frame
       }},
      {"Ctrl+] forward", {Key::RightBracket, kModCtrl},
       [](AppFixture& f) { EXPECT_EQ(f.app.project.pages[1].elements[1].id, *f.app.selected); }},
      {"Ctrl+[ backward", {Key::LeftBracket, kModCtrl},
       [](AppFixture& f) {
         EXPECT_EQ(f.app.project.pages[1].elements[0].id, *f.app.selected);  // already at the back
         EXPECT_EQ(f.app.undo_stack.size(), 2u);                             // the step is still pushed
       }},
      {"Ctrl+D duplicate", {Key::D, kModCtrl},
       [](AppFixture& f) { EXPECT_EQ(f.app.project.pages[1].elements.size(), 4u); }},
      {"Delete", {Key::Delete, kModNone},
       [](AppFixture& f) { EXPECT_EQ(f.app.project.pages[1].elements.size(), 2u); }, RowKind::Remove},
      {"Backspace", {Key::Backspace, kModShift},
       [](AppFixture& f) { EXPECT_EQ(f.app.project.pages[1].elements.size(), 2u); }, RowKind::Remove},
      {"Ctrl+C copy", {Key::C, kModCtrl},
       [](AppFixture& f) {
         ASSERT_TRUE(f.app.element_clipboard);
         EXPECT_EQ(f.app.element_clipboard->id, *f.app.selected);
       }},
      {"Ctrl+Shift+V paste screenshot", {Key::V, kModCtrl | kModShift},
       [](AppFixture& f) {
         ASSERT_TRUE(f.app.status);  // no image on the clipboard: and no text paste in the same frame
         EXPECT_EQ(f.app.status->first, "No image found in Windows clipboard");
         EXPECT_EQ(f.app.project.pages[1].elements.size(), 3u);
       }},
      {"Ctrl+V paste", {Key::V, kModCtrl},
       [](AppFixture& f) {
         ASSERT_EQ(f.app.project.pages[1].elements.size(), 4u);
         EXPECT_EQ(f.app.project.pages[1].elements.back().text, "pasted words");
       }},
      {"Right nudge", {Key::Right, kModNone},
       [](AppFixture& f) { EXPECT_DOUBLE_EQ(selected_element(f).frame.origin.x, 1.0); }, RowKind::Nudge},
      {"Down nudge", {Key::Down, kModNone},
       [](AppFixture& f) { EXPECT_DOUBLE_EQ(selected_element(f).frame.origin.y, 11.0); }, RowKind::Nudge},
  };
}

TEST(KeyboardRouting, EveryRowRunsItsCommand) {
  for (const auto& row : rows()) {
    SCOPED_TRACE(row.name);
    AppFixture f;
    prepare(f);
    Observed before = observe(f);
    FrameInput input;
    input.keys = {row.key};
    run_keyboard_step(f.app, input);
    EXPECT_NE(observe(f), before) << "the key did nothing";
    row.check(f);
  }
}

// Who has the keyboard, and which kinds of row reach the document then.
struct Holder {
  const char* name;
  bool text_focus, inline_editor, widget_focus, menu_open;
  bool shortcut, remove, nudge;
};

TEST(KeyboardRouting, WhoHasTheKeyboardDecidesWhichRowsRun) {
  const Holder holders[] = {
      {"a text field has focus", true, false, false, false, false, false, false},
      {"the in-place editor has focus", true, true, false, false, false, false, false},
      {"the in-place editor is open without focus", false, true, false, false, true, false, true},
      {"a widget shows keyboard focus", false, false, true, false, true, false, false},
      {"a menu is open", false, false, false, true, true, false, false},
      {"the canvas has the keys", false, false, false, false, true, true, true},
  };
  for (const Holder& h : holders) {
    for (const auto& row : rows()) {
      SCOPED_TRACE(std::string(row.name) + " while " + h.name);
      AppFixture f;
      prepare(f);
      if (h.inline_editor) f.app.inline_edit = f.app.selected;
      Observed before = observe(f);
      FrameInput input;
      input.keys = {row.key};
      input.text_focus = h.text_focus;
      input.widget_focus = h.widget_focus;
      input.menu_open = h.menu_open;
      run_keyboard_step(f.app, input);
      const bool runs = row.kind == RowKind::Shortcut ? h.shortcut : row.kind == RowKind::Remove ? h.remove : h.nudge;
      if (runs) {
        EXPECT_NE(observe(f), before) << "the key did nothing";
        row.check(f);
      } else {
        EXPECT_EQ(observe(f), before);
        EXPECT_FALSE(input.keys[0].consumed);  // the key goes on to whoever has the keyboard
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
