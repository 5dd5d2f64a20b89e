// The third tab and multi-selection sections drawn in a headless ImGui context:
// what only live widgets show (ids of same-text candidates, one undo step per
// slider drag, buttons that call the selection commands).
#include <algorithm>
#include <cfloat>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "app/support/app_fixture.h"
#include "app/support/headless_inspector.h"
#include "app/ui/visuals.h"
#include "app/ui/widgets.h"
#include "model/image_data.h"

namespace vantrel::ui {
namespace {

struct Frames : test::AppFixture {
  HeadlessInspector ui;
  ComicPage& page() { return app.project.pages[0]; }
  ComicElement& element(std::size_t i) { return page().elements[i]; }
  void click(ImVec2 at) {
    ui.frame(app, at, false);
    ui.frame(app, at, true);
    ui.frame(app, at, false);
  }
  void click(const std::string& probe) { click(ui.rect(probe).at(0.5f, 0.5f)); }
  void settle() {
    for (int i = 0; i < 3; ++i) ui.frame(app, ImVec2(0, 0), false);
  }
  // Presses at `from` of the probed widget, drags across to `to` and releases.
  void drag(const std::string& probe, float from, float to) {
    Rect r = ui.rect(probe);
    ui.frame(app, r.at(from, 0.5f), false);
    ui.frame(app, r.at(from, 0.5f), true);
    for (int step = 1; step <= 5; ++step) ui.frame(app, r.at(from + (to - from) * step / 5.0f, 0.5f), true);
    ui.frame(app, r.at(to, 0.5f), false);
  }
};

// Two balloons with the same text are two entries: each is picked on its own.
TEST(InspectorSectionsLive, SameTextCandidatesArePickedOneAtATime) {
  Frames f;
  for (std::size_t i = 0; i < 3; ++i) {
    f.element(i).kind = ElementKind::Balloon;
    f.element(i).text = i == 0 ? "Me" : "Same";
    f.element(i).artwork = ComicArtwork::make_default();
  }
  f.app.inspector_tab = 2;
  f.app.select_element(f.element(0).id);
  f.settle();
  for (std::size_t pick : {1u, 0u, 1u}) {
    f.click("inspector_bridge");
    f.ui.frame(f.app, ImVec2(0, 0), false);
    f.click("inspector_bridge_candidate_" + std::to_string(pick));
    f.settle();
    ASSERT_TRUE(f.element(0).artwork->nextBalloonId);
    EXPECT_EQ(*f.element(0).artwork->nextBalloonId, f.element(pick + 1).id) << pick;
  }
  EXPECT_EQ(f.app.undo_stack.size(), 3u);  // one step per pick
}

// A drag of a photo slider is one undo step and writes that key alone; so is a
// drag of the first tail's bend.
TEST(InspectorSectionsLive, ASectionSliderDragIsOneUndoStep) {
  struct Case {
    ElementKind kind;
    const char* probe;
  };
  for (Case c : {Case{ElementKind::Panel, "inspector_slider_exposure"},
                 Case{ElementKind::Image, "inspector_slider_photo_zoom"},
                 Case{ElementKind::Balloon, "inspector_slider_tail_bend"},
                 Case{ElementKind::Lettering, "inspector_slider_depth"}}) {
    Frames f;
    f.element(0).kind = c.kind;
    if (c.kind == ElementKind::Balloon) {
      f.element(0).balloonTails = std::vector{ComicBalloonTail::create()};
    } else if (c.kind != ElementKind::Lettering) {
      f.element(0).imageData = ImageData(std::vector<std::uint8_t>{1, 2, 3});
    }
    f.app.inspector_tab = 2;
    f.app.select_element(f.element(0).id);
    f.settle();
    const ComicProject original = f.app.project.clone();
    f.drag(c.probe, 0.5f, 0.9f);
    ASSERT_EQ(f.app.undo_stack.size(), 1u) << c.probe;
    EXPECT_EQ(f.app.undo_stack[0], original);
    EXPECT_NE(f.app.project, original) << c.probe;
    EXPECT_FALSE(f.app.gesture_undo_pushed);
    const ComicElement& e = f.element(0);
    if (c.kind == ElementKind::Panel) {
      EXPECT_GT(e.imageExposure.value_or(0), 0.3);
      EXPECT_FALSE(e.imageContrast || e.imageSaturation || e.imageWarmth || e.imageFilterIntensity);
    }
    if (c.kind == ElementKind::Balloon) {
      EXPECT_GT((*e.balloonTails)[0].bend, 0.3);
    }
    if (c.kind == ElementKind::Lettering) {
      EXPECT_GT(e.letteringDepth.value_or(0), 12);
      EXPECT_FALSE(e.letteringWarp || e.letteringShear || e.glyphTiltDegrees);
    }
  }
}

// The multi-selection's buttons call the commands at once: align, then the batch.
TEST(InspectorSectionsLive, MultiSelectionButtons) {
  Frames f;
  f.element(0).frame = {{100, 10}, {50, 40}};
  f.element(1).frame = {{300, 10}, {100, 40}};
  f.app.select_element(std::nullopt);
  f.app.toggle_multi_select(f.element(0).id);
  f.app.toggle_multi_select(f.element(1).id);
  f.settle();
  f.click("inspector_align_2");  // Right
  EXPECT_EQ(f.element(0).frame.origin.x, 350);
  EXPECT_EQ(f.element(1).frame.origin.x, 300);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  f.click("inspector_batch_2");  // Lock All
  EXPECT_TRUE(f.element(0).isLocked && f.element(1).isLocked);
  EXPECT_FALSE(f.element(2).isLocked);
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
  f.click("inspector_batch_1");  // Deselect: the page inspector from the next frame
  EXPECT_TRUE(f.app.selected_ids.empty());
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
  f.settle();
  EXPECT_TRUE(f.ui.has("inspector_colour_paper_swatch0"));
  EXPECT_FALSE(f.ui.has("inspector_align_0"));
}

// "Delete Selected" is lettered at the default text size, strong, not at a
// column chip's 11.5 points.
TEST(InspectorSectionsLive, DeleteSelectedIsLetteredAtTheDefaultSize) {
  test::AppFixture fixture;
  EditorApp& app = fixture.app;
  HeadlessInspector ui(true);
  app.select_element(std::nullopt);
  app.toggle_multi_select(app.project.pages[0].elements[0].id);
  app.toggle_multi_select(app.project.pages[0].elements[1].id);
  for (int i = 0; i < 3; ++i) ui.frame(app, ImVec2(0, 0), false);
  const Rect button = ui.rect("inspector_batch_delete");
  // The white label's extent inside the button.
  float lo = 1e9f, hi = -1e9f;
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l)
    for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
      if (v.col == IM_COL32_WHITE && v.pos.x >= button.x0 && v.pos.x <= button.x1 && v.pos.y >= button.y0 &&
          v.pos.y <= button.y1) {
        lo = std::min(lo, v.pos.x);
        hi = std::max(hi, v.pos.x);
      }
  ASSERT_LT(lo, hi);
  const InterfaceFonts& fonts = interface_fonts();
  ASSERT_TRUE(fonts.bold && fonts.bold_small);
  const char* label = "Delete Selected";
  const float wanted = fonts.bold->CalcTextSizeA(fonts.bold->FontSize, FLT_MAX, 0.0f, label).x;
  const float chip = fonts.bold_small->CalcTextSizeA(fonts.bold_small->FontSize, FLT_MAX, 0.0f, label).x;
  ASSERT_GT(wanted - chip, 6.0f);
  EXPECT_NEAR(hi - lo, wanted, 3.0f);
}

// A press that ends while the multi-selection shows (Ctrl+A during a slider drag)
// does not leave the press flag set for the next edit.
TEST(InspectorSectionsLive, TheMultiSelectionClearsThePressFlag) {
  Frames f;
  f.app.gesture_undo_pushed = true;
  f.app.select_element(std::nullopt);
  f.app.toggle_multi_select(f.element(0).id);
  f.app.toggle_multi_select(f.element(1).id);
  f.ui.frame(f.app, ImVec2(0, 0), true);
  EXPECT_TRUE(f.app.gesture_undo_pushed);  // still pressed
  f.ui.frame(f.app, ImVec2(0, 0), false);
  EXPECT_FALSE(f.app.gesture_undo_pushed);
}

// Switching the page gradient on shows its End Color row in the same frame;
// a paper chip re-fits the view.
TEST(InspectorSectionsLive, PageSectionsFollowTheirToggleAndChips) {
  Frames f;
  f.app.select_element(std::nullopt);
  f.app.fit_requested = false;
  f.page().width = 612;
  f.page().height = 792;
  f.settle();
  EXPECT_FALSE(f.ui.has("inspector_colour_page_gradient_end_hex"));
  f.click("inspector_paper_1");  // A4
  EXPECT_EQ(f.page().width, 595);
  EXPECT_EQ(f.page().height, 842);
  EXPECT_TRUE(f.app.fit_requested);
  f.click("inspector_theme_2");
  EXPECT_EQ(f.page().backgroundHex, "#161920");
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

// The right end of what the last frame filled in the accent colour, see-through
// (the rail's fill; the grab is opaque, edges fade to nothing) inside `r`, in any
// window of the inspector.
std::optional<float> accent_fill_end(const ThemePalette& palette, Rect r) {
  ImU32 rgb = ImGui::GetColorU32(to_imvec(palette.accent)) & ~IM_COL32_A_MASK;
  std::optional<float> end;
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {  // the inspector and its scroll area
    if (!w->Active) continue;
    for (const ImDrawVert& v : w->DrawList->VtxBuffer) {
      ImU32 alpha = v.col & IM_COL32_A_MASK;
      bool inside = v.pos.x >= r.x0 && v.pos.x <= r.x1 && v.pos.y >= r.y0 && v.pos.y <= r.y1;
      if (!inside || (v.col & ~IM_COL32_A_MASK) != rgb || alpha == 0 || alpha == IM_COL32_A_MASK) continue;
      end = std::max(end.value_or(v.pos.x), v.pos.x);
    }
  }
  return end;
}

// Every inspector slider fills its rail up to the handle, in both themes.
TEST(InspectorSectionsLive, SlidersFillTheRailBeforeTheHandle) {
  for (bool dark : {false, true}) {
    Frames f;
    f.app.palette = ThemePalette::for_theme(dark);
    f.app.select_element(std::nullopt);
    f.page().safeAreaInset = 16.0;  // a quarter of 0..64
    f.settle();
    Rect rail = f.ui.rect("inspector_slider_safe_margin");
    auto end = accent_fill_end(f.app.palette, rail);
    ASSERT_TRUE(end) << (dark ? "dark" : "light");
    EXPECT_NEAR(*end, slider_fill_end(rail.x0, rail.x1, 0.25f, ImGui::GetStyle().GrabMinSize), 1.0f);
    EXPECT_GT(*end, rail.x0 + 10.0f);

    f.page().safeAreaInset = 0.0;  // at the left end nothing is filled
    f.settle();
    EXPECT_FALSE(accent_fill_end(f.app.palette, f.ui.rect("inspector_slider_safe_margin")));
  }
  // An element's slider likewise: Opacity at its top fills the whole travel.
  Frames f;
  f.element(0).opacity = 1.0;
  f.app.inspector_tab = 1;
  f.app.select_element(f.element(0).id);
  f.settle();
  Rect rail = f.ui.rect("inspector_slider_opacity");
  auto end = accent_fill_end(f.app.palette, rail);
  ASSERT_TRUE(end);
  EXPECT_NEAR(*end, slider_fill_end(rail.x0, rail.x1, 1.0f, ImGui::GetStyle().GrabMinSize), 1.0f);
}

TEST(SliderFill, EndsAtTheGrabsLeftEdge) {
  struct Case {
    float fraction, end;
  } cases[] = {{0.0f, 2.0f}, {0.5f, 2.0f + 0.5f * 86.0f}, {1.0f, 88.0f}, {1.5f, 88.0f}, {-1.0f, 2.0f},
               {NAN, 2.0f}};
  // A frame 100 wide with a grab of 10: the grab's left edge travels 2..88.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(slider_fill_end(0.0f, 100.0f, c.fraction, 10.0f), c.end) << c.fraction;
}

}  // namespace
}  // namespace vantrel::ui
