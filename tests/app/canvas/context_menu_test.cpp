// The context menu's items by target (canvas, locked, text kinds, picture kinds with
// and without a photo, a held style, Chinese) and what the items do.
#include <gtest/gtest.h>

#include "app/canvas/context_menu.h"
#include "app/support/gesture_script.h"
#include "app/support/glyph_check.h"
#include "app/support/undo_check.h"

namespace vantrel {
namespace {

using test::element_at;
using test::GestureScript;

// Flattens a menu into strings so that one comparison covers items, order and separators. The kind
// decides what becomes "-", so a separator's own label never matters.
std::vector<std::string> labels(const std::vector<CanvasMenuItem>& items) {
  std::vector<std::string> out;
  for (const CanvasMenuItem& i : items)
    out.push_back(i.kind == CanvasMenuItem::Kind::Separator ? "-" : i.label);
  return out;
}

struct MenuCase {
  const char* name;
  ElementKind kind;
  bool locked, photo, style_held, chinese;
  std::vector<std::string> expected;
};

TEST(ContextMenu, ItemsByTarget) {
  // The shared end of the menu for an unlocked element with no style held. Paste Style falls in
  // the middle of it, so the row with a held style spells out its whole list.
  const std::vector<std::string> tail{"-", "Copy (Ctrl+C)", "Copy Style", "Duplicate (Ctrl+D)", "Center Horizontally",
                                      "Arrange Layer", "-", "Lock", "Delete (Del)"};
  // Takes the head by value and extends that copy, leaving the tail unchanged for the next row.
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& rest) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
  };
  // A locked element gets the same short list whatever its kind, photo or held style. Unlocked
  // text kinds start with Edit Text and picture kinds with the two photo items, and Reset Photo
  // Crop joins them only when there is a photo.
  const MenuCase cases[] = {
      {"a locked element", ElementKind::Balloon, true, false, true, false,
       {"-", "Copy (Ctrl+C)", "Copy Style", "-", "Unlock"}},
      {"a locked photo panel", ElementKind::Panel, true, true, false, false,
       {"-", "Copy (Ctrl+C)", "Copy Style", "-", "Unlock"}},
      {"an unlocked balloon", ElementKind::Balloon, false, false, false, false, with({"Edit Text"}, tail)},
      {"an unlocked lettering", ElementKind::Lettering, false, false, false, false, with({"Edit Text"}, tail)},
      {"a panel without a photo", ElementKind::Panel, false, false, false, false,
       with({"Import / Replace Photo...", "Paste Clipboard Screenshot"}, tail)},
      {"a sticker with a photo", ElementKind::Sticker, false, true, false, false,
       with({"Import / Replace Photo...", "Paste Clipboard Screenshot", "Reset Photo Crop"}, tail)},
      {"a caption with a style held", ElementKind::Caption, false, false, true, false,
       {"Edit Text", "-", "Copy (Ctrl+C)", "Copy Style", "Paste Style", "Duplicate (Ctrl+D)", "Center Horizontally",
        "Arrange Layer", "-", "Lock", "Delete (Del)"}},
      {"in Chinese", ElementKind::Image, false, false, false, true,
       {"导入 / 替换照片...", "粘贴剪贴板截图", "-", "复制 (Ctrl+C)", "复制样式", "创建副本 (Ctrl+D)", "页面水平居中",
        "图层顺序", "-", "锁定", "删除 (Del)"}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    GestureScript g;
    ComicElement& e = g.add(element_at(c.kind, 10, 10, 50, 50));
    e.isLocked = c.locked;
    // A single byte is no decodable picture, so the menu goes by the presence of image data, not
    // by its content.
    if (c.photo) e.imageData = ImageData(std::vector<std::uint8_t>{1});
    // A default style is enough to count as held: what matters is that the clipboard has a value.
    if (c.style_held) g.f.app.style_clipboard = CopiedStyle{};
    g.f.app.chinese = c.chinese;
    g.f.app.select_element(e.id);
    EXPECT_EQ(labels(context_menu_items(g.f.app, g.page().elements)), c.expected);
  }
}

TEST(ContextMenu, TheCanvasFormTheArrangeSubmenuAndAMissingTarget) {
  GestureScript g;
  // Nothing is selected yet, which is what selects the canvas form of the menu.
  EXPECT_EQ(labels(context_menu_items(g.f.app, g.page().elements)),
            (std::vector<std::string>{"Paste / Paste Screenshot", "-", "+ Panel", "+ Add Photo Layer...", "+ Plain Text",
                                      "+ 3D Lettering", "Zoom", "Fit Page (Ctrl+0)"}));
  g.f.app.chinese = true;
  EXPECT_EQ(context_menu_items(g.f.app, g.page().elements).back().label, "自适应画布 (Ctrl+0)");
  // The submenu takes the language as an argument instead of reading it from the app, so callers
  // must pass it on.
  EXPECT_EQ(labels(arrange_menu_items(false)),
            (std::vector<std::string>{"Bring to Front", "Bring Forward", "Send Backward", "Send to Back"}));
  // Written straight into the field to leave an id that matches no element. The menu must then be
  // empty, not fall back to the canvas form that an empty selection gives.
  g.f.app.selected = Uuid::random_v4();  // not on the page
  EXPECT_TRUE(context_menu_items(g.f.app, g.page().elements).empty());
}

TEST(ContextMenu, ChineseLabelsAreInTheGlyphList) {
  GestureScript g;
  g.f.app.chinese = true;
  // Taken before any element is added, so these are the canvas labels.
  std::vector<std::string> texts = labels(context_menu_items(g.f.app, g.page().elements));
  for (ElementKind kind : {ElementKind::Balloon, ElementKind::Panel}) {
    // The reference is used only until the next pass adds another element, which may move the ones
    // already stored.
    ComicElement& e = g.add(element_at(kind, 10, 10, 50, 50));
    // Image data and a held style bring in the optional items, Reset Photo Crop and Paste Style,
    // so their characters are checked too.
    e.imageData = ImageData(std::vector<std::uint8_t>{1});
    g.f.app.select_element(e.id);
    g.f.app.style_clipboard = CopiedStyle{};
    for (const std::string& t : labels(context_menu_items(g.f.app, g.page().elements))) texts.push_back(t);
    // Locked only after the unlocked labels are collected, since locking removes most of them and
    // brings in the Unlock label.
    e.isLocked = true;
    for (const std::string& t : labels(context_menu_items(g.f.app, g.page().elements))) texts.push_back(t);
  }
  for (const std::string& t : labels(arrange_menu_items(true))) texts.push_back(t);
  // Not a menu label but the Chinese text of the drop overlay. It is a copy, so a change to the
  // overlay's wording has to be repeated here.
  texts.push_back("松开鼠标将照片导入分镜面板");
  test::expect_in_glyph_list(texts);
}

// Each block has its own GestureScript, so undo steps, the selection and copied elements do not
// carry over.
TEST(ContextMenu, ItemsRunTheirCommands) {
  {
    SCOPED_TRACE("Unlock is one undo step");
    GestureScript g;
    g.add(element_at(ElementKind::Panel, 10, 10, 50, 50)).isLocked = true;
    g.f.app.select_element(g.el(0).id);
    // The command runs inside a callback so that the helper can act both before and after it. The
    // element starts locked, so the toggle has to clear the flag.
    test::expect_one_undoable_step(g.f, [&] {
      run_context_menu_action(g.f.app, CanvasMenuAction::ToggleLock, g.page().elements);
      EXPECT_FALSE(g.el(0).isLocked);
    });
  }
  {
    SCOPED_TRACE("Copy, then Paste on the canvas, adds a copy at +24");
    GestureScript g;
    g.add(element_at(ElementKind::Caption, 10, 10, 50, 50));
    g.f.app.select_element(g.el(0).id);
    run_context_menu_action(g.f.app, CanvasMenuAction::Copy, g.page().elements);
    EXPECT_FALSE(g.f.app.status);  // no message
    // Clearing the selection makes this the paste of the canvas menu and shows that the copy
    // outlives the selection it came from.
    g.f.app.select_element(std::nullopt);
    run_context_menu_action(g.f.app, CanvasMenuAction::Paste, g.page().elements);
    ASSERT_EQ(g.page().elements.size(), 2u);
    // Both coordinates move by 24: 10 + 24 = 34.
    EXPECT_EQ(g.el(1).frame.origin, (CanvasPoint{34, 34}));
    // The copy needs an id of its own, because the selection and the inline editor refer to
    // elements by id.
    EXPECT_NE(g.el(1).id, g.el(0).id);
    EXPECT_EQ(g.f.app.selected, g.el(1).id);
  }
  {
    SCOPED_TRACE("Edit Text pushes one undo step and opens the editor with focus");
    GestureScript g;
    g.add(element_at(ElementKind::Balloon, 10, 10, 50, 50));
    g.f.app.select_element(g.el(0).id);
    run_context_menu_action(g.f.app, CanvasMenuAction::EditText, g.page().elements);
    // The undo step exists as soon as the editor opens, before any text is typed.
    EXPECT_EQ(g.f.app.undo_stack.size(), 1u);
    EXPECT_EQ(g.f.app.inline_edit, g.el(0).id);
    EXPECT_TRUE(g.f.app.inline_focus);
  }
  {
    SCOPED_TRACE("Duplicate, Bring to Front on the top element, Fit Page");
    GestureScript g;
    g.add(element_at(ElementKind::Panel, 10, 10, 50, 50));
    g.add(element_at(ElementKind::Panel, 100, 10, 50, 50));
    g.f.app.select_element(g.el(1).id);
    // Saved before the command, so that the checks compare against the old order. The selected
    // element is already last, which is the front, so nothing may move.
    std::vector<ElementId> order{g.el(0).id, g.el(1).id};
    run_context_menu_action(g.f.app, CanvasMenuAction::BringToFront, g.page().elements);
    EXPECT_EQ(g.el(0).id, order[0]);
    EXPECT_EQ(g.el(1).id, order[1]);
    run_context_menu_action(g.f.app, CanvasMenuAction::Duplicate, g.page().elements);
    EXPECT_EQ(g.page().elements.size(), 3u);
    // Duplicate shifts the selected element by 20, from (100, 10) to (120, 30), unlike the 24 of a
    // paste.
    EXPECT_EQ(g.el(2).frame.origin, (CanvasPoint{120, 30}));
    // Cleared first, since a flag that was already set would make the check below pass without the
    // command.
    g.f.app.fit_requested = false;
    // The command only raises the request; the zoom depends on the screen area, which is not
    // passed here.
    run_context_menu_action(g.f.app, CanvasMenuAction::FitPage, g.page().elements);
    EXPECT_TRUE(g.f.app.fit_requested);
  }
}

}  // namespace
}  // namespace vantrel
