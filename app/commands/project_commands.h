// Commands that replace or save the whole project: save and save as, open a
// path or through the dialog, new project, restore the recovery draft; the
// waiting action of the Unsaved Changes prompt; the default file-name stem.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/editor_app.h"

namespace vantrel {

// ---- Dialog filters
std::vector<DialogFilter> project_save_filters();  // "Vantrel Project": vantrel
std::vector<DialogFilter> project_open_filters();  // "Vantrel / CBZ": vantrel, cbz, json

// A file-name stem from a title: Unicode letters and numbers and '-' stay,
// everything else becomes '_'; empty or all '_' gives "untitled_comic". Cut to
// at most kMaxFileStemBytes of UTF-8 on a character boundary, so the name plus
// its extension stays within a file system's name limit.
inline constexpr std::size_t kMaxFileStemBytes = 200;
std::string sanitize_file_stem(std::string_view title);

// ---- Whole-project commands
// Writes the project to its path, or to a path asked for when `save_as` or
// when it has none. False when the dialog was cancelled or the save failed
// ("Save failed: {}"); the file on disk, the document, its path and its unsaved
// mark are then as they were. A successful save ends the draft's offer and
// deletes the draft, unless `ends_draft_offer` is false (the save the prompt
// makes before restoring that very draft).
bool save_current_project(EditorApp& app, bool save_as, bool ends_draft_offer = true);
// Opens a project archive, folder, JSON document or CBZ. A failure shows "Open
// failed: {}" and leaves the current project, its path and its history alone.
// Only a .vantrel archive becomes the save target; after anything else Save asks.
void open_project_path(EditorApp& app, const std::filesystem::path& path);
// Parks the open on the Unsaved Changes prompt while there are unsaved changes;
// otherwise shows the open dialog and opens the file chosen.
void open_project_dialog(EditorApp& app);
// The open dialog itself, whatever the unsaved mark (after the prompt).
void show_open_dialog(EditorApp& app);
// An undoable fresh project: "Untitled Comic" with one four-panel page, unmodified.
void new_project(EditorApp& app);
// The draft on offer becomes the project, unsaved and without a path (nothing
// when no draft is on offer). A draft that does not open is deleted: "Recovery failed: {}".
void restore_recovery_draft(EditorApp& app);
// The banner's "Restore Draft": parked on the Unsaved Changes prompt while there
// are unsaved changes (Cancel leaves the project and the offer as they were).
void request_restore_draft(EditorApp& app);
// Empties the view state for a replaced project: page 0, no selection or
// editing, no page textures or revisions, a fit requested.
void reset_view(EditorApp& app);

// ---- Starting an action that may have to wait for the prompt
// New and opening a given path (recent files, dropped projects) park their
// action while there are unsaved changes, replacing any waiting action
// (restoring the draft likewise, above).
void request_new_project(EditorApp& app);
void request_open_path(EditorApp& app, const std::filesystem::path& path);

// ---- The Unsaved Changes prompt
enum class PromptAnswer : std::uint8_t { SaveAndContinue, DontSave, Cancel };
// Clears the waiting action and carries `action` out (close, new, open dialog, open path).
void run_pending_action(EditorApp& app, const PendingAction& action);
// A button of the prompt, acting on the copy of the action the prompt was opened for.
// "Save & Continue" goes on only when the plain save succeeds.
void answer_unsaved_prompt(EditorApp& app, const PendingAction& action, PromptAnswer answer);

}  // namespace vantrel
