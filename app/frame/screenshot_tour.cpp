/*
 * Plays the tour as a small state machine kept in EditorApp: smoke_delay counts frames down,
 * smoke_requested marks a picture asked for but not yet received, and smoke_shot counts the
 * pictures received. A picture arrives in the input of a later frame, is written to smoke_dir, and
 * only then is the next scene staged. The caller must make sure that smoke_dir is set.
 */
#include "app/frame/screenshot_tour.h"

#include <array>

namespace vantrel {

std::string_view tour_shot_name(std::size_t index) {
  static constexpr std::array<std::string_view, 5> kNames{
      "01_windows_studio_editor.png", "02_windows_template_chooser.png", "03_windows_asset_library.png",
      "04_windows_dark_zh_balloon_edit.png", "05_windows_export_modal.png"};
  // The sixth picture, index 5, lies past the table and gets the fallback name.
  return index < kNames.size() ? kNames[index] : "extra.png";
}

namespace {

void select_first_balloon(EditorApp& app) {
  std::optional<ElementId> balloon;
  if (!app.project.pages.empty()) {
    for (const auto& e : app.project.pages.front().elements) {
      if (e.kind == ElementKind::Balloon) {
        balloon = e.id;
        break;
      }
    }
  }
  // Without a page or a balloon the optional is still empty, which clears the selection.
  app.select_element(balloon);
}

void stage_next_scene(EditorApp& app, std::size_t written, WindowCommands& out) {
  switch (written) {
    case 0:
      app.templates_open = true;
      app.assets_open = false;
      break;
    case 1:
      app.templates_open = false;
      app.assets_open = true;
      break;
    case 2:
      app.assets_open = false;
      app.chinese = true;
      app.set_theme(true);
      select_first_balloon(app);
      break;
    case 3: {
      app.chinese = false;
      app.set_theme(false);
      app.select_element(std::nullopt);
      app.export_open = true;
      ExportSettings settings{*app.smoke_dir / kTourExportName, kTourExportDpi, ExportFormat::Png};
      (void)bridge::export_with_fonts(app.project.clone(), settings);  // the tour ignores the result
      break;
    }
    case 4: app.export_open = false; break;
    default:
      // Both are set before the close is asked for, since guard_close would cancel it for a dirty,
      // unconfirmed project.
      app.dirty = false;
      app.close_confirmed = true;
      out.close = true;
      break;
  }
}

}  // namespace

void run_tour_step(EditorApp& app, FrameInput& input, WindowCommands& out) {
  // The countdown and the wait for the picture advance once per frame, so frames must keep coming
  // without input.
  out.repaint_now = true;
  if (!input.screenshot) {
    // A scene is shot once the interface atlas has every character it shows.
    if (input.interface_atlas_on_the_way) return;
    // A delay of 4 is counted down over four frames, and the fifth asks for the picture.
    if (app.smoke_delay > 0) {
      --app.smoke_delay;
    } else if (!app.smoke_requested) {
      app.smoke_requested = true;
      out.take_screenshot = true;
    }
    return;
  }
  const Screenshot& shot = *input.screenshot;
  // A buffer shorter than four bytes per pixel isn't written, but the tour still moves on to the
  // next scene.
  if (shot.rgba.size() >= static_cast<std::size_t>(shot.width) * shot.height * 4) {
    (void)bridge::write_rgba_png(*app.smoke_dir / tour_shot_name(app.smoke_shot), shot.width, shot.height, shot.rgba);
  }
  std::size_t written = app.smoke_shot;
  app.smoke_shot += 1;
  app.smoke_delay = kTourDelayFrames;
  app.smoke_requested = false;
  stage_next_scene(app, written, out);
}

}  // namespace vantrel
