// Start-up of the application object, the status line, the recovery draft and
// the preferences it saves.
#include "app/state/editor_app.h"

#include <chrono>
#include <system_error>

#include "app/canvas/canvas_textures.h"

namespace vantrel {

namespace {
constexpr std::uint8_t kTourSecondTemplate = 41;
}

EditorApp EditorApp::create(AppServices& services, std::optional<std::filesystem::path> tour_dir,
                            std::optional<std::filesystem::path> start_path,
                            std::optional<StartFileOpening> opening) {
  using Clock = std::chrono::steady_clock;
  auto ms_since = [](Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); };
  const Clock::time_point started = Clock::now();
  EditorApp app(services);
  app.settings_dir = services.settings_dir();
  app.smoke_dir = std::move(tour_dir);
  const bool tour = app.smoke_dir.has_value();

  // A tour never depends on the user's settings, and never writes them.
  app.prefs = tour ? AppPrefs::make_default() : AppPrefs::load(app.settings_dir);
  app.set_theme(equals_ignore_ascii_case(app.prefs.theme, "dark"));
  app.chinese = equals_ignore_ascii_case(app.prefs.lang, "zh");
  app.show_guides = app.prefs.show_guides;
  app.show_grid = app.prefs.show_grid;
  app.show_shelf = app.prefs.show_shelf;

  app.project = bridge::sample_project();
  bool first_page_photos_made = false;  // the start file's thread made them beside the window
  if (start_path && !tour) {
    start_path = opening ? opening->path() : full_start_path(*start_path);
    Result<OpenedProject> opened = opening ? opening->take() : bridge::open_project_file(*start_path);
    if (opened.ok()) {
      app.saved_archives->remember(opened.value().archive);
      app.project = std::move(opened.value().project);
      first_page_photos_made = opening.has_value();
      // Only a project archive becomes the save target; anything else saves as a new file.
      if (opened.value().is_save_target) app.project_path = *start_path;
      app.prefs.add_recent(*start_path);
      app.save_prefs();
      app.set_status("Opened project");
    } else {
      app.set_status("Open failed: " + opened.error());
    }
  }

  if (tour) {
    app.recovery_available = false;
    app.project.pages.push_back(bridge::template_page(kTourSecondTemplate, 2));
    std::error_code ec;
    std::filesystem::create_directories(*app.smoke_dir, ec);
  } else if (std::optional<DraftOffer> offer = set_aside_found_draft(app.settings_dir)) {
    // Also with a start file: the draft is moved out of the autosave's way and
    // stays on offer until the user decides.
    app.offer_draft(std::move(*offer));
  }

  // The canvas shows the first page at once: its photos decode side by side now.
  if (const ComicPage* page = app.current_page_ptr(); page && !first_page_photos_made)
    bridge::decode_page_photos(*page, kPhotoDecodeTarget);
  app.startup_project_ms = ms_since(started);

  const Clock::time_point fonts_started = Clock::now();
  app.fonts = bridge::load_fonts();
  app.startup_fonts_ms = ms_since(fonts_started);
  app.script_text = sample_script(app.chinese);
  app.last_autosave = services.now();
  return app;
}

void EditorApp::set_status(std::string text) { status = std::make_pair(std::move(text), services_->now()); }

void EditorApp::delete_own_recovery_file() {
  ++recovery_generation;  // an autosave still running deletes its file again when it reports
  delete_recovery_file_in(settings_dir);
  autosave_record.file_deleted();
}

void EditorApp::delete_recovery_file() {
  // A draft on offer survives every command but the ones that end the offer.
  if (!(recovery_available && draft_offer.in_recovery_file)) delete_own_recovery_file();
  if (!recovery_available) delete_set_aside_draft_in(settings_dir);
}

void EditorApp::offer_draft(DraftOffer offer) {
  draft_offer = std::move(offer);
  recovery_available = true;
}

void EditorApp::end_draft_offer() { recovery_available = false; }

void EditorApp::discard_recovery_draft() {
  if (!recovery_available) return;
  end_draft_offer();
  if (draft_offer.in_recovery_file) {
    delete_own_recovery_file();  // the draft could not be moved: it is the recovery file itself
    return;
  }
  std::error_code ec;
  std::filesystem::remove(draft_offer.file, ec);
}

void EditorApp::save_prefs() const {
  if (smoke_dir) return;  // the tour leaves the user's settings untouched
  prefs.save(settings_dir);
}

void EditorApp::set_theme(bool dark) {
  palette = ThemePalette::for_theme(dark);
  visuals_dirty = true;
}

std::string sample_script(bool chinese) {
  static constexpr const char* kEnglish[] = {
      "Title: ROOFTOP EXPRESS",
      "Panel 1: Hero leaps across sunset rooftops",
      "Caption: ONE LAST DELIVERY.",
      "Pip: MOVE, PIP!",
      "SFX: WHOOSH!",
      "Panel 2: Pip glows on the rooftop edge",
      "Thought: Across the market and we're home free...",
      "Panel 3: Pedaling fast through the night bazaar",
      "Hero: THE CITY WON'T WAIT!!",
      "SFX: VROOM!",
      "Panel 4: Safe arrival at home",
      "Hero: WELCOME HOME.",
  };
  static constexpr const char* kChinese[] = {
      "Title: 屋顶快递员",
      "Panel 1: 主角背着小机器人飞跃夕阳屋顶",
      "Caption: 最后一单派送！",
      "Pip: 快跑，来不及了！",
      "SFX: 嗖——！",
      "Panel 2: 机器人在屋顶亮起蓝光",
      "Thought: 只要穿过前面的集市就能准时到达。",
      "Panel 3: 骑车穿过热闹集市被无人机追赶",
      "Hero: 城市不会等我们！",
      "SFX: 轰隆！",
      "Panel 4: 平安把包裹送到家人手里",
      "Hero: 欢迎回家！",
  };
  std::string out;
  for (const char* line : chinese ? kChinese : kEnglish) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace vantrel
