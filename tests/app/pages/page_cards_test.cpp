/*
 * Checks the cards of the pages panel: which buttons a card offers, its thumbnail height and
 * texts, and what a click does to the app. Buttons follow from the card's index and the page count
 * alone. Clicks arrive as an optional page to show and an optional command, applied in that order.
 * Showing a page leaves no undo step, while a command leaves exactly one.
 */
#include "app/pages/page_cards.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using test::AppFixture;
using Word = PageCommand::Word;

TEST(PageCards, ButtonsByPageCountAndIndex) {
  struct Case {
    std::size_t index, count;
    // The flags stand for up, down, delete and duplicate, in this order.
    PageCardButtons buttons;
  } cases[] = {
      {0, 1, {false, false, false, true}},  // a single page: only "Dup"
      {0, 3, {false, true, true, true}},    // the first card has no "↑"
      {1, 3, {true, true, true, true}},
      {2, 3, {true, false, true, true}},    // the last card has no "↓"
  };
  for (const auto& c : cases) EXPECT_EQ(page_card_buttons(c.index, c.count), c.buttons) << c.index << "/" << c.count;
}

// The row's end is laid right to left: its first button stands at the right end.
TEST(PageCards, DelStandsAtTheRightEndThenDup) {
  struct Case {
    std::size_t index, count;
    std::vector<Word> from_right;
  } cases[] = {
      {0, 1, {Word::Duplicate}},  // a single page cannot be deleted
      {0, 2, {Word::Delete, Word::Duplicate}},
      {1, 3, {Word::Delete, Word::Duplicate}},
  };
  // Only delete and duplicate belong to the row's end: card 1 of 3 has all four buttons, yet up
  // and down are not in the list.
  for (const auto& c : cases)
    EXPECT_EQ(page_card_end_buttons(page_card_buttons(c.index, c.count)), c.from_right) << c.index << "/" << c.count;
}

// The height is 92 * h / w, held between 48 and 130. 128 by 43 would give about 31 and is raised
// to 48; 64 by 128 would give 184 and is cut to 130. A width of 0 ends at the upper bound.
TEST(PageCards, ThumbnailHeightFollowsTheAspectWithinItsBounds) {
  struct Case {
    int w, h;
    float height;
  } cases[] = {
      {102, 132, 92.0f * 132 / 102},  // a US Letter page
      {64, 128, 130.0f},             // twice as high as wide: 184 clamped
      {128, 43, 48.0f},              // three times as wide as high
      {128, 128, 92.0f},
      {128, 0, 48.0f},                // a height of 0 counts as 1
      {0, 128, 130.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(thumbnail_height(c.w, c.h), c.height) << c.w << "x" << c.h;
}

TEST(PageCards, TextsAndLabels) {
  ComicPage page;
  page.name = "Rooftop";
  EXPECT_EQ(page_card_label(0, page), "1. Rooftop");
  // Labels count from one, so index 11 reads 12.
  EXPECT_EQ(page_card_label(11, page), "12. Rooftop");
  PagesPanelTexts en = pages_panel_texts(false), zh = pages_panel_texts(true);
  EXPECT_STREQ(en.header, "Pages");
  EXPECT_STREQ(en.add_blank, "+ Blank");
  EXPECT_STREQ(en.del, "Del");
  EXPECT_STREQ(en.dup, "Dup");
  EXPECT_STREQ(zh.header, "页面列表");
  EXPECT_STREQ(zh.add_blank, "+ 空白页");
  EXPECT_STREQ(zh.del, "删");
  EXPECT_STREQ(zh.dup, "复");
  EXPECT_STREQ(zh.up, "↑");
  EXPECT_STREQ(en.down, "↓");
}

TEST(PageCards, APageClickChangesPageWithoutAnUndoStep) {
  AppFixture f;
  f.app.select_element(f.app.project.pages[0].elements[0].id);
  f.app.inline_edit = f.app.selected;
  f.app.edit_corners = true;
  // Zoom and the fit request get known values because changing the page must leave the view alone,
  // while selection and editing end.
  f.app.zoom = 1.3f;
  f.app.fit_requested = false;
  apply_pages_panel_clicks(f.app, {1, std::nullopt});
  EXPECT_EQ(f.app.current_page, 1u);
  EXPECT_FALSE(f.app.selected);
  EXPECT_FALSE(f.app.inline_edit);
  EXPECT_FALSE(f.app.edit_corners);
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_FALSE(f.app.dirty);
  EXPECT_FALSE(f.app.fit_requested);
  EXPECT_FLOAT_EQ(f.app.zoom, 1.3f);
}

TEST(PageCards, EachButtonRunsItsCommandAsOneUndoStepAndPrunes) {
  struct Case {
    PageCommand command;
    std::size_t pages_after;
  } cases[] = {{{0, Word::Down}, 3}, {{2, Word::Up}, 3}, {{1, Word::Delete}, 2}, {{1, Word::Duplicate}, 4}};
  for (const auto& c : cases) {
    // A new fixture for each case starts with an empty undo stack, so the count of one below
    // belongs to this command.
    AppFixture f;
    f.app.project = test::make_test_project(3, 1);
    int live = 0;
    // No page has this id, so its entry stands for the thumbnail of a page already gone. The map
    // holds the only reference to the texture, and dropping the entry brings the live count to 0.
    PageId gone = Uuid::random_v4();
    f.app.thumbnail_textures[gone] = {1, std::make_shared<test::CountingTexture>(live)};
    ComicProject before = f.app.project;
    apply_pages_panel_clicks(f.app, {std::nullopt, c.command});
    EXPECT_EQ(f.app.project.pages.size(), c.pages_after);
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
    EXPECT_EQ(live, 0);  // a vanished page's thumbnail is dropped
    f.app.undo();
    EXPECT_EQ(f.app.project, before);
  }
}

TEST(PageCards, TheClickAppliesBeforeTheCommand) {
  AppFixture f;
  f.app.project = test::make_test_project(3, 1);
  // The command acts on its own index, not on the page clicked: page 3 is copied to index 3 and
  // the copy becomes current. Applied the other way round, the click would leave page 0 current.
  apply_pages_panel_clicks(f.app, {0, PageCommand{2, Word::Duplicate}});
  EXPECT_EQ(f.app.current_page, 3u);
  EXPECT_EQ(f.app.project.pages[3].name, "Page 3 Copy");
}

}  // namespace
}  // namespace vantrel
