// The two background jobs (recovery autosave and export): what each thread
// owns, their bodies, and the interface thread's start and poll steps.
#pragma once

#include <filesystem>
#include <optional>

#include "app/state/editor_app.h"

namespace vantrel {

struct AutosaveJob {
  JobChannel<AutosaveDone>::Sender tx;
  std::filesystem::path recovery_path;
  ComicProject project;          // deep copy taken when the job starts
  std::uint64_t generation = 0;  // EditorApp::recovery_generation at the start
  std::shared_ptr<SavedArchives> archives;  // copied from, and told of the file written
};

struct ExportJob {
  JobChannel<ExportResult>::Sender tx;
  ComicProject project;
  ExportSettings settings;
  bool transparent = false;
  bridge::Fonts fonts;  // faces of the job's own over the shared font bytes
};

// Thread bodies. Neither lets an exception out; a job that fails still sends.
void run_autosave_job(AutosaveJob job);
void run_export_job(ExportJob job);

// The autosave decision's inputs as the app stands at `now`, and the decision:
// no tour, unsaved changes, none running, no undecided draft in the recovery
// file, 15 whole seconds since the last start, and something new to write.
AutosaveInputs autosave_inputs(const EditorApp& app, Instant now);
bool autosave_due(const EditorApp& app, Instant now);
// When the next autosave falls due, for a frame loop that waits: none while
// nothing would start however long it waited (nothing unsaved, or nothing new).
std::optional<Instant> next_autosave_time(const EditorApp& app);
// Starts the autosave job on a copy of the project. A copy that cannot be made
// for want of memory counts as a failed autosave (nothing is shown).
void start_autosave(EditorApp& app);

// Starts the export to `output_path` with the app's format, resolution and
// page choice. Does nothing while an export runs.
void start_export(EditorApp& app, const std::filesystem::path& output_path);

// Frame steps: take in a finished job's message without waiting. A job that
// ended without a message counts as failed. `poll_export` returns true while
// a result is still awaited (the caller asks for a frame in 80 ms).
bool poll_export(EditorApp& app);
void poll_autosave(EditorApp& app);

// The status text and last result for a finished export.
void take_export_result(EditorApp& app, ExportResult result);

// At exit: waits up to `max_wait` for a running autosave so that a draft made
// stale by a save or a discard is deleted again, not left for the next start.
void settle_autosave_at_exit(EditorApp& app, std::chrono::milliseconds max_wait);

}  // namespace vantrel
