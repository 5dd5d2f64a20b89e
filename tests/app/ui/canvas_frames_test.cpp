// The canvas in headless ImGui frames fed pointer, wheel and key state: the fit on the
// first frame, Ctrl+wheel zoom about the pointer, middle-button and Space drags that pan,
// and the replay's blend callbacks around textured draws.
#include <algorithm>

#include <gtest/gtest.h>

#include <imgui.h>

#include "app/support/app_fixture.h"
#include "app/support/canvas_fakes.h"
#include "app/support/headless_canvas.h"
#include "app/ui/canvas_cursor.h"
#include "app/ui/canvas_painter.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/panels/panels.h"

namespace vantrel::ui {
namespace {

TEST(CanvasFrames, FitsOnTheFirstFrameThenZoomsAboutThePointerWithCtrlAndTheWheel) {
  test::AppFixture f;
  HeadlessCanvas ui;
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(400, 300);
  ui.frame(f.app);
  EXPECT_FALSE(f.app.fit_requested);
  EXPECT_FLOAT_EQ(f.app.zoom, fit_zoom(900, 700, 612, 792));
  EXPECT_EQ(f.app.pan, (Vec2f{0, 0}));

  // Two notches with Ctrl: zoom x (1 + 0.002 x 100), the page point under the pointer stays.
  ScreenRect area{{200, 50}, {1100, 750}};
  float z0 = f.app.zoom;
  CanvasPoint under = canvas_view_for(f.app, area)->screen_to_page({400, 300});
  io.KeyCtrl = true;
  io.MouseWheel = 2.0f;
  ui.frame(f.app);
  io.KeyCtrl = false;
  EXPECT_NEAR(f.app.zoom, z0 * 1.2f, 1e-5);
  Vec2f again = canvas_view_for(f.app, area)->page_to_screen(under.x, under.y);
  EXPECT_NEAR(again.x, 400, 0.05);
  EXPECT_NEAR(again.y, 300, 0.05);

  // Without Ctrl a notch pans 0.8 x 50 points, spread over a few frames.
  Vec2f pan = f.app.pan;
  io.MouseWheel = -1.0f;
  ui.frames(f.app, 30);
  EXPECT_NEAR(f.app.pan.y - pan.y, -40.0f, 1e-3);
  EXPECT_NEAR(f.app.zoom, z0 * 1.2f, 1e-5);

  // Off the canvas the wheel does nothing.
  io.MousePos = ImVec2(50, 300);
  io.MouseWheel = 3.0f;
  pan = f.app.pan;
  ui.frames(f.app, 10);
  EXPECT_EQ(f.app.pan, pan);
}

TEST(CanvasFrames, ANotchPansItsWholeDistanceWhenThePointerLeavesMidWay) {
  test::AppFixture f;
  HeadlessCanvas ui;
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(400, 300);
  ui.frame(f.app);
  const Vec2f pan = f.app.pan;
  io.MouseWheel = -1.0f;
  ui.frames(f.app, 2);
  EXPECT_GT(f.app.pan.y - pan.y, -40.0f);  // still on its way
  io.MousePos = ImVec2(50, 300);           // off the canvas
  ui.frames(f.app, 30);
  EXPECT_NEAR(f.app.pan.y - pan.y, -40.0f, 1e-3);
  EXPECT_FALSE(canvas_pending().wheel_smoothing);
}

TEST(CanvasFrames, MiddleDragsAndSpaceDragsPanWithTheGrabbingHand) {
  test::AppFixture f;
  HeadlessCanvas ui;
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(500, 400);
  ui.frame(f.app);
  (void)take_canvas_cursor();
  io.MouseDown[2] = true;
  ui.frame(f.app);
  io.MousePos = ImVec2(530, 390);
  ui.frame(f.app);
  EXPECT_EQ(f.app.pan, (Vec2f{30, -10}));
  EXPECT_EQ(take_canvas_cursor(), CanvasCursor::Grabbing);
  io.MouseDown[2] = false;
  ui.frame(f.app);
  EXPECT_EQ(take_canvas_cursor(), std::nullopt);

  // Space alone shows the open hand; Space with a primary drag pans.
  io.KeysDown[kSpaceKey] = true;
  ui.frame(f.app);
  EXPECT_EQ(take_canvas_cursor(), CanvasCursor::OpenHand);
  io.MouseDown[0] = true;
  ui.frame(f.app);
  io.MousePos = ImVec2(520, 420);
  ui.frame(f.app);
  EXPECT_EQ(f.app.pan, (Vec2f{20, 20}));
  EXPECT_EQ(take_canvas_cursor(), CanvasCursor::Grabbing);
  io.MouseDown[0] = false;
  io.KeysDown[kSpaceKey] = false;
  ui.frame(f.app);
  // A primary drag without Space is left to the gestures: the view stays.
  io.MouseDown[0] = true;
  ui.frame(f.app);
  io.MousePos = ImVec2(560, 460);
  ui.frame(f.app);
  EXPECT_EQ(f.app.pan, (Vec2f{20, 20}));
  io.MouseDown[0] = false;
  ui.frame(f.app);
}

TEST(CanvasFrames, AnInvalidPagePaintsOnlyTheBackdrop) {
  test::AppFixture f;
  HeadlessCanvas ui;
  auto vertices = [] {
    ImDrawData* data = ImGui::GetDrawData();
    int n = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) n += data->CmdLists[i]->VtxBuffer.Size;
    return n;
  };
  ui.draw_canvas = false;
  ui.frame(f.app);
  int window_alone = vertices();
  ui.draw_canvas = true;
  f.app.current_page = 9;
  ui.frame(f.app);
  EXPECT_FALSE(f.app.fit_requested);
  EXPECT_EQ(vertices(), window_alone + 4);  // one filled rectangle
  f.app.current_page = 0;
  f.app.zoom = std::numeric_limits<float>::quiet_NaN();
  ui.frame(f.app);  // nothing painted, nothing thrown
}

TEST(CanvasFrames, TexturedDrawsAreBracketedByBlendCallbacks) {
  HeadlessCanvas ui;
  auto tex = std::make_shared<test::SizedTexture>(4, 4, "t");
  CanvasDisplayList list(4);
  list[0].kind = CanvasPrim::Kind::FillRect;
  list[0].rect = {{0, 0}, {10, 10}};
  for (int i = 1; i <= 2; ++i) {
    list[static_cast<std::size_t>(i)].kind = CanvasPrim::Kind::Image;
    list[static_cast<std::size_t>(i)].texture = tex;
    list[static_cast<std::size_t>(i)].rect = {{0, 0}, {10, 10}};
  }
  list[3].kind = CanvasPrim::Kind::FillRect;
  list[3].rect = {{0, 0}, {10, 10}};
  ImGui::NewFrame();
  ImGui::Begin("##t");
  ImDrawList* draw = ImGui::GetWindowDrawList();
  int before = draw->CmdBuffer.Size;
  replay_canvas_display_list(draw, list);
  int callbacks = 0, reset = 0;
  for (int i = before - 1; i < draw->CmdBuffer.Size; ++i) {
    if (i < 0 || !draw->CmdBuffer[i].UserCallback) continue;
    ++callbacks;
    if (draw->CmdBuffer[i].UserCallback == ImDrawCallback_ResetRenderState) ++reset;
  }
  ImGui::End();
  ImGui::Render();
  EXPECT_EQ(callbacks, 2);  // one run of two images: one switch there, one back
  EXPECT_EQ(reset, 1);
}

TEST(CanvasFrames, AnInsideOutlineWiderThanTheBoxCoversTheBox) {
  HeadlessCanvas ui;
  CanvasDisplayList list(1);
  list[0].kind = CanvasPrim::Kind::StrokeRect;
  list[0].placement = StrokePlacement::Inside;
  list[0].rect = {{100, 100}, {200, 160}};
  list[0].thickness = 70.0f;  // wider than the 60 high box itself
  list[0].color = {200, 10, 10, 255};
  ImGui::NewFrame();
  ImGui::Begin("##t");
  ImDrawList* draw = ImGui::GetWindowDrawList();
  int before = draw->VtxBuffer.Size;
  replay_canvas_display_list(draw, list);
  ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
  int painted = 0;
  for (int i = before; i < draw->VtxBuffer.Size; ++i) {
    const ImDrawVert& vtx = draw->VtxBuffer[i];
    if (vtx.col != IM_COL32(200, 10, 10, 255)) continue;
    ++painted;
    lo = ImVec2(std::min(lo.x, vtx.pos.x), std::min(lo.y, vtx.pos.y));
    hi = ImVec2(std::max(hi.x, vtx.pos.x), std::max(hi.y, vtx.pos.y));
  }
  ImGui::End();
  ImGui::Render();
  ASSERT_GT(painted, 0);
  EXPECT_NEAR(lo.x, 100.0f, 0.6f);
  EXPECT_NEAR(lo.y, 100.0f, 0.6f);
  EXPECT_NEAR(hi.x, 200.0f, 0.6f);
  EXPECT_NEAR(hi.y, 160.0f, 0.6f);
}

TEST(CanvasFrames, ZoomedTextTakesTheNearestFaceAtOrAboveItsSize) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(800.0f, 600.0f);
  io.DeltaTime = 1.0f / 60.0f;
  install_interface_fonts(io, 1.0f);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  const InterfaceFonts& fonts = interface_fonts();
  ASSERT_TRUE(fonts.large && fonts.small && fonts.body);
  // The glyph's width in the atlas tells the face its quad was cut from.
  auto atlas_width = [&](float size) {
    CanvasDisplayList list(1);
    list[0].kind = CanvasPrim::Kind::Text;
    list[0].text = "D";
    list[0].font_size = size;
    list[0].p0 = {400, 300};
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(800, 600));
    ImGui::Begin("##t");
    ImDrawList* draw = ImGui::GetWindowDrawList();
    int before = draw->VtxBuffer.Size;
    replay_canvas_display_list(draw, list);
    float lo = 1.0f, hi = 0.0f;
    for (int i = before; i < draw->VtxBuffer.Size; ++i) {
      lo = std::min(lo, draw->VtxBuffer[i].uv.x);
      hi = std::max(hi, draw->VtxBuffer[i].uv.x);
    }
    ImGui::End();
    ImGui::Render();
    return hi - lo;
  };
  auto glyph_width = [](ImFont* font) {
    const ImFontGlyph* g = font->FindGlyph('D');
    return g->U1 - g->U0;
  };
  EXPECT_FLOAT_EQ(atlas_width(28.75f), glyph_width(fonts.large));  // zoom 2.5: the largest face
  EXPECT_FLOAT_EQ(atlas_width(18.0f), glyph_width(fonts.large));
  EXPECT_FLOAT_EQ(atlas_width(11.5f), glyph_width(fonts.small));
  EXPECT_FLOAT_EQ(atlas_width(14.0f), glyph_width(fonts.body));
  forget_interface_fonts();  // they point into this context's atlas, which goes now
  ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace vantrel::ui
