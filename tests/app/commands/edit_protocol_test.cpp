/*
 * Exercises the undo and redo protocol that edits to a project go through. A snapshot is pushed
 * first, by checkpoint or push_undo, the project is then changed in place, and mark_changed sets
 * the dirty flag and a new revision. undo and redo exchange whole projects with their two stacks,
 * so selection and page index have to be repaired afterwards. The later tests cover that repair,
 * the grouping of one gesture into one entry, and the dropping of textures whose element or page
 * is gone.
 */
#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using test::AppFixture;

// The stack holds 50 entries and drops from the front: the 51st push removes "edit 0", which
// leaves "edit 1" to "edit 50".
TEST(EditProtocol, FiftyOnePushesKeepTheNewestFifty) {
  AppFixture f;
  std::vector<std::string> titles;
  for (int i = 0; i < 51; ++i) {
    ComicProject snapshot = f.app.project.clone();
    snapshot.title = "edit " + std::to_string(i);
    f.app.push_undo(std::move(snapshot));
  }
  ASSERT_EQ(f.app.undo_stack.size(), 50u);
  EXPECT_EQ(f.app.undo_stack.front().title, "edit 1");
  EXPECT_EQ(f.app.undo_stack.back().title, "edit 50");
}

// The edit touches the title, the page count and a nested frame, so a restore that missed one
// level would fail the comparison.
TEST(EditProtocol, UndoAndRedoRestoreWholeProjects) {
  AppFixture f;
  ComicProject before = f.app.project;
  f.app.checkpoint();
  f.app.project.title = "Changed";
  f.app.project.pages.pop_back();
  f.app.project.pages[0].elements[1].frame.origin.x = 999;
  f.app.mark_changed();
  ComicProject after = f.app.project;

  f.app.undo();
  EXPECT_EQ(f.app.project, before);
  EXPECT_EQ(f.app.redo_stack.size(), 1u);
  EXPECT_TRUE(f.app.undo_stack.empty());
  ASSERT_TRUE(f.app.status);
  EXPECT_EQ(f.app.status->first, "Undone");
  // The project equals its starting state again, yet it still counts as unsaved.
  EXPECT_TRUE(f.app.dirty);

  f.app.redo();
  EXPECT_EQ(f.app.project, after);
  EXPECT_EQ(f.app.status->first, "Redone");
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_TRUE(f.app.redo_stack.empty());
}

TEST(EditProtocol, SnapshotsSharePhotoBytes) {
  AppFixture f;
  f.app.project.pages[0].elements[0].imageData = ImageData(std::vector<std::uint8_t>(1000, 7));
  f.app.checkpoint();
  // Comparing identity rather than contents shows that the snapshot points at the same 1000 bytes,
  // so a deep undo stack does not multiply photo memory.
  EXPECT_EQ(f.app.undo_stack.back().pages[0].elements[0].imageData->identity(),
            f.app.project.pages[0].elements[0].imageData->identity());
}

TEST(EditProtocol, APushClearsRedo) {
  AppFixture f;
  f.app.checkpoint();
  // No mark_changed here: undo needs just the snapshot on the stack.
  f.app.project.title = "A";
  f.app.undo();
  ASSERT_EQ(f.app.redo_stack.size(), 1u);
  f.app.checkpoint();
  EXPECT_TRUE(f.app.redo_stack.empty());
  f.app.redo();  // nothing to redo: no message, nothing changes
  EXPECT_EQ(f.app.status->first, "Undone");
}

TEST(EditProtocol, UndoOnAnEmptyStackDoesNothing) {
  AppFixture f;
  auto before = f.app.project;
  f.app.undo();
  EXPECT_FALSE(f.app.dirty);
  EXPECT_FALSE(f.app.status);
  EXPECT_EQ(f.app.project, before);
  EXPECT_EQ(f.app.revision, 1u);
}

TEST(EditProtocol, UndoClampsThePageClearsTheSelectionAndStampsEveryPage) {
  AppFixture f;
  f.app.checkpoint();
  // Index 2 is valid while there are three pages; undo brings back two, so the page index falls to
  // 1.
  f.app.project.pages.push_back(test::make_test_project(1).pages[0]);
  f.app.current_page = 2;
  f.app.select_element(f.app.project.pages[2].elements[0].id);
  f.app.edit_corners = true;
  f.app.inline_edit = f.app.project.pages[2].elements[0].id;
  f.app.undo();
  EXPECT_EQ(f.app.current_page, 1u);
  EXPECT_FALSE(f.app.selected);
  EXPECT_TRUE(f.app.selected_ids.empty());
  EXPECT_FALSE(f.app.edit_corners);
  EXPECT_FALSE(f.app.inline_edit);
  // The count runs 1 at the start, 2 after mark_changed, 3 for the shared stamp.
  EXPECT_EQ(f.app.revision, 3u);  // mark_changed, then one stamp for all pages
  for (const auto& page : f.app.project.pages) EXPECT_EQ(f.app.page_revisions.at(page.id), 3u);
}

TEST(EditProtocol, PushUndoOnceGivesOneEntryPerGesture) {
  AppFixture f;
  f.app.push_undo_once(f.app.project.clone());
  f.app.push_undo_once(f.app.project.clone());
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  // The first push sets this flag and later ones in the gesture see it and skip; clearing it
  // stands for the start of the next gesture.
  f.app.gesture_undo_pushed = false;
  f.app.push_undo_once(f.app.project.clone());
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

TEST(EditProtocol, MarkChangedKeepsTheSelectionOnTheCurrentPage) {
  AppFixture f;
  const auto& page0 = f.app.project.pages[0].elements;
  const auto& page1 = f.app.project.pages[1].elements;
  struct Case {
    std::optional<ElementId> selected;
    std::set<ElementId> ids;
    std::size_t current_page;
    bool expect_selected;
    std::size_t expect_ids;
  };
  // In the third row page1[0] is dropped because it is not on page 0, and the primary, missing
  // from the set, moves to page0[1]. In the last row index 5 has no page, so everything is
  // deselected, though the revision still rises.
  const Case cases[] = {
      {page0[0].id, {page0[0].id, page0[1].id}, 0, true, 2},
      {page0[0].id, {}, 0, false, 0},
      {page0[0].id, {page0[1].id, page1[0].id}, 0, true, 1},  // moves to a member
      {page0[0].id, {page0[0].id}, 5, false, 0},              // no valid page
  };
  for (const auto& c : cases) {
    f.app.selected = c.selected;
    f.app.selected_ids = c.ids;
    f.app.current_page = c.current_page;
    std::uint64_t rev = f.app.revision;
    f.app.mark_changed();
    EXPECT_EQ(f.app.selected.has_value(), c.expect_selected);
    EXPECT_EQ(f.app.selected_ids.size(), c.expect_ids);
    if (f.app.selected) {
      EXPECT_TRUE(f.app.selected_ids.contains(*f.app.selected));
    }
    EXPECT_EQ(f.app.revision, rev + 1);
    EXPECT_TRUE(f.app.dirty);
  }
  EXPECT_EQ(f.app.page_revisions.size(), 1u);  // only the valid current page was stamped
}

TEST(EditProtocol, PruneDropsEntriesOfVanishedElementsAndPages) {
  AppFixture f;
  int live = 0;
  auto tex = [&] { return std::make_shared<test::CountingTexture>(live); };
  // The ids are copied out before the erase below, which destroys page 0 and shifts page 1 to
  // index 0.
  const auto kept_element = f.app.project.pages[1].elements[0].id;
  const auto gone_element = f.app.project.pages[0].elements[0].id;
  const auto gone_page = f.app.project.pages[0].id;
  f.app.photo_textures[kept_element] = {kept_element, 1, 1, tex(), {}};
  f.app.photo_textures[gone_element] = {gone_element, 1, 2, tex(), {}};
  f.app.vector_textures[gone_element] = {3, tex()};
  f.app.thumbnail_textures[gone_page] = {7, tex()};
  f.app.background_textures[f.app.project.pages[1].id] = {4, tex()};
  f.app.asset_textures["sticker"] = tex();
  f.app.page_revisions[gone_page] = 7;
  f.app.project.pages.erase(f.app.project.pages.begin());
  f.app.prune_texture_caches();
  // Of six textures three remain: the kept element's photo, the background of the surviving page
  // and the sticker, which is keyed by name and belongs to no page.
  EXPECT_EQ(live, 3);
  EXPECT_TRUE(f.app.photo_textures.contains(kept_element));
  EXPECT_EQ(f.app.background_textures.size(), 1u);
  EXPECT_EQ(f.app.asset_textures.size(), 1u);
  // Pruning covers textures, not revision stamps: the one entry is that of the erased page.
  EXPECT_EQ(f.app.page_revisions.size(), 1u);
}

}  // namespace
}  // namespace vantrel
