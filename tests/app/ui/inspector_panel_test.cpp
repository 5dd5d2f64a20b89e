// The inspector drawn in a headless ImGui context, fed pointer input: what only
// live widgets show (ids across a selection change, one undo step per drag).
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "app/support/app_fixture.h"
#include "app/support/headless_inspector.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/panels/panels.h"

namespace vantrel::ui {
namespace {

struct Fixture : test::AppFixture {
  HeadlessInspector ui;
  ComicElement& element(std::size_t i) { return app.project.pages[0].elements[i]; }
  Fixture() {
    app.inspector_tab = 1;  // Arrange: the opacity slider
    for (std::size_t i = 0; i < 3; ++i) element(i).opacity = 1.0;
    app.select_element(element(0).id);
  }
  // Hover, press, release: a click as ImGui sees it.
  void click(ImVec2 at) {
    ui.frame(app, at, false);
    ui.frame(app, at, true);
    ui.frame(app, at, false);
  }
  // Clicks into the text field at `at` and types `text`, a frame for it.
  void type_into(ImVec2 at, const char* text) {
    click(at);
    ImGui::GetIO().AddInputCharactersUTF8(text);
    ui.frame(app, at, false);
  }
  // Escape pressed and released, then a frame for the field to be left.
  void escape(ImVec2 at) {
    constexpr int kEscapeKey = 27;
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
    io.KeysDown[kEscapeKey] = true;
    ui.frame(app, at, false);
    io.KeysDown[kEscapeKey] = false;
    ui.frame(app, at, false);
    ui.frame(app, at, false);
  }
  // Lays the panel out (a widget cannot be pressed in the frame it first appears).
  void settle() {
    for (int i = 0; i < 3; ++i) ui.frame(app, ImVec2(0, 0), false);
  }
};

TEST(InspectorPanelLive, ASliderDragIsOneUndoStep) {
  Fixture f;
  f.settle();
  const ComicProject original = f.app.project.clone();
  Rect rail = f.ui.rect("inspector_slider_opacity");
  f.ui.frame(f.app, rail.at(0.9f, 0.5f), false);
  f.ui.frame(f.app, rail.at(0.9f, 0.5f), true);
  for (float x : {0.7f, 0.5f, 0.3f, 0.2f}) f.ui.frame(f.app, rail.at(x, 0.5f), true);
  EXPECT_TRUE(f.app.gesture_undo_pushed);
  f.ui.frame(f.app, rail.at(0.2f, 0.5f), false);

  EXPECT_LT(f.element(0).opacity, 0.5);
  EXPECT_GE(f.element(0).opacity, 0.1);
  ASSERT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_EQ(f.app.undo_stack[0], original);
  EXPECT_FALSE(f.app.gesture_undo_pushed);
  EXPECT_TRUE(f.app.dirty);

  // A second drag is a second step.
  f.ui.frame(f.app, rail.at(0.2f, 0.5f), true);
  f.ui.frame(f.app, rail.at(0.8f, 0.5f), true);
  f.ui.frame(f.app, rail.at(0.8f, 0.5f), false);
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

TEST(InspectorPanelLive, ADragDoesNotFollowTheSelectionToAnotherElement) {
  Fixture f;
  f.settle();
  Rect rail = f.ui.rect("inspector_slider_opacity");
  f.ui.frame(f.app, rail.at(0.9f, 0.5f), false);
  f.ui.frame(f.app, rail.at(0.9f, 0.5f), true);
  f.ui.frame(f.app, rail.at(0.6f, 0.5f), true);
  const double dragged = f.element(0).opacity;
  EXPECT_LT(dragged, 1.0);

  // The selection changes (a shortcut, the canvas) while the button is still down.
  f.app.select_element(f.element(1).id);
  for (float x : {0.4f, 0.2f, 0.1f}) f.ui.frame(f.app, rail.at(x, 0.5f), true);
  f.ui.frame(f.app, rail.at(0.1f, 0.5f), false);
  EXPECT_EQ(f.element(1).opacity, 1.0);  // the new element's slider was never active
  EXPECT_EQ(f.element(0).opacity, dragged);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
}

TEST(InspectorPanelLive, TypingDoesNotFollowTheSelection) {
  Fixture f;
  f.app.inspector_tab = 0;
  f.element(0).kind = ElementKind::Balloon;
  f.element(0).text = "Hello";
  f.element(1).kind = ElementKind::Balloon;
  f.element(1).text = "World";
  f.settle();
  ImGuiIO& io = ImGui::GetIO();
  // The text field is the first widget of CONTENT & FONT, below the tab strip.
  Rect tabs = f.ui.rect("inspector_tab_0");
  ImVec2 field(tabs.x0 + 40, tabs.y1 + 50);
  f.click(field);
  io.AddInputCharactersUTF8("XYZ");
  f.ui.frame(f.app, field, false);
  ASSERT_NE(f.element(0).text.find("XYZ"), std::string::npos) << f.element(0).text;
  std::size_t steps = f.app.undo_stack.size();
  EXPECT_GE(steps, 1u);

  f.app.select_element(f.element(1).id);
  f.ui.frame(f.app, field, false);
  io.AddInputCharactersUTF8("Q");
  f.ui.frame(f.app, field, false);
  f.ui.frame(f.app, field, false);
  EXPECT_EQ(f.element(1).text, "World");
  EXPECT_EQ(f.element(0).text.find('Q'), std::string::npos);
}

// Escape leaves the text field with what was typed; ImGui alone would put the
// text back as it was when the field took focus.
TEST(InspectorPanelLive, EscapeLeavesTheTextFieldWithTheTypedText) {
  Fixture f;
  f.app.inspector_tab = 0;
  f.element(0).kind = ElementKind::Balloon;
  f.element(0).text = "Hello";
  f.settle();
  Rect tabs = f.ui.rect("inspector_tab_0");
  ImVec2 field(tabs.x0 + 40, tabs.y1 + 50);
  f.type_into(field, "XYZ");
  ASSERT_NE(f.element(0).text.find("XYZ"), std::string::npos) << f.element(0).text;
  f.escape(field);
  EXPECT_NE(f.element(0).text.find("XYZ"), std::string::npos) << f.element(0).text;
}

// The page's name and a colour's text keep what was typed when Escape leaves them, with
// no further undo step.
TEST(InspectorPanelLive, EscapeLeavesThePageFieldsWithTheTypedText) {
  struct Case {
    const char* probe;
    std::string (*value)(const ComicPage&);
  } cases[] = {
      {"inspector_page_name", [](const ComicPage& p) { return p.name; }},
      {"inspector_colour_paper_hex", [](const ComicPage& p) { return p.backgroundHex; }},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.app.select_element(std::nullopt);
    f.settle();
    ImVec2 field = f.ui.rect(c.probe).at(0.5f, 0.5f);
    f.type_into(field, "XYZ");
    const ComicPage& page = f.app.project.pages[0];
    ASSERT_NE(c.value(page).find("XYZ"), std::string::npos) << c.probe << ": " << c.value(page);
    const std::size_t steps = f.app.undo_stack.size();
    f.escape(field);
    EXPECT_FALSE(ImGui::GetIO().WantTextInput) << c.probe;  // Escape did leave the field
    EXPECT_NE(c.value(page).find("XYZ"), std::string::npos) << c.probe << ": " << c.value(page);
    EXPECT_EQ(f.app.undo_stack.size(), steps) << c.probe;
  }
}

// The link combo shows a linked balloon's text on its one line: nothing of a
// second line (the text "WELCOME" line break "HOME.") is drawn in the frame.
TEST(InspectorPanelLive, TheLinkComboShowsOneLineOfTheLinkedText) {
  Fixture f;
  f.app.inspector_tab = 2;
  f.element(0).kind = ElementKind::Balloon;
  f.element(0).imageData.reset();
  f.element(1).kind = ElementKind::Balloon;
  f.element(1).text = "WELCOME\nHOME.";
  f.element(0).artwork = ComicArtwork::make_default();
  f.element(0).artwork->nextBalloonId = f.element(1).id;
  // Padding taller than the test font's empty top rows, so a sliver of the second line would hold glyphs.
  ImGui::GetStyle().FramePadding.y = 10.0f;
  f.settle();
  Rect combo = f.ui.rect("inspector_bridge");
  const float text_bottom = combo.y1 - ImGui::GetStyle().FramePadding.y;
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  float lowest_glyph = combo.y0;
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l)
    for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
      if (v.pos.x >= combo.x0 && v.pos.x <= combo.x1 && v.pos.y >= combo.y0 && v.pos.y <= combo.y1 &&
          (v.uv.x != white.x || v.uv.y != white.y))
        lowest_glyph = std::max(lowest_glyph, v.pos.y);
  EXPECT_GT(lowest_glyph, combo.y0);  // the first line is drawn
  EXPECT_LE(lowest_glyph, text_bottom + 0.01f);
}

// A slow drag counts every point of pointer travel: 30 points move X by 30
// (speed 1) and the rotation by 15 (speed 0.5).
TEST(InspectorPanelLive, FieldDragsFollowThePointerExactly) {
  Fixture f;
  f.element(0).frame.origin.x = 10;
  f.element(0).rotationDegrees = 0;
  f.settle();
  for (const char* probe : {"inspector_field_x", "inspector_rotation"}) {
    Rect r = f.ui.rect(probe);
    ImVec2 at = r.at(0.5f, 0.5f);
    f.ui.frame(f.app, at, false);
    f.ui.frame(f.app, at, true);
    for (int step = 1; step <= 30; ++step) f.ui.frame(f.app, ImVec2(at.x + static_cast<float>(step), at.y), true);
    f.ui.frame(f.app, ImVec2(at.x + 30, at.y), false);
  }
  EXPECT_EQ(f.element(0).frame.origin.x, 40);
  EXPECT_EQ(f.element(0).rotationDegrees, 15);
  EXPECT_EQ(f.app.undo_stack.size(), 2u);  // one step per drag
}

// A swatch click is a change even when it equals the colour: one undo step.
TEST(InspectorPanelLive, ASwatchClickIsOneStepEvenWithoutAChange) {
  Fixture f;
  f.app.inspector_tab = 0;
  f.element(0).fillHex = "#FFE064";
  f.settle();
  ImVec2 at = f.ui.rect("inspector_colour_fill_swatch_1").at(0.5f, 0.5f);
  f.click(at);
  EXPECT_EQ(f.element(0).fillHex, "#FFE064");
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  at = f.ui.rect("inspector_colour_fill_swatch_3").at(0.5f, 0.5f);
  f.click(at);
  EXPECT_EQ(f.element(0).fillHex, "#155BD0");
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

// A locked element's cards are drawn but take no input; the header's chip unlocks it.
TEST(InspectorPanelLive, ALockedElementIsEditedOnlyAfterTheChipUnlocksIt) {
  Fixture f;
  f.element(0).isLocked = true;
  f.settle();
  Rect rail = f.ui.rect("inspector_slider_opacity");
  f.ui.frame(f.app, rail.at(0.9f, 0.5f), false);
  f.ui.frame(f.app, rail.at(0.9f, 0.5f), true);
  f.ui.frame(f.app, rail.at(0.1f, 0.5f), true);
  f.ui.frame(f.app, rail.at(0.1f, 0.5f), false);
  EXPECT_EQ(f.element(0).opacity, 1.0);
  EXPECT_TRUE(f.app.undo_stack.empty());

  ImVec2 chip = f.ui.rect("inspector_lock").at(0.5f, 0.5f);
  f.click(chip);
  EXPECT_FALSE(f.element(0).isLocked);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);  // toggle_lock's own step
}

// A Layers entry takes a click anywhere across the menu, not only on its text.
TEST(InspectorPanelLive, ALayersEntryIsClickedAcrossTheMenuWidth) {
  Fixture f;
  f.settle();
  f.click(f.ui.rect("inspector_layers").at(0.5f, 0.5f));
  f.settle();
  Rect entry = f.ui.rect("inspector_layer_1");  // the topmost element, "1. Panel"
  // Well right of the short text, still inside the menu (at least 190 wide).
  f.click(ImVec2(entry.x0 + 150.0f, (entry.y0 + entry.y1) * 0.5f));
  ASSERT_TRUE(f.app.selected.has_value());
  EXPECT_EQ(*f.app.selected, f.element(2).id);
}

// Ctrl+click opens a field for typing; what is typed is clamped, and a value
// that is not a number is never stored.
TEST(InspectorPanelLive, TypedFieldValuesAreClampedOrRefused) {
  struct Case {
    const char* typed;
    double stored;
  };
  for (Case c : {Case{"5", 24.0}, Case{"9999", 1600.0}, Case{"1e999", 1600.0}, Case{"nan", 100.0}, Case{"250", 250.0}}) {
    Fixture f;
    f.element(0).frame.size.width = 100;
    f.settle();
    Rect w = f.ui.rect("inspector_field_w");
    ImVec2 at = w.at(0.6f, 0.5f);
    f.ui.frame(f.app, at, false, true);
    f.ui.frame(f.app, at, true, true);
    f.ui.frame(f.app, at, false, true);
    f.ui.frame(f.app, at, false);
    ImGui::GetIO().AddInputCharactersUTF8(c.typed);
    f.ui.frame(f.app, at, false);
    f.ui.frame(f.app, at, false, false, true);
    f.ui.frame(f.app, at, false);
    f.ui.frame(f.app, at, false);
    EXPECT_EQ(f.element(0).frame.size.width, c.stored) << c.typed;
    EXPECT_TRUE(std::isfinite(f.element(0).frame.size.width));
  }
}

}  // namespace
}  // namespace vantrel::ui
