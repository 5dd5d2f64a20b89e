/*
 * Runs the page commands against a three-page project and checks page order, names, the shown page
 * and undo. A command is a page index with a word; page_command_applies says whether it makes
 * sense for a given page count, and run_page_command carries it out. An undo step is pushed even
 * for a request that turns out not to apply, so a full undo stack does not prove that something
 * changed.
 */
#include "app/commands/page_commands.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using test::AppFixture;
using Word = PageCommand::Word;

// Comparing the whole list checks page order, page count and renumbering in one expectation.
std::vector<std::string> names(const EditorApp& app) {
  std::vector<std::string> out;
  for (const auto& p : app.project.pages) out.push_back(p.name);
  return out;
}

struct PageCommands : ::testing::Test {
  AppFixture f;
  // A reference into f, so tests that use app and tests that use f see the same state. It must
  // stay declared after f, since members are initialised in declaration order.
  EditorApp& app = f.app;
  PageCommands() {
    app.project = test::make_test_project(3, 2);  // Page 1, Page 2, Page 3
  }
};

TEST_F(PageCommands, AddFromTemplateAppendsAndShowsThePage) {
  // With five pages the new one lands at index 5 and is named by its position, Page 6.
  app.project = test::make_test_project(5, 1);
  app.current_page = 1;
  app.select_element(app.project.pages[1].elements[0].id);
  app.edit_corners = true;
  // Cleared first, so that the true expected below can come from the command alone.
  app.fit_requested = false;
  add_page_from_template(app, 7);
  ASSERT_EQ(app.project.pages.size(), 6u);
  EXPECT_EQ(app.current_page, 5u);
  EXPECT_EQ(app.project.pages[5].name, "Page 6");
  EXPECT_FALSE(app.selected);
  EXPECT_FALSE(app.edit_corners);
  EXPECT_TRUE(app.fit_requested);
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  EXPECT_EQ(app.page_revisions.at(app.project.pages[5].id), app.revision);
  ASSERT_TRUE(app.status);
  EXPECT_EQ(app.status->first, "Added page: " + bridge::template_name(7));
  add_page_from_template(app, 3);
  EXPECT_EQ(app.status->first, "Added page: Four-Panel Grid");
  app.chinese = true;
  add_page_from_template(app, 0);
  // The prefix is translated, but the template name stays English.
  EXPECT_EQ(app.status->first, "已添加页面: Blank Page");
  // Five pages plus three added make eight; one undo takes back just the last addition and leaves
  // seven.
  app.undo();
  EXPECT_EQ(app.project.pages.size(), 7u);
}

// Up needs a page above, Down a page below, Delete a second page to fall back on, and Duplicate
// just an index in range. Index 2 of 3 is the last page, so Down is refused; index 3 of 3 is past
// the end, so even Duplicate is.
TEST_F(PageCommands, WhereEachButtonApplies) {
  struct Case {
    PageCommand command;
    std::size_t pages;
    bool applies;
  } cases[] = {
      {{0, Word::Up}, 3, false},        {{1, Word::Up}, 3, true},         {{2, Word::Down}, 3, false},
      {{1, Word::Down}, 3, true},       {{0, Word::Delete}, 1, false},    {{0, Word::Delete}, 2, true},
      {{0, Word::Duplicate}, 1, true},  {{3, Word::Duplicate}, 3, false}, {{0, Word::Up}, 1, false},
      {{0, Word::Down}, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(page_command_applies(c.command, c.pages), c.applies)
        << c.command.index << "/" << static_cast<int>(c.command.word) << " of " << c.pages;
}

TEST_F(PageCommands, EachCommandIsOneUndoStep) {
  // The shown page follows the command: a duplicate of index 1 is shown at 2, and a page moved up
  // from 2 is shown at 1. The two moves list unchanged names because plain "Page N" names are
  // renumbered by position after the pages swap.
  struct Case {
    PageCommand command;
    std::size_t current_before;
    std::vector<std::string> names;
    std::size_t current_after;
  } cases[] = {
      {{1, Word::Duplicate}, 0, {"Page 1", "Page 2", "Page 2 Copy", "Page 3"}, 2},
      {{2, Word::Up}, 0, {"Page 1", "Page 2", "Page 3"}, 1},
      {{0, Word::Down}, 2, {"Page 1", "Page 2", "Page 3"}, 1},
      {{0, Word::Delete}, 1, {"Page 1", "Page 2"}, 1},  // the page after the deleted one is shown
      {{2, Word::Delete}, 2, {"Page 1", "Page 2"}, 1},  // the new last page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command.word));
    // A fresh app for each case, so the stack size of 1 counts this command alone.
    AppFixture g;
    g.app.project = test::make_test_project(3, 2);
    g.app.current_page = c.current_before;
    ComicProject before = g.app.project;
    run_page_command(g.app, c.command);
    EXPECT_EQ(names(g.app), c.names);
    EXPECT_EQ(g.app.current_page, c.current_after);
    EXPECT_TRUE(g.app.dirty);
    ASSERT_EQ(g.app.undo_stack.size(), 1u);
    g.app.undo();
    EXPECT_EQ(g.app.project, before);
  }
}

TEST_F(PageCommands, MovesKeepTheirPagesAndRenumberPlainNames) {
  PageId second = app.project.pages[1].id;
  run_page_command(app, {1, Word::Duplicate});  // Page 1, Page 2, Page 2 Copy, Page 3
  PageId copy = app.project.pages[2].id;
  EXPECT_NE(copy, second);
  // A duplicate needs new element ids as well as a new page id, because selection and textures are
  // looked up by id.
  EXPECT_NE(app.project.pages[2].elements[0].id, app.project.pages[1].elements[0].id);
  run_page_command(app, {3, Word::Up});  // Page 3 moves above the copy and is renamed by position
  EXPECT_EQ(names(app), (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 2 Copy"}));
  EXPECT_EQ(app.project.pages[3].id, copy);
  EXPECT_EQ(app.current_page, 2u);
  run_page_command(app, {0, Word::Delete});
  // Page 2 and Page 3 move up one place and become Page 1 and Page 2. "Page 2 Copy" is not a plain
  // numbered name, so it keeps its text.
  EXPECT_EQ(names(app), (std::vector<std::string>{"Page 1", "Page 2", "Page 2 Copy"}));
  // The names alone look as if the last page had gone; the id shows that the former second page is
  // now first.
  EXPECT_EQ(app.project.pages[0].id, second);
}

TEST_F(PageCommands, AMoveOfAnotherPageShowsItAndDropsTheSelection) {
  app.select_element(app.project.pages[0].elements[0].id);
  run_page_command(app, {2, Word::Up});
  EXPECT_EQ(app.current_page, 1u);
  EXPECT_FALSE(app.selected);  // mark_changed keeps only ids of the shown page
  EXPECT_TRUE(app.selected_ids.empty());
}

TEST_F(PageCommands, DeleteDropsThePagesTextures) {
  // Counts the textures still alive. Three are made, two of them for the page to be deleted, so a
  // count of 1 proves that both maps let go of theirs.
  int live = 0;
  PageId gone = app.project.pages[1].id;
  app.thumbnail_textures[gone] = {1, std::make_shared<test::CountingTexture>(live)};
  app.background_textures[gone] = {1, std::make_shared<test::CountingTexture>(live)};
  app.thumbnail_textures[app.project.pages[0].id] = {1, std::make_shared<test::CountingTexture>(live)};
  run_page_command(app, {1, Word::Delete});
  EXPECT_EQ(live, 1);
  EXPECT_FALSE(app.thumbnail_textures.count(gone));
}

TEST_F(PageCommands, AStaleRequestChangesNothingAfterItsUndoStep) {
  // With a single page left, Delete does not apply, and index 5 is out of range for Duplicate.
  // Both calls still push an undo step, but neither marks the project dirty.
  app.project.pages.resize(1);
  ComicProject before = app.project;
  run_page_command(app, {0, Word::Delete});
  run_page_command(app, {5, Word::Duplicate});
  EXPECT_EQ(app.project, before);
  EXPECT_EQ(app.undo_stack.size(), 2u);
  EXPECT_FALSE(app.dirty);
}

}  // namespace
}  // namespace vantrel
