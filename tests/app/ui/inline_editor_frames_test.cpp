// The in-place editor in headless ImGui frames: the field's size, focus taken once,
// every typed frame marked without an undo step, Escape keeping the text (ImGui
// would restore it), Ctrl+Enter closing, Enter typing a new line, and the editing
// ending quietly when its element goes.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/canvas/canvas_gestures.h"
#include "app/canvas/inline_editor.h"
#include "app/support/gesture_script.h"
#include "app/ui/inline_text_editor.h"

namespace vantrel::ui {
namespace {

constexpr int kEscapeKey = 256, kEnterKey = 257, kZKey = 90;

struct HeadlessEditor {
  ImGuiContext* context = ImGui::CreateContext();
  test::GestureScript g;
  HeadlessEditor() {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1440.0f, 900.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
    io.KeyMap[ImGuiKey_Enter] = kEnterKey;
    io.KeyMap[ImGuiKey_Z] = kZKey;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    g.add(test::element_at(ElementKind::Balloon, 100, 100, 40, 20)).text = "Hi";
  }
  ~HeadlessEditor() { ImGui::DestroyContext(context); }
  void frame() {
    ImGui::NewFrame();
    inline_text_editor(g.f.app, g.view);
    ImGui::Render();
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[kEscapeKey] = io.KeysDown[kEnterKey] = io.KeysDown[kZKey] = false;
    io.KeyCtrl = false;
  }
  void type(char c) {
    ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
    frame();
  }
  void key(int k, bool ctrl = false) {
    ImGui::GetIO().KeysDown[k] = true;
    ImGui::GetIO().KeyCtrl = ctrl;
    frame();
    if (g.f.app.inline_edit) frame();  // ImGui sees the key go up before it can be pressed again
  }
  const std::string& text() { return g.el(0).text; }
};

TEST(InlineEditorFrames, TypingMarksEachFrameEscapeKeepsTheTextAndOneUndoBringsItBack) {
  HeadlessEditor ed;
  EditorApp& app = ed.g.f.app;
  begin_inline_edit(app, ed.g.el(0).id);
  ASSERT_EQ(app.undo_stack.size(), 1u);
  ed.frame();
  EXPECT_FALSE(app.inline_focus);  // taken once
  ImGuiWindow* area = ImGui::FindWindowByName("inline_canvas_editor");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Pos.x, 200);  // the box's top-left: page origin (100, 50) + (100, 100)
  EXPECT_EQ(area->Pos.y, 150);
  ed.frame();
  std::uint64_t revision = app.revision;
  ed.type('a');
  ed.type('b');
  ed.type('c');
  EXPECT_EQ(ed.text(), "Hiabc");
  EXPECT_EQ(app.revision, revision + 3);
  EXPECT_EQ(app.undo_stack.size(), 1u);

  ed.key(kEscapeKey);
  EXPECT_FALSE(app.inline_edit);
  EXPECT_EQ(ed.text(), "Hiabc");
  app.undo();
  EXPECT_EQ(app.project.pages[0].elements[0].text, "Hi");
}

TEST(InlineEditorFrames, EnterTypesANewLineAndCtrlEnterCloses) {
  HeadlessEditor ed;
  EditorApp& app = ed.g.f.app;
  begin_inline_edit(app, ed.g.el(0).id);
  ed.frame();
  ed.frame();
  ed.key(kEnterKey);
  EXPECT_EQ(ed.text(), "Hi\n");  // the cursor starts after the text
  EXPECT_TRUE(app.inline_edit);
  ed.key(kEnterKey, true);
  EXPECT_FALSE(app.inline_edit);
  EXPECT_EQ(ed.text(), "Hi\n");
}

TEST(InlineEditorFrames, AClickBackIntoTheFieldPutsTheCursorWhereItClicked) {
  HeadlessEditor ed;
  EditorApp& app = ed.g.f.app;
  begin_inline_edit(app, ed.g.el(0).id);
  ed.frame();
  ed.frame();
  ImGui::ClearActiveID();  // a click in another panel took the focus away
  ed.frame();
  ImGuiIO& io = ImGui::GetIO();
  const ImVec2 text_at = ImGui::FindWindowByName("inline_canvas_editor")->DC.CursorStartPos;
  const float glyph = ImGui::CalcTextSize("H").x;
  // Between "H" and "i" of "Hi".
  io.MousePos = ImVec2(text_at.x + ImGui::GetStyle().FramePadding.x + glyph, text_at.y + 8.0f);
  ed.frame();
  io.MouseDown[0] = true;
  ed.frame();
  io.MouseDown[0] = false;
  ed.frame();
  ed.type('x');
  EXPECT_EQ(ed.text(), "Hxi");
}

TEST(InlineEditorFrames, CtrlZInANewEditingHasNoEarlierEditsToApply) {
  HeadlessEditor ed;
  EditorApp& app = ed.g.f.app;
  ComicElement& other = ed.g.add(test::element_at(ElementKind::Caption, 300, 100, 200, 60));
  other.text = "Meanwhile, far away";
  const ElementId other_id = other.id;
  begin_inline_edit(app, ed.g.el(0).id);
  ed.frame();
  ed.frame();
  ed.type('x');
  ed.type('y');
  ed.type('z');
  EXPECT_EQ(ed.text(), "Hixyz");
  ed.key(kEscapeKey);
  begin_inline_edit(app, other_id);
  ed.frame();
  ed.frame();
  ed.key(kZKey, true);  // the field's own undo: nothing typed in this editing yet
  EXPECT_EQ(ed.g.el(1).text, "Meanwhile, far away");
  EXPECT_EQ(ed.text(), "Hixyz");
}

TEST(InlineEditorFrames, TheEditingEndsQuietlyWhenItsElementGoes) {
  HeadlessEditor ed;
  EditorApp& app = ed.g.f.app;
  begin_inline_edit(app, ed.g.el(0).id);
  ed.frame();
  app.undo();  // the element is gone from the restored project's selection and editing
  app.inline_edit = Uuid::random_v4();
  ed.frame();
  EXPECT_FALSE(app.inline_edit);
}

TEST(InlineEditor, FieldSizeAndEscapeFrame) {
  EXPECT_EQ(inline_field_size({{0, 0}, {40, 20}}), (Vec2f{150, 54}));
  EXPECT_EQ(inline_field_size({{0, 0}, {150, 100}}), (Vec2f{150, 100}));  // 300 x 200 at zoom 0.5
  test::GestureScript g;
  g.add(test::element_at(ElementKind::Caption, 0, 0, 10, 10)).text = "typed";
  EXPECT_FALSE(take_inline_text(g.f.app, g.el(0).id, "restored", true));
  EXPECT_EQ(g.el(0).text, "typed");
  EXPECT_TRUE(take_inline_text(g.f.app, g.el(0).id, "typed!", false));
  EXPECT_FALSE(take_inline_text(g.f.app, g.el(0).id, "typed!", false));  // no change, no mark
}

}  // namespace
}  // namespace vantrel::ui
