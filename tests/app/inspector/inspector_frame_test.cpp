/*
 * Checks what the inspector shows for a selection (title, lock chip, layers list, tabs and cards)
 * and what becomes of its requests at the end of a pass. An editing pass has a fixed order: clone
 * the project, let an EditSession record edits into an InspectorRequests, then hand the requests
 * to finish_inspector_pass together with whether the pointer is down. That last call pushes undo
 * steps, marks the project dirty and runs the requested commands. gesture_undo_pushed carries over
 * between passes, so that one press makes one step.
 */
#include "app/inspector/inspector_frame.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"
#include "app/inspector/style_sections.h"
#include "app/support/glyph_check.h"
#include "model/page_themes.h"

namespace vantrel {
namespace {

using C = InspectorCard;
using K = ElementKind;

struct Fixture : test::AppFixture {
  ComicPage& page() { return app.project.pages[0]; }
  ComicElement& element(std::size_t i) { return page().elements[i]; }
};

TEST(InspectorFrame, TitleFollowsTheSelection) {
  Fixture f;
  EXPECT_EQ(inspector_title(f.app), "Page Setup");
  f.app.chinese = true;
  EXPECT_EQ(inspector_title(f.app), "页面设置");
  f.element(1).kind = K::Lettering;
  f.app.select_element(f.element(1).id);
  EXPECT_EQ(inspector_title(f.app), "Lettering");  // kind names are the same in both languages
  // select_element has already put the first id into selected_ids, so one insert makes two and the
  // title switches to the count.
  f.app.selected_ids.insert(f.element(0).id);
  EXPECT_EQ(inspector_title(f.app), "已选 2 项");
  f.app.chinese = false;
  EXPECT_EQ(inspector_title(f.app), "Selection (2)");

  // An id that is not on the current page.
  f.app.select_element(f.app.project.pages[1].elements[0].id);
  // The id is set but finds no element on this page: the title falls back, the lock chip stays and
  // reads as unlocked, and the third tab takes its default label.
  EXPECT_EQ(inspector_title(f.app), "Inspector");
  EXPECT_TRUE(lock_chip_shown(f.app));
  EXPECT_FALSE(inspector_lock_state(f.app));
  EXPECT_STREQ(element_tab_labels(selected_element(f.app), false)[2].text, "Photo");
  f.app.current_page = 7;
  EXPECT_EQ(inspector_title(f.app), "Inspector");
  EXPECT_FALSE(layers_button_shown(f.app));
}

TEST(InspectorFrame, LockChipAndLayersButton) {
  Fixture f;
  EXPECT_FALSE(lock_chip_shown(f.app));
  EXPECT_TRUE(layers_button_shown(f.app));
  f.element(0).isLocked = true;
  f.app.select_element(f.element(0).id);
  EXPECT_TRUE(inspector_lock_state(f.app));
  EXPECT_STREQ(lock_chip_text(true, false), "Locked");
  EXPECT_STREQ(lock_chip_text(false, true), "锁定");
  // The first element is still locked and selected; the chip goes because it is shown for a single
  // selection only.
  f.app.selected_ids.insert(f.element(1).id);
  EXPECT_FALSE(lock_chip_shown(f.app));
  f.page().elements.clear();
  EXPECT_FALSE(layers_button_shown(f.app));
}

TEST(InspectorFrame, CardsByKindTabAndPhoto) {
  struct Case {
    K kind;
    std::uint8_t tab;
    bool photo;
    std::vector<C> cards;
  };
  // On the third tab a Panel's photo cards follow its own card, while Lettering keeps only Warp3d
  // even with a photo. Tab 9 does not count as the third: the Balloon gets the photo cards but no
  // tail cards. Captions and images have no cards of their own there, so without a photo the list
  // is empty.
  const std::vector<Case> cases = {
      {K::Balloon, 0, false, {C::ContentFont, C::QuickStyles, C::ShapeColors}},
      {K::Lettering, 0, true, {C::ContentFont, C::QuickStyles, C::ShapeColors}},
      {K::Sticker, 0, false, {C::PanelPhoto, C::QuickStyles, C::ShapeColors}},
      {K::Image, 1, false, {C::PositionSize, C::TransformBorder, C::OrderActions}},
      {K::Balloon, 2, false, {C::BalloonTails, C::ConnectBalloon}},
      {K::Balloon, 9, true, {C::PhotoFraming, C::ColorFilters}},
      {K::Lettering, 2, true, {C::Warp3d}},
      {K::Panel, 2, false, {C::PanelShape}},
      {K::Panel, 2, true, {C::PanelShape, C::PhotoFraming, C::ColorFilters}},
      {K::Caption, 2, false, {}},
      {K::Caption, 2, true, {C::PhotoFraming, C::ColorFilters}},
      {K::Image, 2, false, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cards_for(c.kind, c.tab, c.photo), c.cards)
        << kind_name(c.kind) << " tab " << int(c.tab) << " photo " << c.photo;
  EXPECT_STREQ(card_title(C::TransformBorder, true), "旋转、边框与透明");
  EXPECT_STREQ(card_title(C::Libraries, false), "LIBRARIES & GESTURES");
}

TEST(InspectorFrame, ThirdTabIsNamedByKind) {
  ComicElement e;
  struct Case {
    K kind;
    const char* en;
    const char* zh;
  };
  for (Case c : {Case{K::Balloon, "Tail", "尾标"}, Case{K::Caption, "Box", "旁白"}, Case{K::Lettering, "3D", "立体"},
                 Case{K::Panel, "Photo", "滤镜"}, Case{K::Sticker, "Photo", "滤镜"}}) {
    e.kind = c.kind;
    EXPECT_STREQ(element_tab_labels(&e, false)[2].text, c.en);
    EXPECT_STREQ(element_tab_labels(&e, true)[2].text, c.zh);
  }
  EXPECT_STREQ(element_tab_labels(nullptr, true)[1].text, "布局");
  // 8 comes off the width before the split, so 260 gives 84 each. 100 would give about 30.7, so
  // the minimum of 52 applies, and a count of 0 returns the full width instead of dividing by
  // zero.
  EXPECT_FLOAT_EQ(tab_button_width(260, 3), (260.0f - 8.0f) / 3.0f);
  EXPECT_FLOAT_EQ(tab_button_width(100, 3), 52.0f);
  EXPECT_FLOAT_EQ(tab_button_width(100, 0), 100.0f);
}

TEST(InspectorFrame, LayersListTopmostFirstWithCutText) {
  Fixture f;
  f.element(0).text = "";
  f.element(1).kind = K::Balloon;
  f.element(1).text = "Line one\nline two is long";  // line breaks count as they stand
  f.element(2).kind = K::Caption;
  f.element(2).text = "%s ##x";  // user text stays text
  // Elements are stored back to front and listed in reverse, so entry 0 is element 2. Text is cut
  // to 14 characters, the line break being one of them: 8 for the first line, 1 for the break, 5
  // for the start of the second. An empty text leaves only the kind.
  auto entries = layers_entries(f.page(), f.element(1).id);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "1. Caption · %s ##x");
  EXPECT_EQ(entries[1].text, "2. Balloon · Line one\nline ");
  EXPECT_TRUE(entries[1].selected);
  EXPECT_EQ(entries[2].text, "3. Panel");
  EXPECT_EQ(entries[2].id, f.element(0).id);
}

TEST(InspectorFrame, LayersPickReplacesTheMultiSelection) {
  Fixture f;
  f.app.selected_ids = {f.element(0).id, f.element(1).id};
  f.app.selected = f.element(0).id;
  f.app.edit_corners = true;
  InspectorRequests r;
  r.select = f.element(2).id;
  // selected and selected_ids change together, and corner editing ends with the change of element.
  // A pick is no edit, so it leaves no undo step.
  apply_header_requests(f.app, r);
  EXPECT_EQ(f.app.selected, f.element(2).id);
  EXPECT_EQ(f.app.selected_ids, std::set<ElementId>{f.element(2).id});
  EXPECT_FALSE(f.app.edit_corners);
  EXPECT_TRUE(f.app.undo_stack.empty());
}

TEST(InspectorFrame, OneUndoStepPerPointerPress) {
  Fixture f;
  const ComicProject original = f.app.project.clone();
  // Three frames of one press change the element, then the release frame.
  for (int frame = 0; frame < 4; ++frame) {
    const bool down = frame < 3;
    // Cloned before the edit: by the time finish_inspector_pass runs, the element is already
    // changed, so the state to go back to has to come from here.
    ComicProject before = f.app.project.clone();
    InspectorRequests r;
    EditSession session(before, r);
    if (down) {
      f.element(0).opacity -= 0.1;
      session.commit();
    }
    // The first frame pushes its clone and sets gesture_undo_pushed; the next two find it set and
    // push nothing; the frame with down false clears it.
    finish_inspector_pass(f.app, r, down);
  }
  ASSERT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_EQ(f.app.undo_stack[0], original);
  EXPECT_FALSE(f.app.gesture_undo_pushed);
  EXPECT_TRUE(f.app.dirty);
  // A second press makes a second step.
  ComicProject before = f.app.project.clone();
  InspectorRequests r;
  EditSession session(before, r);
  f.element(0).opacity = 0.5;
  session.commit();
  finish_inspector_pass(f.app, r, true);
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

TEST(InspectorFrame, FrameWithoutEditsChangesNothing) {
  Fixture f;
  std::uint64_t revision = f.app.revision;
  InspectorRequests r;
  finish_inspector_pass(f.app, r, false);
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_FALSE(f.app.dirty);
  EXPECT_EQ(f.app.revision, revision);
}

TEST(InspectorFrame, PageThemeIsAStepOfItsOwn) {
  Fixture f;
  // Stands for a press that has already pushed its step; an ordinary edit would push no second one
  // now.
  f.app.gesture_undo_pushed = true;
  f.app.chinese = true;
  InspectorRequests r;
  r.page_theme = 2;
  finish_inspector_pass(f.app, r, true);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);  // pushed whatever the press flag says
  EXPECT_EQ(f.page().backgroundHex, kPageThemes[2].paper_hex);
  ASSERT_TRUE(f.app.status);
  EXPECT_EQ(f.app.status->first, "已应用配色方案：暗夜侦探");

  InspectorRequests beyond;
  // Theme 8 is turned down before a step is pushed, whereas the invalid page below still costs
  // one, hence a stack of 1 here and 2 there.
  beyond.page_theme = 8;
  finish_inspector_pass(f.app, beyond, false);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);

  f.app.current_page = 5;  // no valid page: the step is still pushed
  InspectorRequests invalid;
  invalid.page_theme = 0;
  finish_inspector_pass(f.app, invalid, false);
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

TEST(InspectorFrame, AssetLibraryWinsOverTheTemplateChooser) {
  Fixture f;
  InspectorRequests r;
  r.open_template_chooser = true;
  r.open_asset_library = true;
  finish_inspector_pass(f.app, r, false);
  EXPECT_FALSE(f.app.templates_open);
  EXPECT_TRUE(f.app.assets_open);
}

TEST(InspectorFrame, StyleAndPhotoRequestsRunTheirCommands) {
  Fixture f;
  ElementId a = f.element(0).id, b = f.element(1).id;
  f.element(0).fillHex = "#123456";
  InspectorRequests paste_first;
  paste_first.paste_style = b;
  finish_inspector_pass(f.app, paste_first, false);
  EXPECT_EQ(f.app.status->first, "Copy an item's style first");

  InspectorRequests copy;
  copy.copy_style_request = a;
  finish_inspector_pass(f.app, copy, false);
  EXPECT_EQ(f.app.status->first, "Style copied");
  InspectorRequests paste;
  paste.paste_style = b;
  finish_inspector_pass(f.app, paste, false);
  EXPECT_EQ(f.element(1).fillHex, "#123456");

  f.app.chinese = true;
  InspectorRequests shot;
  shot.paste_screenshot_request = true;  // the fake clipboard holds no image
  finish_inspector_pass(f.app, shot, false);
  EXPECT_EQ(f.app.status->first, "系统剪贴板中没有图片");
}

// The Chinese texts the inspector shows are drawn with glyphs the atlas holds.
TEST(InspectorFrame, ChineseTextsAreInTheGlyphList) {
  std::vector<std::string> texts;
  // Runs to kInspectorCardCount, so a card counted there is covered without a change here.
  for (std::size_t c = 0; c < kInspectorCardCount; ++c) texts.push_back(card_title(static_cast<InspectorCard>(c), true));
  ComicElement e;
  for (K kind : {K::Balloon, K::Caption, K::Lettering, K::Panel}) {
    e.kind = kind;
    for (const TabLabel& t : element_tab_labels(&e, true)) texts.push_back(t.text);
  }
  texts.push_back(lock_chip_text(true, true));
  texts.push_back(lock_chip_text(false, true));
  texts.push_back(locked_banner_text(true));
  for (const FontChip& chip : content_font_view(e, true).fonts) texts.push_back(chip.text);
  // One byte is enough to count as a picture; import_text is collected with and without one so
  // that both states are covered.
  e.imageData = ImageData(std::vector<std::uint8_t>{1});
  texts.push_back(panel_photo_view(e, true).import_text);
  e.imageData.reset();
  texts.push_back(panel_photo_view(e, true).import_text);
  test::expect_in_glyph_list(texts);
}

}  // namespace
}  // namespace vantrel
