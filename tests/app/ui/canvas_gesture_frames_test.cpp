// The gestures through real ImGui frames of the canvas panel: a drag of the primary
// button moves an element as one undo step, and a right click opens the context menu
// whose "Duplicate (Ctrl+D)" item duplicates the element.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <sstream>

#include "app/support/app_fixture.h"
#include "app/support/gesture_script.h"
#include "app/support/headless_canvas.h"
#include "app/ui/e2e_probe.h"

namespace vantrel::ui {
namespace {

// Drives the canvas with scripted pointer states and checks what the gestures leave in the
// project. Each test starts from one page with one panel, turns a page point into pixels through
// the current view, and feeds one pointer state per frame, since ImGui finds presses and releases
// by comparing a frame's buttons with those of the frame before.
struct GestureFrames {
  test::AppFixture f;
  HeadlessCanvas ui;
  ScreenRect area{{200, 50}, {1100, 750}};
  GestureFrames() {
    ComicPage page = ComicPage::create(1);
    page.elements = {test::element_at(ElementKind::Panel, 100, 100, 200, 100)};
    f.app.project.pages = {std::move(page)};
    ImGui::GetIO().MousePos = ImVec2(10, 10);
    ui.frames(f.app, 2);  // the fit
  }
  ComicPage& page() { return f.app.project.pages[0]; }
  // The result holds for the view as it is now; after a zoom or pan the point must be asked for
  // again.
  ImVec2 screen(double x, double y) {
    Vec2f p = canvas_view_for(f.app, area)->page_to_screen(x, y);
    return {p.x, p.y};
  }
  void frame(ImVec2 pos, bool left, bool right = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pos;
    io.MouseDown[0] = left;
    io.MouseDown[1] = right;
    ui.frame(f.app);
  }
};

TEST(CanvasGestureFrames, APrimaryDragMovesTheElementAsOneUndoStep) {
  GestureFrames g;
  const float zoom = g.f.app.zoom;
  // Page point (200, 150) is the centre of the 200 x 100 panel at (100, 100).
  ImVec2 from = g.screen(200, 150);
  g.frame(from, false);
  // The first pass presses in place and the ninth reaches (40, 20) pixels, where the button is let
  // go. At a zoom of 0.8 that is 50 by 25 points, so the origin would end at (150, 125).
  for (int i = 0; i <= 8; ++i) g.frame(ImVec2(from.x + 5.0f * static_cast<float>(i), from.y + 2.5f * static_cast<float>(i)), true);
  g.frame(ImVec2(from.x + 40, from.y + 20), false);
  g.frame(ImVec2(from.x + 40, from.y + 20), false);
  EXPECT_NEAR(g.page().elements[0].frame.origin.x, 100 + 40 / zoom, 1e-3);
  EXPECT_NEAR(g.page().elements[0].frame.origin.y, 100 + 20 / zoom, 1e-3);
  EXPECT_EQ(g.f.app.undo_stack.size(), 1u);
  EXPECT_TRUE(g.f.app.drag.is_idle());
}

TEST(CanvasGestureFrames, ARightClickOpensTheMenuAndDuplicateRunsOnTheElement) {
  GestureFrames g;
  std::filesystem::path probe = test::scratch_dir("gesture-frames") / "probe.txt";
  e2e_probe_enable(probe);
  ImVec2 at = g.screen(200, 150);
  g.frame(at, false);
  g.frame(at, false, true);
  g.frame(at, false, false);
  g.frame(at, false);
  EXPECT_EQ(g.f.app.selected, g.page().elements[0].id);
  // The probe names the item's rectangle: "rect canvas_menu_duplicate x0 y0 x1 y1".
  std::istringstream lines(e2e_probe_text());
  std::string line;
  std::optional<ImVec2> item;
  // A later match replaces an earlier one, so the last rectangle recorded counts.
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, name;
    float x0, y0, x1, y1;
    if (words >> kind >> name >> x0 >> y0 >> x1 >> y1 && name == "canvas_menu_duplicate")
      item = ImVec2((x0 + x1) / 2, (y0 + y1) / 2);
  }
  // Switched off before the assertion, which returns from the test when it fails.
  e2e_probe_enable({});
  ASSERT_TRUE(item) << "the menu did not open";
  g.frame(*item, false);
  g.frame(*item, true);
  g.frame(*item, false);
  g.frame(*item, false);
  ASSERT_EQ(g.page().elements.size(), 2u);
  EXPECT_EQ(g.page().elements[1].frame.origin, (CanvasPoint{120, 120}));
  EXPECT_EQ(g.f.app.undo_stack.size(), 1u);
}

TEST(CanvasGestureFrames, EscapeClosesTheContextMenu) {
  GestureFrames g;
  constexpr int kEscapeKey = 256;
  ImGuiIO& io = ImGui::GetIO();
  // HeadlessCanvas maps only Space, so Escape needs its own entry.
  io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
  ImVec2 at = g.screen(200, 150);
  g.frame(at, false);
  g.frame(at, false, true);
  g.frame(at, false, false);
  g.frame(at, false);
  // Without this, a menu that never opened would pass the check for zero below.
  ASSERT_EQ(GImGui->OpenPopupStack.Size, 1);
  g.f.app.select_element(std::nullopt);  // what the shell's Escape does before the canvas runs
  io.KeysDown[kEscapeKey] = true;
  g.frame(at, false);
  io.KeysDown[kEscapeKey] = false;
  g.frame(at, false);
  EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
  EXPECT_TRUE(g.page().elements.size() == 1 && g.f.app.undo_stack.empty());
}

}  // namespace
}  // namespace vantrel::ui
