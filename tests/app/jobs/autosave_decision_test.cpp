// When the recovery autosave writes: the decision over its inputs, the edit
// generation that tells "nothing new", and a failed autosave's silent retry.
#include "app/jobs/autosave_decision.h"

#include <sys/resource.h>

#include <csignal>
#include <random>

#include <gtest/gtest.h>

#include "app/commands/project_commands.h"
#include "app/frame/frame_update.h"
#include "app/jobs/background_jobs.h"
#include "app/support/app_fixture.h"
#include "app/views/top_bar_view.h"
#include "project/project_file.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;

TEST(AutosaveDecision, StartsOnlyWhenDueAndSomethingIsNewToWrite) {
  const AutosaveInputs due{.unsaved = true, .whole_seconds_since_last_start = 15};
  struct Case {
    const char* what;
    void (*change)(AutosaveInputs&);
    bool start;
  } cases[] = {
      {"due, changed since the last good draft", [](AutosaveInputs&) {}, true},
      {"tour", [](AutosaveInputs& in) { in.tour = true; }, false},
      {"nothing unsaved", [](AutosaveInputs& in) { in.unsaved = false; }, false},
      {"one running", [](AutosaveInputs& in) { in.running = true; }, false},
      {"an undecided draft in the recovery file", [](AutosaveInputs& in) { in.draft_in_recovery_file = true; }, false},
      {"14 whole seconds", [](AutosaveInputs& in) { in.whole_seconds_since_last_start = 14; }, false},
      {"a minute", [](AutosaveInputs& in) { in.whole_seconds_since_last_start = 60; }, true},
      {"unchanged since the last good draft", [](AutosaveInputs& in) { in.changed_since_last_good = false; }, false},
      {"unchanged, but the last one failed",
       [](AutosaveInputs& in) {
         in.changed_since_last_good = false;
         in.last_failed = true;
       },
       true},
      {"the last one failed, not yet 15 s after it",
       [](AutosaveInputs& in) {
         in.last_failed = true;
         in.whole_seconds_since_last_start = 14;
       },
       false},
  };
  for (const auto& c : cases) {
    AutosaveInputs in = due;
    c.change(in);
    EXPECT_EQ(should_start_autosave(in), c.start) << c.what;
  }
}

struct AutosaveRuns : ::testing::Test {
  AppFixture f;
  EditorApp& app = f.app;
  std::filesystem::path recovery = app.recovery_path();

  // 20 s on, then an autosave if one is due, run to its end; true when one ran.
  bool autosave_after_20s() {
    f.services.advance(20s);
    start_autosave_if_due(app);
    if (!app.autosaving) return false;
    EXPECT_TRUE(f.services.run_next_job());
    poll_autosave(app);
    return true;
  }
  void edit(const std::string& title) {
    app.checkpoint();
    app.project.title = title;
    app.mark_changed();
  }
};

TEST_F(AutosaveRuns, NothingNewSinceTheLastGoodDraftWritesNothing) {
  edit("First");
  ASSERT_TRUE(autosave_after_20s());
  const std::string good = test::read_file(recovery);
  EXPECT_FALSE(autosave_after_20s());
  EXPECT_FALSE(autosave_after_20s());
  EXPECT_TRUE(f.services.jobs.empty());
  EXPECT_EQ(test::read_file(recovery), good);
  EXPECT_TRUE(app.dirty);  // still unsaved: the draft on disk is what would be lost

  // Every kind of change is new again.
  struct Case {
    const char* what;
    std::function<void(EditorApp&)> change;
  } cases[] = {
      {"an edit", [](EditorApp& a) {
         a.checkpoint();
         a.project.pages[0].elements[0].frame.origin.x += 1;
         a.mark_changed();
       }},
      {"undo", [](EditorApp& a) { a.undo(); }},
      {"redo", [](EditorApp& a) { a.redo(); }},
      {"the title field", [](EditorApp& a) { edit_project_title(a, "Retitled"); }},
  };
  for (const auto& c : cases) {
    c.change(app);
    EXPECT_TRUE(autosave_after_20s()) << c.what;
    EXPECT_FALSE(autosave_after_20s()) << c.what << ": then nothing new again";
  }
}

TEST_F(AutosaveRuns, TheNextDueTimeIsKnownOnlyWhileSomethingWouldBeWritten) {
  EXPECT_FALSE(next_autosave_time(app));  // nothing unsaved
  edit("First");
  ASSERT_TRUE(next_autosave_time(app));
  EXPECT_EQ(*next_autosave_time(app), app.last_autosave + 15s);
  ASSERT_TRUE(autosave_after_20s());
  EXPECT_FALSE(next_autosave_time(app));  // unsaved, but nothing new: no wake-up needed
  edit("Second");
  EXPECT_EQ(next_autosave_time(app), app.last_autosave + 15s);
}

TEST_F(AutosaveRuns, AChangeDuringARunningAutosaveIsWrittenByTheNext) {
  edit("First");
  f.services.advance(20s);
  start_autosave_if_due(app);
  ASSERT_TRUE(app.autosaving);
  edit("Second");  // after the copy was taken
  ASSERT_TRUE(f.services.run_next_job());
  poll_autosave(app);
  ASSERT_TRUE(autosave_after_20s());
  EXPECT_EQ(open_project(recovery).value().project.title, "Second");
}

TEST_F(AutosaveRuns, ADeletedDraftIsWrittenAgainAtTheNextChange) {
  edit("First");
  ASSERT_TRUE(autosave_after_20s());
  f.services.save_answers = {test::scratch_dir("autosave-saved") / "saved.vantrel"};
  ASSERT_TRUE(save_current_project(app, false));
  ASSERT_FALSE(std::filesystem::exists(recovery));
  app.undo();  // back to unsaved work the file no longer holds
  ASSERT_TRUE(autosave_after_20s());
  EXPECT_TRUE(std::filesystem::exists(recovery));
}

// Writes to regular files beyond `bytes` fail (EFBIG) while it lives: a disk
// that fills up in the middle of a save.
struct FileSizeLimit {
  rlimit before{};
  void (*handler)(int) = SIG_DFL;
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before);
    handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
  }
};

TEST_F(AutosaveRuns, AFailedAutosaveShowsNothingKeepsTheLastGoodDraftAndIsRetriedAtTheNextMark) {
  edit("Good");
  ASSERT_TRUE(autosave_after_20s());
  const std::string good = test::read_file(recovery);
  ASSERT_LT(good.size(), 64u * 1024);

  // A photo that does not compress makes the next draft larger than the disk has room for.
  std::vector<std::uint8_t> noise(256 * 1024);
  std::mt19937 random(7);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  app.checkpoint();
  app.project.pages[0].elements[0].imageData = ImageData(std::move(noise));
  app.mark_changed();
  f.services.advance(20s);
  start_autosave_if_due(app);
  ASSERT_TRUE(app.autosaving);
  {
    FileSizeLimit full_disk(64 * 1024);
    ASSERT_TRUE(f.services.run_next_job());
  }
  poll_autosave(app);
  EXPECT_FALSE(app.autosaving);
  EXPECT_FALSE(app.status);  // nothing shown
  EXPECT_EQ(test::read_file(recovery), good);
  for (const auto& entry : std::filesystem::directory_iterator(recovery.parent_path()))
    EXPECT_EQ(entry.path().filename(), "recovery.vantrel") << "left behind: " << entry.path();

  // Retried at the next 15-second mark after the failed start, with no new change.
  f.services.advance(14s);
  start_autosave_if_due(app);
  EXPECT_FALSE(app.autosaving);
  f.services.advance(1s);
  start_autosave_if_due(app);
  ASSERT_TRUE(app.autosaving);
  ASSERT_TRUE(f.services.run_next_job());
  poll_autosave(app);
  EXPECT_TRUE(open_project(recovery).value().project.pages[0].elements[0].imageData);
  EXPECT_FALSE(autosave_after_20s());  // written: nothing new now
}

}  // namespace
}  // namespace vantrel
