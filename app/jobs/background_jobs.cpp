// Background jobs on threads of their own, each reporting once over a channel.
#include "app/jobs/background_jobs.h"

#include <exception>
#include <new>
#include <system_error>
#include <thread>

namespace vantrel {

namespace {

// The draft written through a temporary file and a rename: a failure (a full
// disk, no memory) leaves the last good draft whole. Never throws.
bool write_recovery_draft(const AutosaveJob& job) noexcept {
  try {
    std::error_code ec;
    std::filesystem::create_directories(job.recovery_path.parent_path(), ec);
    return bridge::save_project_file(job.project, job.recovery_path, job.archives.get()).ok();
  } catch (...) {
    return false;
  }
}

}  // namespace

void run_autosave_job(AutosaveJob job) {
  const bool saved = write_recovery_draft(job);  // a failure is silent; retried at the next 15-second mark
  job.tx.send(AutosaveDone{job.generation, saved});
}

void run_export_job(ExportJob job) {
  ExportResult result = std::string("the export stopped without a result");
  try {
    std::optional<ExportPageFailure> page_failure;
    Result<ExportOutcome> r =
        bridge::export_project(job.project, job.settings, job.fonts, job.transparent, &page_failure);
    if (r.ok()) result = std::move(r.value());
    else result = ExportError(r.error(), std::move(page_failure));
  } catch (const std::exception& e) {
    result = std::string(e.what());
  } catch (...) {
  }
  job.tx.send(std::move(result));
}

AutosaveInputs autosave_inputs(const EditorApp& app, Instant now) {
  AutosaveInputs in;
  in.tour = app.smoke_dir.has_value();
  in.unsaved = app.dirty;
  in.running = app.autosaving;
  in.draft_in_recovery_file = app.recovery_available && app.draft_offer.in_recovery_file;
  in.whole_seconds_since_last_start =
      std::chrono::duration_cast<std::chrono::seconds>(now - app.last_autosave).count();
  in.changed_since_last_good = app.autosave_record.changed_since_good(app.edit_generation);
  in.last_failed = app.autosave_record.last_failed;
  return in;
}

bool autosave_due(const EditorApp& app, Instant now) { return should_start_autosave(autosave_inputs(app, now)); }

std::optional<Instant> next_autosave_time(const EditorApp& app) {
  AutosaveInputs in = autosave_inputs(app, app.last_autosave);
  in.whole_seconds_since_last_start = kAutosaveSeconds;  // as if the time had come
  if (!should_start_autosave(in)) return std::nullopt;
  return app.last_autosave + std::chrono::seconds(kAutosaveSeconds);
}

void start_autosave(EditorApp& app) {
  app.last_autosave = app.services().now();
  std::shared_ptr<AutosaveJob> job;
  auto [tx, rx] = JobChannel<AutosaveDone>::make();
  try {
    job = std::make_shared<AutosaveJob>(
        AutosaveJob{std::move(tx), app.recovery_path(), app.project.clone(), app.recovery_generation,
                    app.saved_archives});
  } catch (const std::bad_alloc&) {
    // No memory for the copy: a failed autosave like any other, tried again at the next mark.
    app.autosave_record.failed();
    return;
  }
  app.autosaving = true;
  app.autosave_rx = std::move(rx);
  app.autosave_record.started(app.edit_generation);
  if (!app.services().start_job([job] { run_autosave_job(std::move(*job)); })) {
    // No thread: the job's sender is dropped with it and the poll reports the failure.
    job.reset();
  }
}

void start_export(EditorApp& app, const std::filesystem::path& output_path) {
  if (app.exporting) return;
  ComicProject copy = app.project.clone();
  if (app.export_current_page_only && app.current_page < copy.pages.size()) {
    ComicPage only = copy.pages[app.current_page];
    copy.pages.clear();
    copy.pages.push_back(std::move(only));
  }
  ExportSettings settings{output_path, app.export_dpi, app.export_format};
  // Everything the job needs first: running out of memory for it leaves no export marked running.
  auto [tx, rx] = JobChannel<ExportResult>::make();
  auto job = std::make_shared<ExportJob>(ExportJob{std::move(tx), std::move(copy), std::move(settings),
                                                   app.export_transparent, bridge::clone_for_thread(app.fonts)});
  app.exporting = true;
  app.last_export.reset();
  app.export_rx = std::move(rx);
  if (!app.services().start_job([job] { run_export_job(std::move(*job)); })) job.reset();
}

void take_export_result(EditorApp& app, ExportResult result) {
  if (const auto* error = std::get_if<ExportError>(&result)) {
    app.set_status("Export failed: " + error->message);
  } else {
    const auto& outcome = std::get<ExportOutcome>(result);
    app.set_status(std::string(app.chinese ? "已导出" : "Exported") + " " + std::to_string(outcome.pages) + " (" +
                   std::to_string(outcome.dpi) + " DPI)");
  }
  app.last_export = std::move(result);
}

bool poll_export(EditorApp& app) {
  if (!app.export_rx) return false;
  std::optional<ExportResult> message;
  switch (app.export_rx->try_receive(message)) {
    case JobChannel<ExportResult>::Poll::Empty: return true;
    case JobChannel<ExportResult>::Poll::Message:
      app.exporting = false;
      app.export_rx.reset();
      take_export_result(app, std::move(*message));
      return false;
    case JobChannel<ExportResult>::Poll::Disconnected:
      app.exporting = false;
      app.export_rx.reset();
      take_export_result(app, std::string("the export stopped without a result"));
      return false;
  }
  return false;
}

void poll_autosave(EditorApp& app) {
  if (!app.autosave_rx) return;
  std::optional<AutosaveDone> message;
  switch (app.autosave_rx->try_receive(message)) {
    case JobChannel<AutosaveDone>::Poll::Empty: return;
    case JobChannel<AutosaveDone>::Poll::Message:
      app.autosaving = false;
      app.autosave_rx.reset();
      // A save, "Don't Save" or a discard deleted the recovery file after this
      // autosave started: its file is stale and must not come back at the next start.
      if (message->generation != app.recovery_generation) delete_recovery_file_in(app.settings_dir);
      else if (message->saved) app.autosave_record.succeeded();
      else app.autosave_record.failed();  // nothing shown; the last good draft is still whole
      return;
    case JobChannel<AutosaveDone>::Poll::Disconnected:
      app.autosaving = false;
      app.autosave_rx.reset();
      app.autosave_record.failed();
      app.set_status(app.chinese ? "自动保存失败" : "Autosave failed");
      return;
  }
}

void settle_autosave_at_exit(EditorApp& app, std::chrono::milliseconds max_wait) {
  auto deadline = std::chrono::steady_clock::now() + max_wait;
  while (app.autosave_rx && std::chrono::steady_clock::now() < deadline) {
    poll_autosave(app);
    if (app.autosave_rx) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace vantrel
