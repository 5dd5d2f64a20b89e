/*
 * Checks the geometry of the main window's panels, two dialog texts and the width at which the top
 * bar turns narrow. The layout, text and threshold functions are called directly with plain
 * values. The last test also needs ImGui: narrow_after_frame builds a context, lets
 * draw_main_window draw one frame and returns the flag that the frame left in the layout.
 */
#include "app/ui/main_window.h"

#include <gtest/gtest.h>

namespace vantrel::ui {
namespace {

TEST(PanelPlacement, FollowsTheFixedOrderAndSizes) {
  MainWindowLayout layout;
  // The two flags stand for the banner and the shelf, in that order. The canvas gets the width the
  // side panels leave, 1440 - 216 - 296 = 928, and the status bar runs between them from 216 to
  // 1144.
  PanelPlacement p = place_panels(0, 0, 1440, 900, false, true, layout, 1.0f);
  EXPECT_FLOAT_EQ(p.top_bar.height(), 50);
  EXPECT_FALSE(p.banner);
  EXPECT_FLOAT_EQ(p.pages.width(), 216);
  EXPECT_FLOAT_EQ(p.pages.y0, 50);
  EXPECT_FLOAT_EQ(p.pages.y1, 900);  // full height down to the window's bottom edge
  EXPECT_FLOAT_EQ(p.inspector.width(), 296);
  EXPECT_FLOAT_EQ(p.status_bar.height(), 28);
  EXPECT_FLOAT_EQ(p.status_bar.x0, 216);
  EXPECT_FLOAT_EQ(p.status_bar.x1, 1440 - 296);
  ASSERT_TRUE(p.shelf);
  EXPECT_FLOAT_EQ(p.shelf->height(), 58);
  EXPECT_FLOAT_EQ(p.canvas.y1, p.shelf->y0);
  EXPECT_FLOAT_EQ(p.canvas.width(), 1440 - 216 - 296);
}

TEST(PanelPlacement, WithoutTheShelfTheCanvasReachesTheStatusBar) {
  MainWindowLayout layout;
  PanelPlacement p = place_panels(0, 0, 1440, 900, true, false, layout, 1.0f);
  ASSERT_TRUE(p.banner);
  EXPECT_FLOAT_EQ(p.banner->y0, 50);
  EXPECT_FLOAT_EQ(p.banner->height(), 34);
  // The banner begins where the top bar ends, which puts the canvas at 50 + 34 = 84.
  EXPECT_FLOAT_EQ(p.canvas.y0, 84);
  EXPECT_FALSE(p.shelf);
  EXPECT_FLOAT_EQ(p.canvas.y1, p.status_bar.y0);
}

TEST(PanelPlacement, SidePanelWidthsStayWithinTheirRange) {
  // Both widths are out of range: 500 is cut to 260 and 100 is raised to 276. Scale 2 then gives
  // 520 and 552.
  MainWindowLayout layout{500.0f, 100.0f};
  PanelPlacement p = place_panels(0, 0, 1440, 900, false, true, layout, 2.0f);
  EXPECT_FLOAT_EQ(p.pages.width(), 260 * 2);
  EXPECT_FLOAT_EQ(p.inspector.width(), 276 * 2);
}

TEST(DialogTexts, NameTheWaitingAction) {
  EXPECT_STREQ(unsaved_changes_message(PendingAction::close(), false),
               "Do you want to save your comic project before closing?");
  EXPECT_STREQ(unsaved_changes_message(PendingAction::open_path("/x"), true), "打开其他文件前是否保存当前漫画的修改？");
  EXPECT_STREQ(template_chooser_title(true), "分镜模板选择器（84 款）");
}

}  // namespace
}  // namespace vantrel::ui

#include <imgui.h>

#include "app/support/app_fixture.h"

namespace vantrel::ui {
namespace {

// One frame of the main window without a window system: no pages, so the
// canvas makes no texture.
bool narrow_after_frame(float window_width) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(window_width, 900.0f);
  io.DeltaTime = 1.0f / 60.0f;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // There is no render backend to build the font atlas, and NewFrame needs it built.
  io.Fonts->AddFontDefault();
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  test::AppFixture f;
  f.app.project.pages.clear();
  MainWindowLayout layout;
  ImGui::NewFrame();
  draw_main_window(f.app, false, layout, 1.0f);
  ImGui::Render();
  ImGui::DestroyContext(context);
  return layout.top_bar_narrow;
}

// The row's available width is the panel's width less its margins, so a
// window a little wider than 1260 already has a narrow top bar.
TEST(TopBar, NarrowModeFollowsTheWidthAvailableToTheRow) {
  EXPECT_TRUE(top_bar_is_narrow(1259.5f, 1.0f));
  EXPECT_FALSE(top_bar_is_narrow(1260.0f, 1.0f));
  // The limit grows with the scale: 1260 * 2 = 2520, so 2500 is still narrow.
  EXPECT_TRUE(top_bar_is_narrow(2500.0f, 2.0f));
  EXPECT_FALSE(narrow_after_frame(1440.0f));
  EXPECT_TRUE(narrow_after_frame(1270.0f));
  EXPECT_TRUE(narrow_after_frame(1100.0f));
}

}  // namespace
}  // namespace vantrel::ui
