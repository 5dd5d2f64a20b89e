// The recovery draft's life across sessions: what start-up finds and sets
// aside, what this session autosaves beside it, and what each next step of the
// user's leaves on disk and on offer.
#include <gtest/gtest.h>

#include "app/commands/project_commands.h"
#include "app/frame/frame_update.h"
#include "app/jobs/background_jobs.h"
#include "app/support/app_fixture.h"
#include "project/project_file.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// A project's title, or "" when there is no file; "?" when it does not open.
std::string title_in(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return "";
  auto opened = open_project(file);
  return opened.ok() ? opened.value().project.title : "?";
}

void write_project(const std::filesystem::path& file, const std::string& title) {
  ComicProject p = test::make_test_project(1, 1);
  p.title = title;
  ASSERT_TRUE(save_project(p, file).ok());
}

// One session of the program over a settings folder that outlives it.
struct Session {
  test::FakeServices services;
  EditorApp app;
  Session(const std::filesystem::path& settings, std::optional<std::filesystem::path> start_file)
      : services(settings), app(EditorApp::create(services, std::nullopt, std::move(start_file))) {}

  // An edit, then 20 s of frames: the autosave that falls due runs to its end.
  void edit_and_autosave(const std::string& title) {
    app.checkpoint();
    app.project.title = title;
    app.mark_changed();
    services.advance(20s);
    frame();
    while (services.run_next_job()) {
    }
    frame();
  }
  void frame() {
    FrameInput input;
    WindowCommands out;
    run_frame_logic(app, input, out);
  }
  // The title of the draft on offer, "" without a banner.
  std::string offered() const { return app.recovery_available ? title_in(app.draft_offer.file) : ""; }
  std::string status() const { return app.status ? app.status->first : ""; }
};

struct DraftLife : ::testing::Test {
  std::filesystem::path settings = test::scratch_dir("draft-life-settings");
  std::filesystem::path docs = test::scratch_dir("draft-life-docs");
  std::filesystem::path recovery = settings / "recovery.vantrel";
  std::filesystem::path aside = settings / "recovery-undecided.vantrel";
};

enum class Found : std::uint8_t { Absent, Present, SetAside, Both };
enum class Step : std::uint8_t { Restore, Discard, Save, Open, New, Crash };

TEST_F(DraftLife, EachStartAndEachNextStepLeavesTheFilesAndTheOfferItShould) {
  // What is on disk after the step ("" = no file, else the project's title) and
  // the title of the draft the banner offers then ("" = no banner). After a crash
  // these are what the next start, without a file, finds and offers.
  struct Row {
    Found found;
    Step step;
    const char* recovery;
    const char* aside;
    const char* offer;
  } rows[] = {
      {Found::Present, Step::Restore, "", "Crashed", ""},
      {Found::Present, Step::Discard, "Session", "", ""},
      {Found::Present, Step::Save, "", "", ""},
      {Found::Present, Step::Open, "", "", ""},
      {Found::Present, Step::New, "", "", ""},
      {Found::Present, Step::Crash, "", "Session", "Session"},
      {Found::SetAside, Step::Restore, "", "Set Aside", ""},
      {Found::SetAside, Step::Discard, "Session", "", ""},
      {Found::SetAside, Step::Save, "", "", ""},
      {Found::SetAside, Step::Open, "", "", ""},
      {Found::SetAside, Step::New, "", "", ""},
      {Found::SetAside, Step::Crash, "", "Session", "Session"},
      {Found::Both, Step::Restore, "", "Crashed", ""},
      {Found::Both, Step::Discard, "Session", "", ""},
      {Found::Both, Step::Save, "", "", ""},
      {Found::Both, Step::Open, "", "", ""},
      {Found::Both, Step::New, "", "", ""},
      {Found::Both, Step::Crash, "", "Session", "Session"},
      {Found::Absent, Step::Restore, "Session", "", ""},  // no banner: nothing to restore
      {Found::Absent, Step::Discard, "Session", "", ""},
      {Found::Absent, Step::Save, "", "", ""},
      {Found::Absent, Step::Open, "", "", ""},
      {Found::Absent, Step::New, "", "", ""},
      {Found::Absent, Step::Crash, "", "Session", "Session"},
  };
  const std::filesystem::path other = docs / "other.vantrel";
  write_project(other, "Other");
  for (bool with_file : {false, true}) {
    for (const Row& row : rows) {
      const std::string what = std::string(with_file ? "start file" : "no file") + ", found " +
                               std::to_string(static_cast<int>(row.found)) + ", step " +
                               std::to_string(static_cast<int>(row.step));
      std::filesystem::remove_all(settings);
      std::filesystem::create_directories(settings);
      if (row.found == Found::Present || row.found == Found::Both) write_project(recovery, "Crashed");
      if (row.found == Found::SetAside || row.found == Found::Both) write_project(aside, "Set Aside");
      const std::filesystem::path start = docs / "start.vantrel";
      write_project(start, "Start");

      auto session = std::make_unique<Session>(settings, with_file ? std::optional(start) : std::nullopt);
      EditorApp& app = session->app;
      EXPECT_EQ(app.project.title, with_file ? "Start" : "Rooftop Express") << what;
      // At start a new draft is moved aside, replacing an older one; an older one alone is offered again.
      const std::string found_draft = row.found == Found::SetAside ? "Set Aside"
                                      : row.found == Found::Absent ? ""
                                                                   : "Crashed";
      EXPECT_EQ(session->offered(), found_draft) << what;
      EXPECT_EQ(title_in(recovery), "") << what;
      EXPECT_EQ(title_in(aside), found_draft) << what;
      // The session's autosave runs whatever is on offer, into the usual file.
      session->edit_and_autosave("Session");
      EXPECT_EQ(title_in(recovery), "Session") << what;
      EXPECT_EQ(title_in(aside), found_draft) << what;

      switch (row.step) {
        case Step::Restore:
          request_restore_draft(app);
          if (app.pending_action) answer_unsaved_prompt(app, *app.pending_action, PromptAnswer::DontSave);
          EXPECT_EQ(app.project.title, found_draft.empty() ? "Session" : found_draft) << what;
          EXPECT_TRUE(app.dirty) << what;
          break;
        case Step::Discard: app.discard_recovery_draft(); break;
        case Step::Save:
          session->services.save_answers = {docs / "saved.vantrel"};
          ASSERT_TRUE(save_current_project(app, false)) << what;
          break;
        case Step::Open: answer_unsaved_prompt(app, PendingAction::open_path(other), PromptAnswer::DontSave); break;
        case Step::New: answer_unsaved_prompt(app, PendingAction::new_project(), PromptAnswer::DontSave); break;
        case Step::Crash:
          session.reset();  // nothing is cleaned up; the next start runs without a file
          session = std::make_unique<Session>(settings, std::nullopt);
          break;
      }
      EXPECT_EQ(title_in(recovery), row.recovery) << what;
      EXPECT_EQ(title_in(aside), row.aside) << what;
      EXPECT_EQ(session->offered(), row.offer) << what;
      EXPECT_FALSE(session->app.pending_action) << what;
    }
  }
}

TEST_F(DraftLife, RestoreOverUnsavedChangesAsksFirst) {
  write_project(recovery, "Crashed");
  Session s(settings, std::nullopt);
  s.edit_and_autosave("Session");
  const std::size_t undo_depth = s.app.undo_stack.size();

  // Cancel: the project, its history and the offer are as they were.
  request_restore_draft(s.app);
  ASSERT_EQ(s.app.pending_action, PendingAction::restore_draft());
  answer_unsaved_prompt(s.app, *s.app.pending_action, PromptAnswer::Cancel);
  EXPECT_FALSE(s.app.pending_action);
  EXPECT_EQ(s.app.project.title, "Session");
  EXPECT_TRUE(s.app.dirty);
  EXPECT_EQ(s.app.undo_stack.size(), undo_depth);
  EXPECT_EQ(s.offered(), "Crashed");
  EXPECT_EQ(title_in(recovery), "Session");

  // Save & Continue: the session's work is saved and the draft, still on offer, restored.
  request_restore_draft(s.app);
  s.services.save_answers = {docs / "kept.vantrel"};
  answer_unsaved_prompt(s.app, *s.app.pending_action, PromptAnswer::SaveAndContinue);
  EXPECT_FALSE(s.app.pending_action);
  EXPECT_EQ(title_in(docs / "kept.vantrel"), "Session");
  EXPECT_EQ(s.app.project.title, "Crashed");
  EXPECT_TRUE(s.app.dirty);
  EXPECT_FALSE(s.app.project_path);
  EXPECT_EQ(s.status(), "Recovered unsaved draft");
  EXPECT_EQ(s.offered(), "");
  EXPECT_EQ(title_in(aside), "Crashed");  // kept: a crash before the next autosave offers it again

  // Without unsaved changes there is nothing to ask.
  Session next(settings, std::nullopt);
  ASSERT_EQ(next.offered(), "Crashed");
  request_restore_draft(next.app);
  EXPECT_FALSE(next.app.pending_action);
  EXPECT_EQ(next.app.project.title, "Crashed");
}

TEST_F(DraftLife, ADraftDiscardedWhileThePromptAsksIsNotRestored) {
  write_project(recovery, "Crashed");
  Session s(settings, std::nullopt);
  s.edit_and_autosave("Session");
  request_restore_draft(s.app);
  PendingAction waiting = *s.app.pending_action;
  s.app.discard_recovery_draft();  // the banner stays usable while the prompt shows
  answer_unsaved_prompt(s.app, waiting, PromptAnswer::DontSave);
  EXPECT_EQ(s.app.project.title, "Session");
  EXPECT_EQ(s.status(), "");
  EXPECT_EQ(title_in(recovery), "Session");
}

// A draft that cannot be moved aside (here the set-aside name is taken by a
// folder; a read-only settings folder acts alike) is offered where it is, and
// the session's autosave holds off until the user has decided, so it is never
// overwritten; a close without saving leaves it for the next start.
TEST_F(DraftLife, ADraftThatCannotBeMovedIsOfferedInPlaceAndNeverOverwritten) {
  write_project(recovery, "Crashed");
  std::filesystem::create_directories(aside / "in the way");
  Session s(settings, std::nullopt);
  ASSERT_TRUE(s.app.recovery_available);
  EXPECT_EQ(s.app.draft_offer.file, recovery);
  EXPECT_EQ(s.offered(), "Crashed");
  for (int i = 0; i < 3; ++i) s.edit_and_autosave("Session");
  EXPECT_TRUE(s.services.jobs.empty());
  EXPECT_FALSE(s.app.autosaving);
  EXPECT_EQ(title_in(recovery), "Crashed");
  answer_unsaved_prompt(s.app, PendingAction::close(), PromptAnswer::DontSave);
  EXPECT_EQ(title_in(recovery), "Crashed");

  Session again(settings, std::nullopt);
  EXPECT_EQ(again.offered(), "Crashed");
  again.app.discard_recovery_draft();
  EXPECT_EQ(title_in(recovery), "");
  again.edit_and_autosave("Again");  // decided: the autosave is free
  EXPECT_EQ(title_in(recovery), "Again");
  EXPECT_TRUE(std::filesystem::is_directory(aside / "in the way"));  // nothing else touched

  // Restored in place, the draft is the session's work: the autosave keeps it current.
  write_project(recovery, "Crashed");
  Session third(settings, std::nullopt);
  ASSERT_TRUE(third.app.draft_offer.in_recovery_file);
  restore_recovery_draft(third.app);
  EXPECT_EQ(third.app.project.title, "Crashed");
  EXPECT_EQ(title_in(recovery), "Crashed");
  third.edit_and_autosave("Restored And Edited");
  EXPECT_EQ(title_in(recovery), "Restored And Edited");
}

TEST_F(DraftLife, ABrokenDraftIsOfferedOnce) {
  test::write_file(recovery, "not a project");
  Session s(settings, std::nullopt);
  ASSERT_TRUE(s.app.recovery_available);
  ComicProject before = s.app.project;
  request_restore_draft(s.app);
  EXPECT_EQ(s.status().rfind("Recovery failed: ", 0), 0u) << s.status();
  EXPECT_EQ(s.app.project, before);
  EXPECT_FALSE(s.app.recovery_available);
  EXPECT_FALSE(std::filesystem::exists(aside));
  EXPECT_FALSE(std::filesystem::exists(recovery));
}

TEST_F(DraftLife, DiscardSetsNoMessage) {
  write_project(recovery, "Crashed");
  Session s(settings, std::nullopt);
  s.app.discard_recovery_draft();
  EXPECT_FALSE(s.app.recovery_available);
  EXPECT_FALSE(s.app.status);
  EXPECT_FALSE(std::filesystem::exists(aside));
}

// An autosave that finishes after the command that deleted the recovery file
// deletes its own file again, so a stale draft never comes back.
TEST_F(DraftLife, AnAutosaveFinishingAfterSaveOrDontSaveLeavesNoStaleDraft) {
  struct Case {
    const char* what;
    std::function<void(Session&)> act;
  } cases[] = {
      {"save", [this](Session& s) {
         s.services.save_answers = {docs / "saved.vantrel"};
         ASSERT_TRUE(save_current_project(s.app, false));
       }},
      {"don't save on close", [](Session& s) {
         s.app.pending_action = PendingAction::close();
         answer_unsaved_prompt(s.app, PendingAction::close(), PromptAnswer::DontSave);
       }},
      {"don't save on new", [](Session& s) {
         answer_unsaved_prompt(s.app, PendingAction::new_project(), PromptAnswer::DontSave);
       }},
      {"restore", [](Session& s) {
         answer_unsaved_prompt(s.app, PendingAction::restore_draft(), PromptAnswer::DontSave);
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(settings);
    std::filesystem::create_directories(settings);
    write_project(recovery, "Crashed");
    Session s(settings, std::nullopt);
    s.app.checkpoint();
    s.app.project.title = "Session";
    s.app.mark_changed();
    s.services.advance(20s);
    s.frame();  // the job is held: it finishes after the command
    ASSERT_TRUE(s.app.autosaving) << c.what;
    c.act(s);
    ASSERT_TRUE(s.services.run_next_job());
    EXPECT_EQ(title_in(recovery), "Session") << c.what;  // the late autosave wrote its copy...
    poll_autosave(s.app);
    EXPECT_EQ(title_in(recovery), "") << c.what;  // ...and it is deleted as soon as it reports
  }
}

}  // namespace
}  // namespace vantrel
