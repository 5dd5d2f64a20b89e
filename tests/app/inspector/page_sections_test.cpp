/*
 * Covers the page sections of the inspector: paper chips, typed sizes, safe margin, background,
 * themes and hint texts. Some tests call an edit directly on the fixture's page and read the
 * request record. Others run a whole pass over an app, where an edit or a theme request is
 * followed by finish_inspector_pass, which turns the requests into document changes and undo
 * steps. In such a pass the before copy has to be taken ahead of the edit, as it becomes the undo
 * state.
 */
#include "app/inspector/page_sections.h"

#include <limits>

#include <gtest/gtest.h>

#include "app/inspector/inspector_frame.h"
#include "app/inspector/section_fixture.h"

namespace vantrel {
namespace {

// Hands out the page by reference, so edits land in the project whose earlier copy the session
// holds.
struct PageSection : test::SectionFixture {
  ComicPage& page() { return project.pages[0]; }
};

TEST(PageSizeSection, PaperChipSelectedWithinOnePoint) {
  struct Case {
    double w, h;
    int selected;  // index of the preset, -1: none
  };
  // Both sides must differ from the preset by less than one point: 720.99 still matches 720, while
  // 613 is a full point from 612 and matches nothing. The 612 by 1100 row shares its width with
  // preset 0 but must select preset 6.
  const Case cases[] = {{612.4, 791.6, 0}, {613, 792, -1}, {595, 842, 1}, {612, 1100, 6},
                        {1100.9, 370.1, 2}, {800, 600, -1}, {720, 720.99, 3}};
  for (const Case& c : cases) {
    ComicPage page;
    page.width = c.w;
    page.height = c.h;
    // Every preset is compared, so a row also proves that no second chip lights up; with -1 no
    // index can match and all must be off.
    for (std::size_t i = 0; i < kPaperPresets.size(); ++i)
      EXPECT_EQ(paper_chip_selected(page, kPaperPresets[i]), static_cast<int>(i) == c.selected) << c.w << "x" << c.h;
  }
}

// A chip sets the preset's size and re-fits the view; a typed size does not re-fit.
TEST(PageSizeSection, ChipRefitsTypedSizeDoesNot) {
  PageSection s;
  // The re-fit flag belongs to the caller and starts false, so a true value afterwards comes from
  // the chip.
  bool fit = false;
  choose_paper_preset(s.page(), kPaperPresets[1], s.session, fit);
  EXPECT_EQ(s.page().width, 595);
  EXPECT_EQ(s.page().height, 842);
  EXPECT_TRUE(fit);
  EXPECT_TRUE(s.committed());

  struct Case {
    PageSizeField field;
    double typed, stored;
    bool changed;
  };
  // Width is held to 200 to 2400 and height to 200 to 3200: a typed 5000 for the height gives
  // 3200, which the width's limit would have cut to 2400. NaN leaves the 792 in place and marks
  // nothing.
  const Case cases[] = {{PageSizeField::W, 600, 600, true},  {PageSizeField::W, 100, 200, true},
                        {PageSizeField::W, 9000, 2400, true}, {PageSizeField::H, 5000, 3200, true},
                        {PageSizeField::H, 150, 200, true},
                        {PageSizeField::H, std::numeric_limits<double>::quiet_NaN(), 792, false}};
  for (const Case& c : cases) {
    // A new fixture per row, because a changed flag left from an earlier row would hide the
    // refusal of NaN.
    PageSection t;
    set_page_size_field(t.page(), c.field, c.typed, t.session);
    EXPECT_EQ(c.field == PageSizeField::W ? t.page().width : t.page().height, c.stored) << c.typed;
    EXPECT_EQ(t.requests.changed, c.changed);
  }
  PageSizeView v = page_size_view(s.page());
  EXPECT_EQ(v.width.value, 595);
  EXPECT_EQ(v.height.range.max, 3200);
}

TEST(BackgroundSection, SafeMarginThemesAndTexts) {
  PageSection s;
  // With the key absent the view shows 18 as a stand-by value; the edit below then stores 80 as
  // 64, the upper limit.
  s.page().safeAreaInset.reset();
  EXPECT_EQ(safe_margin_view(s.page()).value, 18.0);
  set_safe_margin(s.page(), 80, s.session);
  EXPECT_EQ(s.page().safeAreaInset, 64.0);
  EXPECT_TRUE(s.committed());

  EXPECT_STREQ(theme_tooltip(0, true), "经典暖纸");
  EXPECT_STREQ(theme_tooltip(7, true), "温柔绘本");
  EXPECT_STREQ(theme_tooltip(2, false), "Midnight Noir");
  // An index one past the last theme yields an empty text rather than a read beyond the table.
  EXPECT_STREQ(theme_tooltip(8, false), "");
}

// Page edits through a frame of the panel: the colour, the gradient and the
// texture, each one undo step holding the page as it was.
TEST(BackgroundSection, EditsMakeOneUndoStepEach) {
  test::AppFixture f;
  // Plays one panel frame: copy the project, edit the live page through a new session, then finish
  // the pass. Fresh requests for each call keep the four edits apart, so each gives its own undo
  // step.
  auto frame = [&](auto&& edit) {
    ComicProject before = f.app.project.clone();
    InspectorRequests r;
    EditSession session(before, r);
    edit(*f.app.current_page_ptr(), session);
    finish_inspector_pass(f.app, r, false);
  };
  frame([](ComicPage& p, EditSession& s) { store_colour(p.backgroundHex, "#1F2328", s); });
  frame([](ComicPage& p, EditSession& s) { set_page_gradient(p, true, s); });
  frame([](ComicPage& p, EditSession& s) { choose_combo_entry(p.texture, PageTexture::None, s); });
  frame([](ComicPage& p, EditSession& s) { set_page_size_field(p, PageSizeField::W, 600, s); });
  const ComicPage& page = *f.app.current_page_ptr();
  EXPECT_EQ(page.backgroundHex, "#1F2328");
  EXPECT_EQ(page.backgroundGradientEndHex, "#ED302D");
  EXPECT_EQ(page.texture, PageTexture::None);  // "Solid Paper" is a present none
  EXPECT_EQ(page.width, 600);
  ASSERT_EQ(f.app.undo_stack.size(), 4u);
  // Entry 0 is the page before any edit; entry 1 was taken before the gradient edit, so it already
  // carries the new background colour.
  EXPECT_FALSE(f.app.undo_stack[0].pages[0].backgroundGradientEndHex);
  EXPECT_EQ(f.app.undo_stack[1].pages[0].backgroundHex, "#1F2328");
  EXPECT_TRUE(f.app.dirty);
  // Takes back only the last of the four edits, the width, from 600 to 612.
  f.app.undo();
  EXPECT_EQ(f.app.current_page_ptr()->width, 612);
}

// The theme goes through the core's apply_page_theme after the pass.
TEST(BackgroundSection, ThemeRecoloursThePage) {
  test::AppFixture f;
  ComicPage& page = *f.app.current_page_ptr();
  // A gradient set beforehand makes its removal by the theme visible.
  page.backgroundGradientEndHex = "#ED302D";
  // The app's page already has three elements, so this caption becomes index 3 and the locked
  // panel index 4. The caption keeps its transparent fill but takes the theme's ink; the locked
  // panel keeps its colour.
  ComicElement caption = test::make_test_element(ElementKind::Caption, 0);
  caption.fillHex = "#00000000";
  caption.artwork = ComicArtwork::make_default();
  page.elements.push_back(caption);
  ComicElement locked = test::make_test_element(ElementKind::Panel, 0, true);
  locked.fillHex = "#123456";
  page.elements.push_back(locked);
  // One theme asks for white ink and the other for dark, so the second round must overwrite what
  // the first one wrote.
  for (auto [theme, ink] : {std::pair{2u, "#FFFFFF"}, std::pair{0u, "#1F2328"}}) {
    InspectorRequests r;
    // No session edit takes place: the request alone must recolour the page and push one undo step
    // per pass.
    r.page_theme = theme;
    finish_inspector_pass(f.app, r, false);
    const ComicPage& now = *f.app.current_page_ptr();
    EXPECT_EQ(now.backgroundHex, kPageThemes[theme].paper_hex);
    EXPECT_FALSE(now.backgroundGradientEndHex);
    EXPECT_EQ(now.elements[3].fillHex, "#00000000");
    EXPECT_EQ(now.elements[3].artwork->textHex, ink);
    EXPECT_EQ(now.elements[4].fillHex, "#123456");
    EXPECT_EQ(now.elements[0].fillHex, kPageThemes[theme].panel_fill_hex);
  }
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

TEST(LibrariesSection, HintsInBothLanguages) {
  // The indexes fix the order of the hints as well as their wording.
  EXPECT_STREQ(gesture_hints(false)[3], "• Shift + Click / Drag box: Multi-select");
  EXPECT_STREQ(gesture_hints(true)[1], "• 按住 Alt 拖动照片：调整构图");
  EXPECT_STREQ(asset_library_text(false), "Open Asset Library (55+ SVGs)...");
  EXPECT_STREQ(change_layout_text(true), "更换模板（自动保留照片）...");
}

}  // namespace
}  // namespace vantrel
