// Keyboard navigation through the whole main window in headless frames: Tab
// reaches a chip and Space or Return activates it as a click does (one undo
// step); while no widget shows keyboard focus Space pans and the arrows nudge;
// a focused widget keeps them until Escape or a click on the canvas; Escape
// that closes the canvas's menu does nothing else.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include "app/canvas/canvas_view.h"
#include "app/support/headless_window.h"

namespace vantrel::ui {
namespace {

struct NavFrames {
  test::AppFixture f;
  HeadlessWindow ui;
  ScreenRect canvas;
  NavFrames() {
    ImGui::GetIO().MousePos = ImVec2(5, 895);
    ui.frames(f.app, 3);  // the fit and the first thumbnails
    auto r = ui.rect("panel_canvas");
    canvas = {{r->x0, r->y0}, {r->x1, r->y1}};
  }
  ComicPage& page() { return f.app.project.pages[0]; }
  ImVec2 on_page(double x, double y) {
    Vec2f p = canvas_view_for(f.app, canvas)->page_to_screen(x, y);
    return {p.x, p.y};
  }
  bool focus_shown() { return ui.rect("keyboard_focus").has_value(); }
};

TEST(KeyboardNavigationFrames, TabReachesAChipAndSpaceChoosesItInOneUndoStep) {
  NavFrames n;
  ASSERT_TRUE(n.ui.tab_to(n.f.app, "inspector_paper_1")) << "Tab never reached the A4 chip";
  EXPECT_DOUBLE_EQ(n.page().width, 612);  // focusing changes nothing
  EXPECT_TRUE(n.f.app.undo_stack.empty());
  n.ui.press(n.f.app, Key::Left, GLFW_KEY_LEFT);  // the arrows move the focus
  ASSERT_EQ(n.ui.rect("keyboard_focus"), n.ui.rect("inspector_paper_0"));
  n.ui.press(n.f.app, Key::Right, GLFW_KEY_RIGHT);
  ASSERT_EQ(n.ui.rect("keyboard_focus"), n.ui.rect("inspector_paper_1"));
  const Vec2f pan = n.f.app.pan;
  n.ui.frame(n.f.app, {}, {GLFW_KEY_SPACE});
  n.ui.frames(n.f.app, 2);
  EXPECT_DOUBLE_EQ(n.page().width, 595);
  EXPECT_DOUBLE_EQ(n.page().height, 842);
  ASSERT_EQ(n.f.app.undo_stack.size(), 1u);
  n.f.app.undo();
  EXPECT_DOUBLE_EQ(n.page().width, 612);
  EXPECT_EQ(n.f.app.pan, pan);  // Space went to the chip, not to the canvas
}

TEST(KeyboardNavigationFrames, ReturnActivatesTheFocusedSwatch) {
  NavFrames n;
  n.page().backgroundHex = "#123456";
  ASSERT_TRUE(n.ui.tab_to(n.f.app, "inspector_colour_paper_swatch0"));
  n.ui.frame(n.f.app, {}, {GLFW_KEY_ENTER});
  n.ui.frames(n.f.app, 2);
  EXPECT_EQ(n.page().backgroundHex, "#FFFDF9");
  EXPECT_EQ(n.f.app.undo_stack.size(), 1u);
}

TEST(KeyboardNavigationFrames, ShiftTabGoesBackTheWayTabCame) {
  NavFrames n;
  ASSERT_TRUE(n.ui.tab_to(n.f.app, "inspector_paper_1"));
  n.ui.tab(n.f.app);
  n.ui.tab(n.f.app, true);
  EXPECT_EQ(n.ui.rect("keyboard_focus"), n.ui.rect("inspector_paper_1"));
  n.ui.tab(n.f.app, true);
  EXPECT_EQ(n.ui.rect("keyboard_focus"), n.ui.rect("inspector_paper_0"));
}

TEST(KeyboardNavigationFrames, TabGoesRoundTheWindowItIsInAndReturnCancelsThePrompt) {
  NavFrames n;
  n.f.app.dirty = true;
  n.f.app.pending_action = PendingAction::new_project();
  n.ui.frames(n.f.app, 3);
  // The prompt came up with the focus, not yet shown: Tab goes through its three
  // buttons and round again, never out into the panels.
  ASSERT_TRUE(n.ui.tab_to(n.f.app, "prompt_save", 4));
  n.ui.tab(n.f.app);
  EXPECT_EQ(n.ui.rect("keyboard_focus"), n.ui.rect("prompt_dont_save"));
  n.ui.tab(n.f.app);
  n.ui.tab(n.f.app);
  EXPECT_EQ(n.ui.rect("keyboard_focus"), n.ui.rect("prompt_save"));
  n.ui.tab(n.f.app, true);
  EXPECT_EQ(n.ui.rect("keyboard_focus"), n.ui.rect("prompt_cancel"));
  n.ui.frame(n.f.app, {}, {GLFW_KEY_ENTER});
  n.ui.frames(n.f.app, 2);
  EXPECT_FALSE(n.f.app.pending_action);
  EXPECT_TRUE(n.f.app.dirty);  // cancelled: nothing saved, nothing new
  EXPECT_EQ(n.f.app.project.pages.size(), 2u);
}

TEST(KeyboardNavigationFrames, WithNoWidgetFocusedSpacePansAndAnArrowNudges) {
  NavFrames n;
  const ElementId id = n.page().elements[1].id;
  n.f.app.select_element(id);
  n.ui.frames(n.f.app, 2);
  ASSERT_FALSE(n.focus_shown());
  n.ui.press(n.f.app, Key::Right, GLFW_KEY_RIGHT, kModShift);
  EXPECT_DOUBLE_EQ(n.page().elements[1].frame.origin.x, 20.0);

  // Space held and a primary drag over empty canvas pan the view; nothing moves.
  ImGuiIO& io = ImGui::GetIO();
  const ImVec2 from = n.on_page(400, 700);
  const Vec2f pan = n.f.app.pan;
  io.MousePos = from;
  n.ui.frame(n.f.app, {}, {GLFW_KEY_SPACE});
  io.MouseDown[0] = true;
  for (int i = 1; i <= 6; ++i) {
    io.MousePos = ImVec2(from.x + 5.0f * static_cast<float>(i), from.y);
    n.ui.frame(n.f.app, {}, {GLFW_KEY_SPACE});
  }
  io.MouseDown[0] = false;
  n.ui.frame(n.f.app, {}, {GLFW_KEY_SPACE});
  n.ui.frames(n.f.app, 2);
  EXPECT_GT(n.f.app.pan.x - pan.x, 20.0f);
  EXPECT_EQ(n.f.app.undo_stack.size(), 1u);  // the nudge's only
  EXPECT_DOUBLE_EQ(n.page().elements[1].frame.origin.x, 20.0);
}

TEST(KeyboardNavigationFrames, AFocusedWidgetKeepsTheCanvasKeysUntilEscapeOrACanvasClick) {
  NavFrames n;
  const ElementId id = n.page().elements[1].id;
  n.f.app.select_element(id);
  n.ui.frames(n.f.app, 2);
  ASSERT_TRUE(n.ui.tab_to(n.f.app, "inspector_tab_1"));
  n.ui.press(n.f.app, Key::Delete, GLFW_KEY_DELETE);
  n.ui.press(n.f.app, Key::Down, GLFW_KEY_DOWN);
  EXPECT_EQ(n.page().elements.size(), 3u);
  EXPECT_DOUBLE_EQ(n.page().elements[1].frame.origin.y, 10.0);
  EXPECT_TRUE(n.focus_shown());

  // Escape takes the focus away and does nothing else: the selection stays.
  n.ui.press(n.f.app, Key::Escape, GLFW_KEY_ESCAPE);
  EXPECT_FALSE(n.focus_shown());
  EXPECT_EQ(n.f.app.selected, id);
  n.ui.press(n.f.app, Key::Down, GLFW_KEY_DOWN);
  EXPECT_DOUBLE_EQ(n.page().elements[1].frame.origin.y, 11.0);
  EXPECT_FALSE(n.focus_shown());

  // Focused again, then a click on the canvas hands the keys back.
  ASSERT_TRUE(n.ui.tab_to(n.f.app, "inspector_tab_1"));
  n.ui.click(n.f.app, n.on_page(15, 35));  // the second panel, left of the third
  EXPECT_FALSE(n.focus_shown());
  EXPECT_EQ(n.f.app.selected, id);
  n.ui.press(n.f.app, Key::Delete, GLFW_KEY_DELETE);
  EXPECT_EQ(n.page().elements.size(), 2u);
}

TEST(KeyboardNavigationFrames, TheCanvasTakesThePointerRightUpToItsEdges) {
  // The splitters beside it are only as wide as their handles.
  NavFrames n;
  const float mid_y = (n.canvas.min.y + n.canvas.max.y) * 0.5f;
  for (float x : {n.canvas.min.x + 5.0f, n.canvas.max.x - 5.0f}) {
    SCOPED_TRACE(x);
    ImGui::GetIO().MousePos = ImVec2(x, mid_y);
    n.ui.frame(n.f.app);
    ASSERT_TRUE(GImGui->HoveredWindow);
    EXPECT_STREQ(GImGui->HoveredWindow->Name, "##canvas");
  }
}

TEST(KeyboardNavigationFrames, EscapeThatClosesTheCanvasMenuKeepsTheSelection) {
  NavFrames n;
  const ElementId id = n.page().elements[2].id;
  n.ui.click(n.f.app, n.on_page(n.page().elements[2].frame.origin.x + 80, 35), 1);
  ASSERT_EQ(n.f.app.selected, id);
  ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel));
  n.ui.press(n.f.app, Key::Escape, GLFW_KEY_ESCAPE);
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel));
  EXPECT_EQ(n.f.app.selected, id);
  n.ui.press(n.f.app, Key::Escape, GLFW_KEY_ESCAPE);
  EXPECT_FALSE(n.f.app.selected);  // the next Escape is the selection's
}

}  // namespace
}  // namespace vantrel::ui
