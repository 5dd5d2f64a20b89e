// The export and What's New windows in a few headless ImGui frames.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/support/app_fixture.h"
#include "app/ui/main_window.h"

namespace vantrel::ui {
namespace {

struct HeadlessUi {
  ImGuiContext* context = ImGui::CreateContext();
  MainWindowLayout layout;
  HeadlessUi() {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1440.0f, 900.0f);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // A body font of fractional size, as the interface's 14.5 points: the title bar is then of
    // fractional height too.
    ImFontConfig config;
    config.SizePixels = 14.5f;
    io.Fonts->AddFontDefault(&config);
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~HeadlessUi() { ImGui::DestroyContext(context); }
  void frame(EditorApp& app) {
    ImGui::NewFrame();
    draw_main_window(app, app.chinese, layout, 1.0f);
    ImGui::Render();
  }
};

TEST(ExportWindowFrames, SizesToItsContentWithoutAScrollbar) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  f.app.export_open = true;
  for (int i = 0; i < 6; ++i) ui.frame(f.app);
  ImGuiWindow* w = ImGui::FindWindowByName(export_title(false));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->ScrollbarY);
  EXPECT_GE(w->Size.x, 410.0f);
}

}  // namespace
}  // namespace vantrel::ui
