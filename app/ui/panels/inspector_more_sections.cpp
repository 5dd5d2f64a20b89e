// The third tab's section bodies (BALLOON TAILS, CONNECT BALLOON, 3D WARP &
// EXTRUSION, PANEL SHAPE, PHOTO FRAMING, COLOR & FILTERS) and the
// multi-selection inspector (ALIGN SELECTION, BATCH ACTIONS).
#include <string>

#include <imgui.h>

#include "app/commands/element_commands.h"
#include "app/inspector/multi_sections.h"
#include "app/inspector/third_tab_sections.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/inspector_kit.h"
#include "app/ui/panels/inspector_sections.h"
#include "app/ui/visuals.h"
#include "model/document_ops.h"

namespace vantrel::ui {

namespace {

// Draws the third tab's cards for one element, and the align and batch cards for a multiple
// selection. The element sections build view data, show widgets from it and pass edits to helpers
// with the session; where a later widget depends on an earlier click, the data is read again in
// between. The multi-selection buttons have no session and run their commands on the app at once.
constexpr float kHintPoints = 11.0f, kCountPoints = 11.5f, kDeleteAllHeight = 28.0f;

// A button's label with a stable id, so a language switch keeps the widget.
std::string with_id(const char* text, const char* id) { return std::string(text) + "###" + id; }

// Calls stand right after the widget they name, so keep the two together when moving a widget.
void probe(const std::string& name) {
  if (e2e_probe_enabled()) e2e_probe(name);
}

}  // namespace

void balloon_tails_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  // This is a separate vector from the element's own data, so it goes stale as soon as a widget
  // below edits the element; hence the repeated resolving.
  std::vector<ComicBalloonTail> tails = resolve_balloon_tails(el);
  BalloonTailsView view = balloon_tails_view(tails, zh);
  labeled_row(p, view.count_label.c_str(), balloon_tails_list_width(zh, view.remove_shown));
  balloon_tails_list(p, zh, el, tails, ctx.session);

  // The list as it stands after a click of this frame.
  tails = resolve_balloon_tails(el);
  // Without tails there is no first tail to style or bend, so just the list and the hint are
  // shown.
  if (!tails.empty()) {
    // Chips go two to a row, and the inner loop reads start + 1 without a bounds check, so the
    // view must supply an even number. Four chips give rows starting at 0 and 2.
    for (std::size_t start = 0; start < view.chips.size(); start += 2) {
      ColumnRow row(2);
      for (std::size_t i = start; i < start + 2; ++i) {
        float w = row.column(static_cast<int>(i - start));
        const TailStyleChip& chip = view.chips[i];
        if (show_chip_button(p, chip.selected, chip.text, ImVec2(w, 0)))
          set_first_tail_style(el, tails, chip.style, ctx.session);
      }
    }
    // A style click above may have changed the first tail. Both the tails and the view are rebuilt
    // so the sliders show, and write back, the current values.
    tails = resolve_balloon_tails(el);
    BalloonTailsView now = balloon_tails_view(tails, zh);
    slider_line(p, zh ? "弯度" : "Bend", "tail_bend", now.bend,
                [&](double v) { set_first_tail_bend(el, tails, v, ctx.session); });
    // The width edit resolves the tails once more instead of using the local vector, because the
    // bend slider just above may have changed the element after that vector was filled.
    slider_line(p, zh ? "宽度" : "Width", "tail_width", now.width,
                [&](double v) { set_first_tail_width(el, resolve_balloon_tails(el), v, ctx.session); });
  }
  weak_label(p, tail_tip_text(zh), kHintPoints);
}

void connect_balloon_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  // The combo's closed text is worked out before the combo runs, so a link chosen in this frame is
  // shown from the next one.
  std::string shown = bridge_shown_text(el, ctx.bridge_targets, zh);
  labeled_row(ctx.palette, zh ? "连至下一个" : "Link Next", combo_width());
  bridge_combo(shown, zh, el, ctx.bridge_targets, ctx.session);
  probe("inspector_bridge");
}

void warp_3d_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  // The sliders of this frame show the values as they were before a preset click.
  auto sliders = lettering_depth_view(el, zh);
  {
    ColumnRow row(static_cast<int>(kLetteringPresets.size()));
    for (std::size_t i = 0; i < kLetteringPresets.size(); ++i) {
      float w = row.column(static_cast<int>(i));
      const LetteringPreset& preset = kLetteringPresets[i];
      // The id comes from the table index, for example "preset2" for the third entry, so renaming
      // a preset does not change its widget id.
      std::string id = with_id(zh ? preset.zh : preset.en, ("preset" + std::to_string(i)).c_str());
      if (plain_button(p, id.c_str(), ImVec2(w, 0))) apply_lettering_preset(el, i, ctx.session);
    }
  }
  for (const LetteringSlider& s : sliders)
    slider_line(p, s.label, s.id, s.value, [&](double v) { set_lettering_value(el, s.key, v, ctx.session); });
}

void panel_shape_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  // The highlights are fixed before the buttons run: a click changes the element now and the
  // selected chip in the next frame.
  auto buttons = panel_shape_view(el, zh);
  for (std::size_t start = 0; start < buttons.size(); start += 2) {
    ColumnRow row(2);
    // Reads two buttons per row with no bounds check, so the view's button count must stay even.
    for (std::size_t i = start; i < start + 2; ++i) {
      float w = row.column(static_cast<int>(i - start));
      const PanelShapeButton& b = buttons[i];
      std::string id = with_id(b.text, ("shape" + std::to_string(i)).c_str());
      if (show_chip_button(p, b.selected, id.c_str(), ImVec2(w, 0))) set_panel_shape(el, b.shape, ctx.session);
      probe("inspector_shape_" + std::to_string(i));
    }
  }
  labeled_row(p, edit_corners_label(zh), toggle_width());
  // This switch flips a flag of the app that the context holds by reference. It is not part of the
  // element, so no session is passed.
  edit_corners_toggle(ctx.edit_corners);
}

void photo_framing_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  // Chips and the zoom slider share this one reading, so a click on Fill or Fit does not alter the
  // zoom shown until the next frame.
  PhotoFramingView view = photo_framing_view(el);
  {
    // The braces end this row's lifetime before the full-width slider is laid out; the
    // three-column row after it needs no block because nothing follows it.
    ColumnRow row(2);
    float w = row.column(0);
    if (show_chip_button(p, view.fill_selected, with_id(zh ? "铺满" : "Fill", "fill").c_str(), ImVec2(w, 0)))
      set_content_mode(el, ImageContentMode::Fill, ctx.session);
    w = row.column(1);
    if (show_chip_button(p, view.fit_selected, with_id(zh ? "完整" : "Fit", "fit").c_str(), ImVec2(w, 0)))
      set_content_mode(el, ImageContentMode::Fit, ctx.session);
  }
  slider_line(p, zh ? "缩放" : "Zoom", "photo_zoom", view.zoom, [&](double v) { set_photo_zoom(el, v, ctx.session); });
  ColumnRow row(3);
  float w = row.column(0);
  if (plain_button(p, with_id(zh ? "旋转90°" : "Rot 90°", "rot90").c_str(), ImVec2(w, 0)))
    rotate_photo_quarter(el, ctx.session);
  probe("inspector_rot90");
  w = row.column(1);
  if (show_chip_button(p, view.flip_selected, with_id(zh ? "水平镜像" : "Flip H", "flip_h").c_str(), ImVec2(w, 0)))
    flip_photo_horizontal(el, ctx.session);
  w = row.column(2);
  // A request only: the shell's reset_photo_crop takes its own undo step after the pass.
  if (plain_button(p, with_id(zh ? "重置" : "Reset", "reset").c_str(), ImVec2(w, 0))) ctx.requests().reset_crop = el.id;
}

void color_filters_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  // Read once for the whole card. The parts that must react within the frame read the element
  // again, the others keep these values.
  ColorFiltersView view = color_filters_view(el, zh);
  for (const PhotoSlider& s : view.adjustments)
    slider_line(p, s.label, s.id, s.value, [&](double v) { set_photo_value(el, s.key, v, ctx.session); });
  labeled_row(p, instant_alpha_label(zh), toggle_width());
  flag_toggle("##instant_alpha", view.instant_alpha, el.instantAlphaEnabled, ctx.session);
  // Follows the switch of this very frame.
  if (el.instantAlphaEnabled.value_or(false)) {
    // Built anew because the view above predates the toggle; its tolerance row would describe the
    // element as it was before the switch.
    const PhotoSlider& t = color_filters_view(el, zh).tolerance;
    slider_line(p, t.label, t.id, t.value, [&](double v) { set_photo_value(el, t.key, v, ctx.session); });
  }
  labeled_row(p, filter_label(zh), combo_width());
  comic_filter_combo(el, ctx.session);
  probe("inspector_filter");
  // Follows the filter noted before the combo: a new choice shows from the next frame.
  if (view.strength_row)
    slider_line(p, view.strength.label, view.strength.id, view.strength.value,
                [&](double v) { set_photo_value(el, view.strength.key, v, ctx.session); });
}

// ---- Multi-selection

namespace {

void align_selection_section(const ThemePalette& p, bool zh, std::size_t count, EditorApp& app) {
  weak_label(p, selection_count_text(count, zh).c_str(), kCountPoints);
  // Rows of three, with i running to start + 2 unchecked, so the size of kAlignButtons must be a
  // multiple of three.
  for (std::size_t start = 0; start < kAlignButtons.size(); start += 3) {
    ColumnRow row(3);
    for (std::size_t i = start; i < start + 3; ++i) {
      float w = row.column(static_cast<int>(i - start));
      const AlignButton& b = kAlignButtons[i];
      // The id and the probe name use the button's mode, not its position, so reordering the table
      // leaves both unchanged.
      std::string id = with_id(zh ? b.zh : b.en, ("align" + std::to_string(b.mode)).c_str());
      // Acts at once on the app's selection. This inspector has no after-pass to carry out a
      // request, so the command cannot be put off as in the element sections.
      if (plain_button(p, id.c_str(), ImVec2(w, 0))) align_selected(app, b.mode);
      probe("inspector_align_" + std::to_string(b.mode));
    }
  }
}

void batch_actions_section(const ThemePalette& p, bool zh, EditorApp& app) {
  // Laid out as drawn: duplicate and deselect on top, lock and unlock below. Ids and probe names
  // contain the enum's numeric value, so renumbering BatchAction changes them.
  constexpr BatchAction kRows[2][2] = {{BatchAction::DuplicateAll, BatchAction::Deselect},
                                       {BatchAction::LockAll, BatchAction::UnlockAll}};
  for (const auto& pair : kRows) {
    ColumnRow row(2);
    for (int c = 0; c < 2; ++c) {
      float w = row.column(c);
      BatchAction action = pair[c];
      std::string id = with_id(batch_action_text(action, zh), ("batch" + std::to_string(int(action))).c_str());
      if (plain_button(p, id.c_str(), ImVec2(w, 0))) run_batch_action(app, action);
      probe("inspector_batch_" + std::to_string(int(action)));
    }
  }
  std::string id = with_id(batch_action_text(BatchAction::DeleteSelected, zh), "delete_selected");
  // Stands outside the rows and takes the full available width, with a height scaled like the rest
  // of the kit.
  if (danger_button(p, id.c_str(), ImVec2(kit_avail_width(), kDeleteAllHeight * kit_scale()), kDefaultTextPoints))
    run_batch_action(app, BatchAction::DeleteSelected);
  probe("inspector_batch_delete");
}

}  // namespace

// The count serves only the label in the first card; the commands get the app and not the count,
// so a differing count would mislead the reader without changing what is aligned or deleted.
void multi_selection_inspector(const ThemePalette& palette, bool zh, std::size_t count, EditorApp& app) {
  ImGui::Dummy(ImVec2(0, 4.0f * kit_scale()));
  section_card(palette, card_title(InspectorCard::AlignSelection, zh),
               [&] { align_selection_section(palette, zh, count, app); });
  section_card(palette, card_title(InspectorCard::BatchActions, zh), [&] { batch_actions_section(palette, zh, app); });
}

}  // namespace vantrel::ui
