/*
 * Drives saving, opening and starting projects, and the prompt shown before unsaved work would be
 * lost, against real files in a scratch folder and scripted dialogs. A test sets up the editor's
 * state directly, runs one command, then checks the project, dirty mark, save path, history,
 * status text and recent files, often reading the file back from disk. File dialogs take their
 * answers from lists the test fills beforehand, and with no answer waiting a dialog counts as
 * cancelled. Commands that would discard unsaved work park an action first, and the answer to the
 * prompt then runs it or drops it.
 */
#include "app/commands/project_commands.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/frame/frame_update.h"
#include "app/jobs/background_jobs.h"
#include "app/support/app_fixture.h"
#include "model/document_json.h"
#include "project/project_file.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;
using DialogKind = test::FakeServices::DialogCall::Kind;

// Reads a project back from disk. A failed open is recorded as a test failure and yields a default
// project, so the caller goes on to its own checks instead of reading a value that is not there.
ComicProject project_in(const std::filesystem::path& p) {
  auto opened = open_project(p);
  EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
  return opened.ok() ? opened.value().project : ComicProject{};
}

// The member order matters: app refers into f, so f has to be declared, and therefore built,
// first.
struct ProjectCommands : ::testing::Test {
  AppFixture f;
  std::filesystem::path docs = test::scratch_dir("project-commands");
  EditorApp& app = f.app;

  // A saved project on disk with its own title and page count.
  std::filesystem::path saved_project(const std::string& name, const std::string& title, std::size_t pages) {
    ComicProject p = test::make_test_project(pages, 1);
    p.title = title;
    std::filesystem::path file = docs / name;
    EXPECT_TRUE(save_project(p, file).ok());
    return file;
  }
  // No status reads as an empty string, so a test can compare the text without first checking that
  // there is one.
  std::string status() const { return app.status ? app.status->first : ""; }
  // The checkpoint comes before the edit, so the single undo entry holds the project as it was.
  // Later tests recognise the unsaved edit by the title "Edited".
  void make_dirty_with_history() {
    app.checkpoint();
    app.project.title = "Edited";
    app.mark_changed();
  }
};

TEST(SanitizeFileStem, KeepsLettersNumbersAndDashes) {
  struct Case {
    std::string title, stem;
  } cases[] = {
      {"Rooftop Express!", "Rooftop_Express_"},
      {"???", "untitled_comic"},
      {"漫画 1", "漫画_1"},
      {"", "untitled_comic"},
      {"___", "untitled_comic"},
      {"Untitled Comic", "Untitled_Comic"},
      {"../etc/passwd", "___etc_passwd"},
      {"Café-Noir_2", "Café-Noir_2"},
      {"Ⅻ ²", "Ⅻ_²"},                 // letter and other numbers are numbers
      {"a\xff" "b", "a_b"},               // a stray byte is no letter
      {"\xe2\x80\xae" "gpj.exe", "_gpj_exe"},  // a bidi control becomes '_'
  };
  for (const auto& c : cases) EXPECT_EQ(sanitize_file_stem(c.title), c.stem) << c.title;
}

TEST(SanitizeFileStem, LongTitlesAreCutOnACharacterBoundary) {
  EXPECT_EQ(sanitize_file_stem(std::string(300, 'x')), std::string(kMaxFileStemBytes, 'x'));
  // The limit counts bytes, not characters. These 100 characters take 300 bytes; 66 of them fill
  // 198, and a 67th would need 201 and be split by the cut.
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "漫";
  std::string stem = sanitize_file_stem(chinese);
  EXPECT_EQ(stem.size(), 198u);  // 66 whole characters of three bytes
  EXPECT_EQ(stem.substr(0, 3), "漫");
}

TEST_F(ProjectCommands, SaveAsksForANameOnceThenWritesToThatPath) {
  app.project.title = "Rooftop Express!";
  app.dirty = true;
  std::filesystem::path target = docs / "first.vantrel";
  // Exactly one answer is queued, which serves the first save. Had the second save opened a dialog
  // too, it would have been cancelled and returned false.
  f.services.save_answers = {target};
  ASSERT_TRUE(save_current_project(app, false));
  // Stops the test here if no dialog was shown, because the next lines index the first call.
  ASSERT_EQ(f.services.dialog_calls.size(), 1u);
  const auto& call = f.services.dialog_calls[0];
  EXPECT_EQ(call.kind, DialogKind::Save);
  EXPECT_EQ(call.suggested_name, "Rooftop_Express_.vantrel");
  ASSERT_EQ(call.filters.size(), 1u);
  EXPECT_EQ(call.filters[0].name, "Vantrel Project");
  EXPECT_EQ(call.filters[0].extensions, std::vector<std::string>{"vantrel"});
  EXPECT_EQ(app.project_path, target);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(status(), "Project saved (.vantrel)");
  EXPECT_EQ(app.prefs.recent_files.front(), target);
  // Loads the preferences afresh from the settings folder, which proves that the recent list was
  // written out and not merely changed in memory.
  EXPECT_EQ(AppPrefs::load(f.settings).recent_files.front(), target);
  // Comparing the JSON text of both projects covers the whole document in one check.
  EXPECT_EQ(write_document_json(project_in(target)), write_document_json(app.project));

  // A plain save goes to the same file without a dialog.
  app.project.title = "Second";
  // The title was set without marking the project changed, so the dirty mark is still off here. A
  // plain save has to write anyway and not skip a project that counts as saved.
  ASSERT_TRUE(save_current_project(app, false));
  EXPECT_EQ(f.services.dialog_calls.size(), 1u);
  EXPECT_EQ(project_in(target).title, "Second");

  // Save as moves the target; the next plain save follows it.
  std::filesystem::path other = docs / "other.vantrel";
  f.services.save_answers = {other};
  // The true argument asks for a new name even though a path is already known.
  ASSERT_TRUE(save_current_project(app, true));
  app.project.title = "Third";
  ASSERT_TRUE(save_current_project(app, false));
  EXPECT_EQ(project_in(other).title, "Third");
  // The old target still holds "Second", so the third save reached only the new file.
  EXPECT_EQ(project_in(target).title, "Second");
  EXPECT_EQ(f.services.dialog_calls.size(), 2u);
}

TEST_F(ProjectCommands, SaveKeepsTheHistoryAndTouchesTheSavedProject) {
  make_dirty_with_history();
  // Taken after the edit, so that any difference found below comes from the save itself.
  auto before = app.project.modifiedAt;
  f.services.save_answers = {docs / "a.vantrel"};
  ASSERT_TRUE(save_current_project(app, false));
  EXPECT_EQ(app.undo_stack.size(), 1u);
  EXPECT_NE(app.project.modifiedAt, before);
  // The new time must be in the file as well as in memory; stamping the project only after writing
  // would leave the two apart.
  EXPECT_EQ(project_in(docs / "a.vantrel").modifiedAt, app.project.modifiedAt);
}

TEST_F(ProjectCommands, CancelledSaveDialogChangesNothing) {
  app.dirty = true;
  ComicProject before = app.project;
  // No answers are queued, so both calls meet a cancelled dialog: the first asks because there is
  // no path yet, the second because it is a save as.
  EXPECT_FALSE(save_current_project(app, false));
  EXPECT_FALSE(save_current_project(app, true));
  EXPECT_EQ(app.project, before);
  EXPECT_TRUE(app.dirty);
  EXPECT_FALSE(app.project_path);
  EXPECT_FALSE(app.status);
}

TEST_F(ProjectCommands, FailedSaveLeavesFileDocumentPathAndMarkAsTheyWere) {
  std::filesystem::path target = saved_project("keep.vantrel", "On Disk", 1);
  // The raw bytes are kept so that even a rewrite with the same content but different encoding
  // would be noticed.
  std::string bytes = test::read_file(target);
  app.project_path = target;
  app.dirty = true;

  struct Case {
    const char* what;
    std::function<void(EditorApp&)> spoil;
    bool save_as;
    std::filesystem::path answer;
  } cases[] = {
      // A non-finite number cannot be written (nothing touched on disk).
      {"non-finite", [](EditorApp& a) { a.project.pages[0].elements[0].frame.origin.x = std::nan(""); }, false, {}},
      // A folder that does not exist cannot take the temporary file.
      {"missing folder", [](EditorApp&) {}, true, docs / "missing" / "x.vantrel"},
  };
  for (const auto& c : cases) {
    c.spoil(app);
    std::string before = write_document_json(app.project);  // NaN is unequal to itself: compare the text
    // Only a save as needs an answer; the plain save already has its path.
    if (c.save_as) f.services.save_answers = {c.answer};
    EXPECT_FALSE(save_current_project(app, c.save_as)) << c.what;
    // Searching backwards from position 0 can only match at the very start, so this tests for the
    // prefix and leaves the reason after it free to vary.
    EXPECT_EQ(status().rfind("Save failed: ", 0), 0u) << c.what << ": " << status();
    EXPECT_EQ(write_document_json(app.project), before) << c.what;
    EXPECT_TRUE(app.dirty) << c.what;
    EXPECT_EQ(app.project_path, target) << c.what;
    EXPECT_EQ(test::read_file(target), bytes) << c.what;
    EXPECT_TRUE(app.prefs.recent_files.empty()) << c.what;
  }
  // A save must not create the folders missing from its target path.
  EXPECT_FALSE(std::filesystem::exists(docs / "missing"));
}

TEST_F(ProjectCommands, OpenReplacesTheProjectAndEmptiesTheHistory) {
  std::filesystem::path file = saved_project("three.vantrel", "Three Pages", 3);
  // From here to the open, each piece of editing state is moved away from its resting value.
  // Without that, the checks for an empty or default value below would pass even if opening reset
  // nothing.
  make_dirty_with_history();
  app.redo_stack.push_back(app.project);
  app.current_page = 1;
  app.select_element(app.project.pages[1].elements[0].id);
  app.inline_edit = app.selected;
  app.edit_corners = true;
  app.fit_requested = false;
  // Revisions are keyed by page id, so entries from the old project have no meaning for the newly
  // opened pages.
  app.page_revisions[app.project.pages[0].id] = 7;
  open_project_path(app, file);
  EXPECT_EQ(app.project.title, "Three Pages");
  EXPECT_EQ(app.project.pages.size(), 3u);
  EXPECT_EQ(app.project_path, file);
  EXPECT_FALSE(app.dirty);
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_TRUE(app.redo_stack.empty());
  EXPECT_EQ(app.current_page, 0u);
  EXPECT_FALSE(app.selected);
  EXPECT_TRUE(app.selected_ids.empty());
  EXPECT_FALSE(app.inline_edit);
  EXPECT_FALSE(app.edit_corners);
  EXPECT_TRUE(app.fit_requested);
  EXPECT_TRUE(app.page_revisions.empty());
  EXPECT_EQ(status(), "Opened project");
  EXPECT_EQ(app.prefs.recent_files.front(), file);
  // Undo is unavailable right after an open.
  auto undone = app.project;
  // With both stacks emptied, undo has nothing to restore and must leave the opened project as it
  // is.
  app.undo();
  EXPECT_EQ(app.project, undone);
}

TEST_F(ProjectCommands, FailedOpenLeavesTheCurrentProjectAlone) {
  std::filesystem::path garbage = docs / "garbage.vantrel";
  // The text starts with the signature of a zip file but has no archive behind it, so it can only
  // be refused once its content is read.
  test::write_file(garbage, "PK\x03\x04 not really a zip");
  std::filesystem::path folder_without_document = docs / "empty-folder";
  std::filesystem::create_directories(folder_without_document);
  std::filesystem::path own = saved_project("own.vantrel", "Own", 1);
  app.project_path = own;
  make_dirty_with_history();
  ComicProject before = app.project;
  // The three failures run one after another without any reset between them, since each must leave
  // the state exactly as it found it.
  for (const auto& path : {docs / "absent.vantrel", garbage, folder_without_document}) {
    open_project_path(app, path);
    EXPECT_EQ(status().rfind("Open failed: ", 0), 0u) << path << ": " << status();
    EXPECT_EQ(app.project, before) << path;
    EXPECT_EQ(app.project_path, own);
    EXPECT_TRUE(app.dirty);
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_TRUE(app.prefs.recent_files.empty());
  }
}

TEST_F(ProjectCommands, OnlyAProjectArchiveBecomesTheSaveTarget) {
  std::filesystem::path json = docs / "plain.json";
  test::write_file(json, write_document_json(test::make_test_project(1, 1)));
  // A path from earlier work is set on purpose: opening the JSON file has to clear it, or the next
  // save would overwrite that unrelated project.
  app.project_path = docs / "previous.vantrel";
  open_project_path(app, json);
  ASSERT_EQ(status(), "Opened project");
  EXPECT_FALSE(app.project_path);
  // Save then asks for a name rather than writing an archive over the JSON document.
  f.services.save_answers = {docs / "from-json.vantrel"};
  ASSERT_TRUE(save_current_project(app, false));
  EXPECT_EQ(f.services.dialog_calls.size(), 1u);
  // The file still equals the text its own content serializes to, which an archive written over it
  // would not.
  EXPECT_EQ(test::read_file(json), write_document_json(project_in(json)));
}

TEST_F(ProjectCommands, OpenDialogWaitsForThePromptWhileUnsaved) {
  std::filesystem::path file = saved_project("b.vantrel", "B", 1);
  app.dirty = true;
  open_project_dialog(app);
  // While there are unsaved changes the request is only remembered. The file dialog must not
  // appear before the prompt has been answered.
  EXPECT_EQ(app.pending_action, PendingAction::open_dialog());
  EXPECT_TRUE(f.services.dialog_calls.empty());

  app.dirty = false;
  app.pending_action.reset();
  open_project_dialog(app);  // cancelled
  ASSERT_EQ(f.services.dialog_calls.size(), 1u);
  EXPECT_EQ(f.services.dialog_calls[0].kind, DialogKind::Open);
  ASSERT_EQ(f.services.dialog_calls[0].filters.size(), 1u);
  EXPECT_EQ(f.services.dialog_calls[0].filters[0].name, "Vantrel / CBZ");
  EXPECT_EQ(f.services.dialog_calls[0].filters[0].extensions, (std::vector<std::string>{"vantrel", "cbz", "json"}));
  // The fixture's own project is still loaded after the cancelled dialog.
  EXPECT_EQ(app.project.title, "Test Comic");
  f.services.open_answers = {file};
  open_project_dialog(app);
  EXPECT_EQ(app.project.title, "B");
}

TEST_F(ProjectCommands, NewProjectIsUndoableAndCountsAsSaved) {
  app.project_path = docs / "old.vantrel";
  app.dirty = true;
  app.current_page = 1;
  // The copy is compared after the undo, so the project has to come back whole and not just its
  // title.
  ComicProject old = app.project;
  new_project(app);
  EXPECT_EQ(app.project.title, "Untitled Comic");
  ASSERT_EQ(app.project.pages.size(), 1u);
  EXPECT_EQ(app.project.pages[0].name, "Page 1");
  EXPECT_FALSE(app.project.pages[0].elements.empty());
  EXPECT_FALSE(app.dirty);
  EXPECT_FALSE(app.project_path);
  EXPECT_EQ(app.current_page, 0u);
  EXPECT_EQ(status(), "New project created");
  // Unlike opening a file, starting a new project keeps a way back: the replaced project becomes
  // an undo step.
  ASSERT_EQ(app.undo_stack.size(), 1u);
  app.undo();
  EXPECT_EQ(app.project, old);
  // Undo brings the old project back as unsaved and without its former path, so saving it will ask
  // for a name again.
  EXPECT_TRUE(app.dirty);
  EXPECT_FALSE(app.project_path);

  // The language flag affects both the default title, which becomes part of the document, and the
  // status message.
  app.chinese = true;
  new_project(app);
  EXPECT_EQ(app.project.title, "未命名漫画");
  EXPECT_EQ(status(), "已创建新漫画项目");
}

TEST_F(ProjectCommands, RequestsParkTheirActionOnlyWhileUnsaved) {
  std::filesystem::path file = saved_project("c.vantrel", "C", 1);
  app.dirty = true;
  request_new_project(app);
  EXPECT_EQ(app.pending_action, PendingAction::new_project());
  request_open_path(app, file);  // replaces the waiting action
  EXPECT_EQ(app.pending_action, PendingAction::open_path(file));
  EXPECT_EQ(app.project.title, "Test Comic");

  // With nothing unsaved, the same two requests act at once and park nothing.
  app.pending_action.reset();
  app.dirty = false;
  request_open_path(app, file);
  EXPECT_EQ(app.project.title, "C");
  request_new_project(app);
  EXPECT_EQ(app.project.title, "Untitled Comic");
  EXPECT_FALSE(app.pending_action);
}

// ---- The Unsaved Changes prompt: each answer for close, New and Open

struct Prompt : ProjectCommands {
  // Base members are built before this one, so the scratch folder already exists when the file is
  // saved.
  std::filesystem::path other = saved_project("other.vantrel", "Other", 1);
  std::filesystem::path own;
  // The own file on disk, opened and then edited without saving.
  void unsaved_work() {
    // Writing the file again on every call puts "Own" back on disk, so a save made by an earlier
    // case cannot leak into the next one.
    own = saved_project("own.vantrel", "Own", 1);
    // Opening the file gives the app a save path, which is why saving from the prompt needs no
    // dialog in the tests that start here.
    open_project_path(app, own);
    make_dirty_with_history();
  }
};

TEST_F(Prompt, EachAnswerForEachAction) {
  enum class Outcome : std::uint8_t { Closed, NewProject, Opened, Unchanged };
  struct Case {
    PendingAction action;
    PromptAnswer answer;
    bool saved;  // the own file holds the edit afterwards
    Outcome outcome;
  };
  // Four actions with three answers each make twelve cases. Only the expected outcome depends on
  // the action; whether the edit reaches the disk depends on the answer alone.
  std::vector<Case> cases;
  for (const auto& action : {PendingAction::close(), PendingAction::new_project(), PendingAction::open_dialog(),
                             PendingAction::open_path(other)}) {
    Outcome done = action.kind == PendingAction::Kind::Close        ? Outcome::Closed
                   : action.kind == PendingAction::Kind::NewProject ? Outcome::NewProject
                                                                    : Outcome::Opened;
    cases.push_back({action, PromptAnswer::SaveAndContinue, true, done});
    cases.push_back({action, PromptAnswer::DontSave, false, done});
    cases.push_back({action, PromptAnswer::Cancel, false, Outcome::Unchanged});
  }
  for (const auto& c : cases) {
    // All cases share one app, so the close flags set by an earlier case are cleared here;
    // otherwise the later checks that the window stays open would fail.
    f.services.dialog_calls.clear();
    app.close_confirmed = false;
    app.close_window = false;
    unsaved_work();
    app.pending_action = c.action;
    // Only the open dialog action uses this answer; the open path action carries its own file.
    // Assigning the list each time also drops an answer left over from the previous case.
    f.services.open_answers = {other};
    answer_unsaved_prompt(app, c.action, c.answer);
    std::string what = std::to_string(static_cast<int>(c.action.kind)) + "/" + std::to_string(static_cast<int>(c.answer));
    EXPECT_FALSE(app.pending_action) << what;
    EXPECT_EQ(project_in(own).title, c.saved ? "Edited" : "Own") << what;
    EXPECT_EQ(app.close_window, c.outcome == Outcome::Closed) << what;
    // Both flags go together: one asks the window to close, the other records that the user has
    // already agreed to it.
    EXPECT_EQ(app.close_confirmed, c.outcome == Outcome::Closed) << what;
    switch (c.outcome) {
      // Closing does not replace the document, so the edited project is still in memory.
      case Outcome::Closed: EXPECT_EQ(app.project.title, "Edited") << what; break;
      case Outcome::NewProject: EXPECT_EQ(app.project.title, "Untitled Comic") << what; break;
      case Outcome::Opened: EXPECT_EQ(app.project.title, "Other") << what; break;
      case Outcome::Unchanged:
        EXPECT_EQ(app.project.title, "Edited") << what;
        EXPECT_TRUE(app.dirty) << what;
        break;
    }
  }
}

TEST_F(Prompt, SaveAndContinueWithACancelledSaveDialogKeepsThePromptAndTheWindow) {
  make_dirty_with_history();  // never saved: the save needs a name
  app.pending_action = PendingAction::close();
  // No save answer is queued, so the save is cancelled. The prompt may go on to close the window
  // only after a save that succeeded.
  answer_unsaved_prompt(app, PendingAction::close(), PromptAnswer::SaveAndContinue);
  EXPECT_EQ(app.pending_action, PendingAction::close());
  EXPECT_FALSE(app.close_window);
  EXPECT_FALSE(app.close_confirmed);
  EXPECT_EQ(f.services.dialog_calls.size(), 1u);
}

TEST_F(Prompt, SaveAndContinueWithAFailingSaveKeepsThePrompt) {
  unsaved_work();
  // A width that is not a number makes the save fail although the path is known and no dialog is
  // involved.
  app.project.pages[0].elements[0].frame.size.width = std::nan("");
  app.pending_action = PendingAction::new_project();
  answer_unsaved_prompt(app, PendingAction::new_project(), PromptAnswer::SaveAndContinue);
  EXPECT_EQ(app.pending_action, PendingAction::new_project());
  EXPECT_EQ(app.project.title, "Edited");
  EXPECT_EQ(status().rfind("Save failed: ", 0), 0u);
}

TEST_F(Prompt, DontSaveOnOpenWithACancelledDialogKeepsTheOldProjectUnsaved) {
  unsaved_work();
  app.pending_action = PendingAction::open_dialog();
  // Declining to save only allows the file dialog to open. The old project may go only once
  // another file is loaded, so a cancelled dialog leaves it in place, still unsaved.
  answer_unsaved_prompt(app, PendingAction::open_dialog(), PromptAnswer::DontSave);
  EXPECT_FALSE(app.pending_action);
  EXPECT_EQ(app.project.title, "Edited");
  EXPECT_TRUE(app.dirty);
  // The setup opened its file by path, so this one call is the open dialog.
  EXPECT_EQ(f.services.dialog_calls.size(), 1u);
}

TEST_F(Prompt, CloseWithDontSaveGoesThroughTheGuardWithoutASecondPrompt) {
  unsaved_work();
  FrameInput close;
  close.close_requested = true;
  WindowCommands out;
  guard_close(app, close, out);
  // These two checks stop the test on failure, because the parked action is dereferenced just
  // below.
  ASSERT_TRUE(out.cancel_close);
  ASSERT_EQ(app.pending_action, PendingAction::close());
  answer_unsaved_prompt(app, *app.pending_action, PromptAnswer::DontSave);
  EXPECT_TRUE(app.close_window);
  // A fresh set of commands is needed, as the first one still carries the cancel from the earlier
  // pass.
  WindowCommands next;
  guard_close(app, close, next);
  EXPECT_FALSE(next.cancel_close);
  EXPECT_FALSE(app.pending_action);
}

}  // namespace
}  // namespace vantrel
