#include "app/commands/project_commands.h"

#include "app/commands/page_commands.h"
#include "platform/platform.h"
#include "util/out_of_memory.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

constexpr std::uint8_t kNewProjectTemplate = 3;  // "Four-Panel Grid"

const char* tr(const EditorApp& app, const char* en, const char* zh) { return app.chinese ? zh : en; }

bool stem_char_kept(char32_t c) { return c == U'-' || platform::is_unicode_alphanumeric(c); }

// After a save or an open has already taken effect: the recent files and the draft. Best effort,
// since memory may be short: the file itself is what counts.
void remember_recent_and_drop_draft(EditorApp& app, const std::filesystem::path& path) {
  try {
    app.prefs.add_recent(path);
    app.save_prefs();
    app.delete_recovery_file();  // an undecided draft stays, with its banner
  } catch (const std::bad_alloc&) {
  }
}

// The opened or restored project replaces the current one, with an empty history. Nothing here
// allocates, so an open either takes effect whole or not at all.
void take_project(EditorApp& app, ComicProject project) {
  app.project = std::move(project);
  ++app.edit_generation;
  reset_view(app);
  app.undo_stack.clear();
  app.redo_stack.clear();
}

bool save_project_to_target(EditorApp& app, bool save_as, bool ends_draft_offer);
void open_project_at(EditorApp& app, const std::filesystem::path& path);

}  // namespace

std::vector<DialogFilter> project_save_filters() { return {{"Vantrel Project", {"vantrel"}}}; }
std::vector<DialogFilter> project_open_filters() { return {{"Vantrel / CBZ", {"vantrel", "cbz", "json"}}}; }

std::string sanitize_file_stem(std::string_view title) {
  std::string out;
  for (std::size_t pos = 0; pos < title.size();) {
    std::size_t len = 1;
    char32_t c = utf8_decode(title, pos, len);
    pos += len;
    std::size_t before = out.size();
    if (stem_char_kept(c)) {
      utf8_append(out, c);
    } else {
      out.push_back('_');
    }
    if (out.size() > kMaxFileStemBytes) {
      out.resize(before);
      break;
    }
  }
  if (out.find_first_not_of('_') == std::string::npos) return "untitled_comic";
  return out;
}

void reset_view(EditorApp& app) {
  app.current_page = 0;
  clear_selection_and_editing(app);
  app.photo_textures.clear();
  app.vector_textures.clear();
  app.background_textures.clear();
  app.thumbnail_textures.clear();
  app.page_revisions.clear();
  app.fit_requested = true;
}

bool save_current_project(EditorApp& app, bool save_as, bool ends_draft_offer) {
  // Running out of memory before the file is written leaves everything as it was.
  try {
    return save_project_to_target(app, save_as, ends_draft_offer);
  } catch (const std::bad_alloc&) {
    app.set_status("Save failed: " + std::string(kOutOfMemoryText));
    return false;
  }
}

namespace {

bool save_project_to_target(EditorApp& app, bool save_as, bool ends_draft_offer) {
  std::filesystem::path target;
  if (save_as || !app.project_path) {
    auto chosen = app.services().pick_save_file(tr(app, "Save Project", "保存项目"), project_save_filters(),
                                                sanitize_file_stem(app.project.title) + ".vantrel");
    if (!chosen || chosen->empty()) return false;
    target = *chosen;
  } else {
    target = *app.project_path;
  }
  // The modification time is written into a copy, so a failed save leaves the document as it was.
  ComicProject saved = app.project;
  saved.touch();
  std::optional<std::filesystem::path> new_path = target;  // made now: once saved, nothing may fail
  Status status = bridge::save_project_file(saved, target, app.saved_archives.get());
  if (!status.ok()) {
    app.set_status("Save failed: " + status.error());
    return false;
  }
  app.project.modifiedAt = saved.modifiedAt;
  app.project_path.swap(new_path);
  app.dirty = false;
  if (ends_draft_offer) app.end_draft_offer();
  remember_recent_and_drop_draft(app, target);
  try {
    app.set_status(tr(app, "Project saved (.vantrel)", "项目已保存 (.vantrel)"));
  } catch (const std::bad_alloc&) {  // saved all the same
  }
  return true;
}

}  // namespace

void open_project_path(EditorApp& app, const std::filesystem::path& path) {
  try {
    open_project_at(app, path);
  } catch (const std::bad_alloc&) {
    app.set_status("Open failed: " + std::string(kOutOfMemoryText));
  }
}

namespace {

void open_project_at(EditorApp& app, const std::filesystem::path& path) {
  Result<OpenedProject> opened = bridge::open_project_file(path, app.saved_archives.get());
  if (!opened.ok()) {
    app.set_status("Open failed: " + opened.error());
    return;
  }
  // Saving over a folder, a CBZ or a plain JSON document would replace it with an archive.
  std::optional<std::filesystem::path> new_path;
  if (opened.value().is_save_target) new_path = path;
  take_project(app, std::move(opened.value().project));
  app.project_path.swap(new_path);
  app.dirty = false;
  app.end_draft_offer();
  remember_recent_and_drop_draft(app, path);
  app.set_status(tr(app, "Opened project", "已打开项目"));
}

}  // namespace

void show_open_dialog(EditorApp& app) {
  auto chosen = app.services().pick_open_file(tr(app, "Open Project", "打开项目"), project_open_filters());
  if (chosen && !chosen->empty()) open_project_path(app, *chosen);
}

void open_project_dialog(EditorApp& app) {
  if (app.dirty) {
    app.pending_action = PendingAction::open_dialog();
    return;
  }
  show_open_dialog(app);
}

void new_project(EditorApp& app) {
  app.push_undo(app.project.clone());
  ComicProject fresh = bridge::sample_project();
  fresh.title = tr(app, "Untitled Comic", "未命名漫画");
  fresh.pages.clear();
  fresh.pages.push_back(bridge::template_page(kNewProjectTemplate, 1));
  app.project = std::move(fresh);
  ++app.edit_generation;
  reset_view(app);
  app.project_path.reset();
  app.dirty = false;
  app.end_draft_offer();
  app.delete_recovery_file();
  app.set_status(tr(app, "New project created", "已创建新漫画项目"));
}

void restore_recovery_draft(EditorApp& app) {
  if (!app.recovery_available) return;  // discarded while the prompt asked
  Result<OpenedProject> opened = bridge::open_project_file(app.draft_offer.file, app.saved_archives.get());
  if (!opened.ok()) {
    // A broken draft is offered once only; one that could not be held for want of memory is not
    // broken, and stays on offer.
    if (opened.error() != kOutOfMemoryText) app.discard_recovery_draft();
    app.set_status("Recovery failed: " + opened.error());
    return;
  }
  take_project(app, std::move(opened.value().project));
  app.project_path.reset();
  app.dirty = true;
  app.end_draft_offer();
  // The draft's file stays (a save, an open, a new project or a close after the prompt
  // deletes it). This session's autosave of the work just replaced goes: a crash before
  // the next autosave then brings back the draft at the next start, not that work.
  if (!app.draft_offer.in_recovery_file) app.delete_own_recovery_file();
  app.set_status(tr(app, "Recovered unsaved draft", "已恢复上次未保存草稿"));
}

void request_restore_draft(EditorApp& app) {
  if (!app.recovery_available) return;
  if (app.dirty) app.pending_action = PendingAction::restore_draft();
  else restore_recovery_draft(app);
}

void request_new_project(EditorApp& app) {
  if (app.dirty) app.pending_action = PendingAction::new_project();
  else new_project(app);
}

void request_open_path(EditorApp& app, const std::filesystem::path& path) {
  if (app.dirty) app.pending_action = PendingAction::open_path(path);
  else open_project_path(app, path);
}

void run_pending_action(EditorApp& app, const PendingAction& action) {
  app.pending_action.reset();
  switch (action.kind) {
    case PendingAction::Kind::Close:
      app.close_confirmed = true;
      app.delete_recovery_file();
      app.close_window = true;
      break;
    case PendingAction::Kind::NewProject: new_project(app); break;
    case PendingAction::Kind::OpenDialog: show_open_dialog(app); break;
    case PendingAction::Kind::OpenPath: open_project_path(app, action.path); break;
    case PendingAction::Kind::RestoreDraft: restore_recovery_draft(app); break;
  }
}

void answer_unsaved_prompt(EditorApp& app, const PendingAction& action, PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::SaveAndContinue:
      // Saving before a restore keeps the draft on offer: it is what the user asked for.
      if (save_current_project(app, false, action.kind != PendingAction::Kind::RestoreDraft))
        run_pending_action(app, action);
      break;
    case PromptAnswer::DontSave: run_pending_action(app, action); break;
    case PromptAnswer::Cancel: app.pending_action.reset(); break;
  }
}

}  // namespace vantrel
