// EditorApp: the one application object. It owns the document, the undo
// history, the selection, the caches, the window flags, the status line, the
// receivers of background jobs and the screenshot tour's state. It holds no
// toolkit types: the drawing layer reads and changes it in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/bridge/core_bridge.h"
#include "app/jobs/autosave_decision.h"
#include "app/jobs/job_channel.h"
#include "app/library/template_miniatures.h"
#include "app/prefs/app_prefs.h"
#include "app/prefs/recovery_draft.h"
#include "app/services/app_services.h"
#include "app/state/canvas_drag.h"
#include "app/state/copied_style.h"
#include "app/state/pending_action.h"
#include "app/state/start_file.h"
#include "app/state/texture.h"
#include "app/state/theme_palette.h"
#include "app/state/vec2f.h"
#include "model/records.h"

namespace vantrel {

// A failed export: the core's own error text and, when a numbered-page PNG or JPEG export
// stopped on a page, which page and the files kept before it.
struct ExportError {
  std::string message;
  std::optional<ExportPageFailure> page_failure;
  ExportError(std::string text = {}, std::optional<ExportPageFailure> failure = std::nullopt)  // NOLINT: implicit
      : message(std::move(text)), page_failure(std::move(failure)) {}
};

using ExportResult = std::variant<ExportOutcome, ExportError>;

// What the autosave job reports: the recovery generation it was started under,
// and whether it wrote its draft.
struct AutosaveDone {
  std::uint64_t generation = 0;
  bool saved = false;
};

// What one undo push let go and the state it found, kept while its command runs, so that a
// command that runs out of memory half-way can be taken back whole.
struct CommandRollback {
  bool dirty = false;
  std::size_t current_page = 0;
  std::optional<ElementId> selected;
  bool gesture_undo_pushed = false;
  std::optional<ComicProject> dropped_oldest;  // the oldest undo entry, past the limit
  std::vector<ComicProject> cleared_redo;      // the redo list the push emptied
};

// At most this many undo entries are kept.
inline constexpr std::size_t kUndoLimit = 50;

class EditorApp {
 public:
  // Start-up: preferences (defaults under the tour), theme, language, view
  // switches, the sample project or the start file, the recovery check or the
  // tour's second page, the render fonts and the sample script. Never fails;
  // problems end up in the status line. The interface fonts and the look are
  // installed by the drawing layer.
  // `opening`, when given, is the start path's open begun earlier (see StartFileOpening).
  static EditorApp create(AppServices& services, std::optional<std::filesystem::path> tour_dir,
                          std::optional<std::filesystem::path> start_path,
                          std::optional<StartFileOpening> opening = std::nullopt);

  explicit EditorApp(AppServices& services) : services_(&services) {}

  // ---- Document and file
  ComicProject project;
  std::optional<std::filesystem::path> project_path;
  bool dirty = false;
  std::size_t current_page = 0;
  std::uint64_t revision = 1;
  // Bumped by every change to the document (the edit protocol, undo and redo, the
  // title, a project put in its place), so the autosave can tell there is nothing new.
  std::uint64_t edit_generation = 0;
  std::map<PageId, std::uint64_t> page_revisions;
  std::vector<ComicProject> undo_stack;  // oldest first
  std::vector<ComicProject> redo_stack;  // newest last
  bool gesture_undo_pushed = false;
  std::optional<PendingAction> pending_action;
  bool close_confirmed = false;
  bool close_window = false;  // a command asks the window to close; the shell does it after the frame
  bool recovery_available = false;  // the banner offers `draft_offer`
  DraftOffer draft_offer;           // the previous session's draft, while offered
  // The archives last opened or written, which saves and autosaves copy unchanged photos from.
  std::shared_ptr<SavedArchives> saved_archives = std::make_shared<SavedArchives>();

  // ---- Selection and editing
  std::optional<ElementId> selected;
  std::set<ElementId> selected_ids;  // ordered, so "the first member" is deterministic
  std::optional<ElementId> inline_edit;
  bool inline_focus = false;  // the in-place editor takes keyboard focus once
  bool edit_corners = false;
  std::optional<ComicElement> element_clipboard;
  std::optional<CopiedStyle> style_clipboard;
  CanvasDrag drag;
  std::vector<double> guide_xs, guide_ys;

  // ---- View
  float zoom = 0.85f;
  Vec2f pan;
  bool fit_requested = true;
  bool show_guides = true, show_grid = false, show_shelf = true;
  bool chinese = false;
  ThemePalette palette = ThemePalette::for_theme(false);
  bool visuals_dirty = true;  // the drawing layer re-installs the look when set
  std::string window_title;
  std::optional<std::pair<std::string, Instant>> status;
  // Files dropped on the window this frame, in their order (the canvas takes them).
  std::vector<std::filesystem::path> dropped_files;
  std::optional<Vec2f> drop_pointer;  // where they were dropped (window points), when known
  // Something is being dragged over the window this frame, not yet dropped (the
  // platform tells, whatever it carries): the canvas shows its drop overlay.
  bool files_dragged_over = false;
  std::uint8_t inspector_tab = 0;

  // ---- Dialog windows
  bool templates_open = false, assets_open = false, export_open = false, whats_new_open = false,
       script_open = false;
  std::uint8_t template_category = 0xFF;
  std::string template_search;
  std::uint8_t asset_category = 0xFF;
  std::string script_text;

  // ---- Export and autosave
  ExportFormat export_format = ExportFormat::Pdf;
  std::uint32_t export_dpi = 300;
  bool export_current_page_only = false;
  bool export_transparent = false;
  bool exporting = false;
  std::optional<JobChannel<ExportResult>::Receiver> export_rx;
  std::optional<ExportResult> last_export;
  bool autosaving = false;
  std::optional<JobChannel<AutosaveDone>::Receiver> autosave_rx;
  Instant last_autosave{};
  // Bumped whenever the recovery file is deleted, so an autosave started
  // before the deletion knows its file is stale.
  std::uint64_t recovery_generation = 0;
  AutosaveRecord autosave_record;  // which edit the draft on disk holds, and whether the last try failed

  // ---- Resources, caches and preferences
  bridge::Fonts fonts;
  AppPrefs prefs;
  std::filesystem::path settings_dir;
  std::map<ElementId, PhotoTexture> photo_textures;
  std::map<ElementId, FingerprintedTexture> vector_textures;
  std::map<PageId, FingerprintedTexture> background_textures;
  std::map<std::string, TextureHandle> asset_textures;
  TemplateMiniatureCache template_textures;  // the chooser's page miniatures, kept for the run
  std::map<PageId, ThumbnailTexture> thumbnail_textures;
  bool repaint_requested = false;  // the drawing has more to show: another frame at once (the shell clears it)

  // ---- Start-up timing (milliseconds of EditorApp::create, for the start-up print)
  double startup_project_ms = 0;  // preferences, the start file or the sample, its first page's photos
  double startup_fonts_ms = 0;    // the render fonts

  // ---- Screenshot tour
  std::optional<std::filesystem::path> smoke_dir;
  std::size_t smoke_shot = 0;
  int smoke_delay = 4;
  bool smoke_requested = false;

  // ---- Status line
  void set_status(std::string text);

  // ---- Edit protocol (every surface changes the document through these)
  void push_undo(ComicProject snapshot);
  void push_undo_once(ComicProject snapshot);
  void checkpoint();
  void mark_changed();
  // The command under way: from its undo push until its mark_changed (or the end of the frame's
  // part it ran in). Running out of memory within it takes it back: roll_back_command restores
  // the project it found, the unsaved mark, the page, the undo and redo lists; false when no
  // command was under way (nothing of the document had changed).
  std::optional<CommandRollback> open_command;
  bool roll_back_command();
  void undo();
  void redo();
  void prune_texture_caches();
  // Stamps every page with one new revision (undo, redo, page batches).
  void stamp_all_pages();

  // ---- Selection
  void select_element(std::optional<ElementId> id);
  void toggle_multi_select(ElementId id);

  // ---- Recovery draft
  // Deletes this session's recovery file on behalf of a command (save, open, new
  // project, close after the prompt), and a restored draft's set-aside file. A
  // draft still on offer is left alone.
  void delete_recovery_file();
  // Deletes this session's recovery file only (whatever is on offer).
  void delete_own_recovery_file();
  // The banner offers `offer` / no longer offers anything (its file stays).
  void offer_draft(DraftOffer offer);
  void end_draft_offer();
  // The banner's "Discard": the offered draft is deleted; this session's own
  // autosave stays.
  void discard_recovery_draft();
  std::filesystem::path recovery_path() const { return recovery_file_path(settings_dir); }

  // ---- Preferences
  void save_prefs() const;
  // Sets the dark flag, refills the palette and asks for the look to be re-installed.
  void set_theme(bool dark);

  ComicPage* current_page_ptr();
  const ComicPage* current_page_ptr() const;

  AppServices& services() const { return *services_; }

 private:
  // Drops selected ids that are not on the current page, and a primary selection outside them.
  void keep_selection_on_current_page();
  void swap_history(std::vector<ComicProject>& from, std::vector<ComicProject>& to, const char* en,
                    const char* zh);
  AppServices* services_;
};

// Copies of the elements whose id is in `ids`, in the list's (stacking) order.
std::vector<ComicElement> collect_selected_elements(const std::vector<ComicElement>& elements,
                                                    const std::set<ElementId>& ids);

// The sample comic script of the Script to Comic window, in the given language.
std::string sample_script(bool chinese);

}  // namespace vantrel
