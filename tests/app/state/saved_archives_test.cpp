/*
 * Checks that opening or writing a project file leaves a record, and that later writes use it to
 * copy photos that have not changed. One test takes a project through open, autosave and save,
 * looking up the record by path after each step. The other feeds the record list directly to pin
 * down its order, replacement and size limit.
 */
#include "app/state/saved_archives.h"

#include <gtest/gtest.h>

#include <random>

#include "app/commands/project_commands.h"
#include "app/frame/frame_update.h"
#include "app/jobs/background_jobs.h"
#include "app/support/app_fixture.h"
#include "project/project_file.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// A fixed seed gives the same bytes on every run, and the two seeds used below give two different
// photos.
ImageData noise(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return ImageData(std::move(bytes));
}

std::shared_ptr<const ArchiveRecord> record_for(const EditorApp& app, const std::filesystem::path& path) {
  for (const auto& record : app.saved_archives->records())
    if (record->path == path) return record;
  return nullptr;
}

// The checkpoint comes before the edit so that undo holds the old position. Only element 1 moves,
// which carries no photo, so both photos stay as they were opened.
void nudge(EditorApp& app) {
  app.checkpoint();
  app.project.pages[0].elements[1].frame.origin.x += 1;
  app.mark_changed();
}

// The autosave and Ctrl+S after an open copy the photos of the file opened or last written.
TEST(SavedArchives, TheAutosaveAndCtrlSAfterAnOpenCopyThePhotosTheyFindUnchanged) {
  test::AppFixture f;
  ComicProject project = test::make_test_project();
  project.pages[0].elements[0].set_image(noise(40'000, 1));
  project.pages[1].elements[0].set_image(noise(30'000, 2));
  const std::filesystem::path file = f.settings / "comic.vantrel";
  ASSERT_TRUE(save_project(project, file));

  open_project_path(f.app, file);
  ASSERT_EQ(f.app.project_path, file);
  ASSERT_TRUE(record_for(f.app, file));
  EXPECT_EQ(record_for(f.app, file)->entries.size(), 2u);

  nudge(f.app);
  f.services.advance(20s);
  start_autosave_if_due(f.app);
  // The fake platform only queues the autosave's job, so it must be run by hand before the poll
  // can pick up its result.
  ASSERT_TRUE(f.services.run_next_job());
  poll_autosave(f.app);
  auto draft = record_for(f.app, f.app.recovery_path());
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->entries_copied, 2u);

  nudge(f.app);
  ASSERT_TRUE(save_current_project(f.app, false));
  auto saved = record_for(f.app, file);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->entries_copied, 2u);
  auto reopened = open_project(file);
  ASSERT_TRUE(reopened) << reopened.error();
  // Element 1 starts at x = 10 and is nudged twice, so 12 must come back: copying photos must not
  // bring back the old document.
  EXPECT_EQ(reopened->project.pages[0].elements[1].frame.origin.x, f.app.project.pages[0].elements[1].frame.origin.x);
}

TEST(SavedArchives, KeepsTheNewestRecordOfEachFileAndAFewFiles) {
  SavedArchives archives;
  auto record = [](const char* path) {
    auto r = std::make_shared<ArchiveRecord>();
    r->path = path;
    return std::shared_ptr<const ArchiveRecord>(r);
  };
  auto first_a = record("a"), second_a = record("a");
  archives.remember(first_a);
  archives.remember(record("b"));
  // The newer record replaces the first "a" and moves ahead of "b"; the null after it adds
  // nothing.
  archives.remember(second_a);
  archives.remember(nullptr);
  auto kept = archives.records();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], second_a);
  EXPECT_EQ(kept[1]->path, "b");
  // Four new paths push out both "a" and "b", leaving f, e, d, c.
  for (const char* p : {"c", "d", "e", "f"}) archives.remember(record(p));
  kept = archives.records();
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0]->path, "f");
  EXPECT_EQ(kept[3]->path, "c");
}

}  // namespace
}  // namespace vantrel
