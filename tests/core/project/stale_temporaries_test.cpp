/*
 * Checks which hidden leftovers of interrupted saves belong to a target, and when a save deletes
 * them. The first test judges names alone, with no disk involved. The other two fill a scratch
 * folder with back-dated files, run save_project on a target in it and look at what is left.
 * Removal depends on the name, the age, the kind of entry and the save having succeeded, so the
 * folder must be complete before the save runs.
 */
#include "project/stale_temporaries.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "project/project_file.h"
#include "project_test_fixtures.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(StaleTemporaries, TheSavesOwnPatternOnly) {
  struct Case {
    const char* file;
    bool matches;
  };
  const std::string uuid = kUuid;
  const Case cases[] = {
      {".comic.vantrel.tmp_0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {".comic.vantrel.tmp_00000000-0000-0000-0000-000000000000", true},
      {".comic.vantrel.tmp_0F8FAD5B-D9CB-469F-A165-70867728950E", false},  // upper case: not a save's
      {".comic.vantrel.tmp_0f8fad5bd9cb469fa16570867728950e", false},      // no hyphens
      {".comic.vantrel.tmp_0f8fad5b-d9cb-469f-a165-70867728950e.bak", false},
      {".comic.vantrel.tmp_0f8fad5b-d9cb-469f-a165-70867728950", false},
      {"comic.vantrel.tmp_0f8fad5b-d9cb-469f-a165-70867728950e", false},  // not hidden
      {".comic.vantrel.tmp-0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {".other.vantrel.tmp_0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {".comic.vantrel.old.tmp_0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {".comic.vantrel", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(is_save_temporary_of(c.file, "comic.vantrel"), c.matches);
  }
  EXPECT_FALSE(is_save_temporary_of(".tmp_" + uuid, ""));
}

TEST(StaleTemporaries, ASuccessfulSaveRemovesExactlyTheHourOldLeftoversOfItsTarget) {
  fs::path dir = test::scratch_dir("stale-temporaries");
  const fs::path target = dir / "comic.vantrel";
  // Read once, so that the ages in the table share one origin. The save runs a little later, which
  // only makes files older: the 61-minute row stays past the hour, and the 10-minute row has 50
  // minutes to spare.
  const auto now = fs::file_time_type::clock::now();
  // `goes` is true only where the name fits the target and the age is over an hour. Other rows
  // fail on one of the two; a date in the future counts as not old enough.
  struct Leftover {
    std::string name;
    fs::file_time_type changed;
    bool goes;
  };
  const std::string uuid = kUuid, other_uuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
  const std::vector<Leftover> files = {
      {".comic.vantrel.tmp_" + uuid, now - 2h, true},
      {".comic.vantrel.tmp_" + other_uuid, now - 61min, true},
      {".comic.vantrel.tmp_a1b2c3d4-0000-4000-8000-000000000001", now - 10min, false},  // may be a save running
      {".comic.vantrel.tmp_a1b2c3d4-0000-4000-8000-000000000002", now + 1h, false},
      {".other.vantrel.tmp_" + uuid, now - 5h, false},  // another file's
      {".comic.vantrel.tmp_" + uuid + ".keep", now - 5h, false},
      {".comic.vantrel.tmp_NOT-A-UUID", now - 5h, false},
      {"comic.vantrel.tmp_" + uuid, now - 5h, false},
      {"notes.txt", now - 5h, false},
  };
  for (const Leftover& f : files) {
    test::write_file(dir / f.name, "partial");
    // Must follow the write, which sets the time to the present.
    fs::last_write_time(dir / f.name, f.changed);
  }
  // A folder and a link that look alike are not a save's files.
  fs::create_directory(dir / (".comic.vantrel.tmp_" + std::string("b1b2c3d4-0000-4000-8000-000000000001")));
  // The link leads to notes.txt, a regular file dated five hours back, so a check that followed it
  // would find something old enough to remove.
  fs::create_symlink(dir / "notes.txt", dir / ".comic.vantrel.tmp_c1b2c3d4-0000-4000-8000-000000000001");

  ASSERT_TRUE(save_project(test::two_page_project(), target));

  // The target is new from the save and has no row in the table. With the folder, the link and the
  // seven rows that stay, ten names are expected; comparing the whole listing would also show a
  // temporary left by this save itself.
  std::vector<std::string> expected = {"comic.vantrel", ".comic.vantrel.tmp_b1b2c3d4-0000-4000-8000-000000000001",
                                       ".comic.vantrel.tmp_c1b2c3d4-0000-4000-8000-000000000001"};
  for (const Leftover& f : files)
    if (!f.goes) expected.push_back(f.name);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order, so both lists are sorted before they are compared.
  std::sort(expected.begin(), expected.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, expected);
}

TEST(StaleTemporaries, AFailedSaveRemovesNone) {
  fs::path dir = test::scratch_dir("stale-temporaries-failed");
  const std::string old_leftover = std::string(".comic.vantrel.tmp_") + kUuid;
  test::write_file(dir / old_leftover, "partial");
  // Three hours old and rightly named: a successful save would remove it, so only the failure
  // keeps it.
  fs::last_write_time(dir / old_leftover, fs::file_time_type::clock::now() - 3h);
  // Overrides the replace step alone and leaves the disk untouched. EXDEV is the error a rename
  // gives across file systems; the nonzero result makes save_project report failure.
  struct RefusingRename : SaveFileOps {
    int replace(const fs::path&, const fs::path&) override { return EXDEV; }
  } ops;
  EXPECT_FALSE(save_project(test::two_page_project(), dir / "comic.vantrel", ops));
  EXPECT_TRUE(fs::exists(dir / old_leftover));
}

}  // namespace
}  // namespace vantrel
