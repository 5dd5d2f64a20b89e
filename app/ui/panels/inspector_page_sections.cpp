// The page inspector's section bodies: PAGE & PAPER SIZE, BACKGROUND &
// TEXTURE and LIBRARIES & GESTURES.
#include <string>

#include <imgui.h>

#include "app/inspector/page_sections.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/inspector_kit.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/panels/inspector_sections.h"
#include "app/ui/visuals.h"
#include "model/color.h"

namespace vantrel::ui {

namespace {

// Draws the page inspector's three cards from the current page. Paper, background and margin edits
// write to the page and go through the session, while choosing a theme or opening the template
// chooser or asset library is left as a request for after the pass. Within a card, widgets run
// from top to bottom and later rows reread the page where they must follow an earlier click.
constexpr float kWeakPoints = 11.5f;
constexpr float kThemeSwatchHeight = 22.0f, kThemeSwatchRounding = 6.0f, kThemeSwatchStroke = 1.2f;
constexpr float kSmallGap = 2.0f;

// Alpha is set to 255 whatever the text holds. GetColorU32 then applies the current style alpha,
// so these hand-drawn colours fade together with ordinary widgets.
ImU32 opaque(std::string_view hex) {
  Rgba8 c = parse_hex_color(hex);
  return ImGui::GetColorU32(IM_COL32(c.r, c.g, c.b, 255));
}

// One theme swatch: "Aa" in the caption fill colour on the paper colour.
bool theme_swatch(std::size_t index, bool zh, float width) {
  const float s = kit_scale();
  const PageTheme& theme = kPageThemes[index];
  // All swatches use the same "##theme" label, so the pushed index is what keeps their ids apart.
  ImGui::PushID(static_cast<int>(index));
  // The invisible button supplies the layout space, click and hover; everything visible is painted
  // over its rectangle through the draw list.
  bool clicked = ImGui::InvisibleButton("##theme", ImVec2(width, kThemeSwatchHeight * s));
  if (e2e_probe_enabled()) e2e_probe("inspector_theme_" + std::to_string(index));
  // Must be read before another widget is submitted, since ImGui reports the rectangle of the last
  // item.
  ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  ImU32 ink = opaque(theme.caption_fill_hex);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(lo, hi, opaque(theme.paper_hex), kThemeSwatchRounding * s);
  dl->AddRect(lo, hi, ink, kThemeSwatchRounding * s, 0, kThemeSwatchStroke * s);
  // Pushed before measuring because CalcTextSize uses the current font; measuring earlier would
  // put the sample off centre.
  ImGui::PushFont(kit_font(10.5f, true));
  ImVec2 text = ImGui::CalcTextSize("Aa");
  // Centres the text: with edges at 100 and 160 and a text width of 16, x is (260 - 16) / 2 = 122,
  // leaving 22 on both sides.
  dl->AddText(ImVec2((lo.x + hi.x - text.x) * 0.5f, (lo.y + hi.y - text.y) * 0.5f), ink, "Aa");
  focus_ring();
  ImGui::PopFont();
  // The tooltip text goes through "%s", so a percent sign in it is not read as a format.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", theme_tooltip(index, zh));
  ImGui::PopID();
  return clicked;
}

void page_size_section(PageSectionContext& ctx) {
  ComicPage& page = ctx.page;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  labeled_row(p, page_name_label(zh), page_name_field_width());
  page_name_field(page, ctx.session);

  // Three rows of two chips, then the last preset on a line of its own.
  for (std::size_t start = 0; start < kPaperPresets.size(); start += 2) {
    // An odd last preset gets a full-width row: with seven presets, start 6 finds no eighth and
    // gives one column. This also keeps the inner loop within the table.
    const int columns = start + 1 < kPaperPresets.size() ? 2 : 1;
    ColumnRow row(columns);
    for (int c = 0; c < columns; ++c) {
      const PaperPreset& preset = kPaperPresets[start + static_cast<std::size_t>(c)];
      float w = row.column(c);
      // The preset's index is the id scope, so chips stay distinct even if two labels were equal.
      ImGui::PushID(static_cast<int>(start) + c);
      if (show_chip_button(p, paper_chip_selected(page, preset), preset.label, ImVec2(w, 0)))
        choose_paper_preset(page, preset, ctx.session, ctx.fit_requested);
      if (e2e_probe_enabled()) e2e_probe("inspector_paper_" + std::to_string(start + static_cast<std::size_t>(c)));
      ImGui::PopID();
    }
  }

  // Read after the chips, so the W and H fields start from the size that a preset click has just
  // set.
  PageSizeView size = page_size_view(page);
  ColumnRow row(2);
  float w = row.column(0);
  double width = size.width.value;
  if (field_card(p, "page_w", "W", width, size.width.range, kPageSizeSpeed, "pt", w))
    set_page_size_field(page, PageSizeField::W, width, ctx.session);
  w = row.column(1);
  double height = size.height.value;
  if (field_card(p, "page_h", "H", height, size.height.range, kPageSizeSpeed, "pt", w))
    set_page_size_field(page, PageSizeField::H, height, ctx.session);

  if (plain_button(p, (std::string(change_layout_text(zh)) + "###change_layout").c_str()))
    ctx.requests().open_template_chooser = true;
}

void background_texture_section(PageSectionContext& ctx) {
  ComicPage& page = ctx.page;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  weak_label(p, zh ? "整页一键配色主题" : "Color Palettes", kWeakPoints);
  constexpr std::size_t kPerRow = 4;
  for (std::size_t start = 0; start < kPageThemes.size(); start += kPerRow) {
    ColumnRow row(static_cast<int>(kPerRow));
    // Full rows of four are assumed: the number of themes must be a multiple of four, or the last
    // row would index past the table.
    for (std::size_t i = start; i < start + kPerRow; ++i) {
      float w = row.column(static_cast<int>(i - start));
      // Only the index is noted here, so the colour rows below still show the page's old colours
      // in this frame.
      if (theme_swatch(i, zh, w)) ctx.requests().page_theme = static_cast<std::uint32_t>(i);
    }
  }
  ImGui::Dummy(ImVec2(0, kSmallGap * kit_scale()));

  labeled_row(p, zh ? "底色" : "Paper", colour_row_width());
  // The row edits the page's hex string in place, so the session has to be told by hand that
  // something changed.
  if (colour_row("paper", kPaperSwatches, p, page.backgroundHex)) ctx.session.commit();

  labeled_row(p, zh ? "渐变背景" : "Page Gradient", toggle_width());
  page_gradient_toggle(page, ctx.session);
  // Follows the toggle of this very frame.
  if (page.backgroundGradientEndHex) {
    labeled_row(p, zh ? "渐变尾色" : "End Color", colour_row_width());
    // The end colour is optional and its presence is what turns the gradient row on; the
    // dereference is valid only inside this check.
    if (colour_row("page_gradient_end", kPageGradientEndSwatches, p, *page.backgroundGradientEndHex))
      ctx.session.commit();
  }

  labeled_row(p, zh ? "质感" : "Texture", combo_width());
  page_texture_combo(page, ctx.session);

  slider_line(p, zh ? "安全边距" : "Safe Margin", "safe_margin", safe_margin_view(page),
              [&](double v) { set_safe_margin(page, v, ctx.session); });
}

void libraries_gestures_section(PageSectionContext& ctx) {
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  if (plain_button(p, (std::string(asset_library_text(zh)) + "###asset_library").c_str()))
    ctx.requests().open_asset_library = true;
  ImGui::Dummy(ImVec2(0, kSmallGap * kit_scale()));
  for (const char* hint : gesture_hints(zh)) weak_label(p, hint, kWeakPoints);
}

}  // namespace

// The context is captured by reference in the card bodies, so all three cards work on one page and
// one session, and requests from different cards end up in the same object.
void page_inspector(PageSectionContext& ctx) {
  const bool zh = ctx.chinese;
  ImGui::Dummy(ImVec2(0, 4.0f * kit_scale()));
  section_card(ctx.palette, card_title(InspectorCard::PageSize, zh), [&] { page_size_section(ctx); });
  section_card(ctx.palette, card_title(InspectorCard::Background, zh), [&] { background_texture_section(ctx); });
  section_card(ctx.palette, card_title(InspectorCard::Libraries, zh), [&] { libraries_gestures_section(ctx); });
}

}  // namespace vantrel::ui
