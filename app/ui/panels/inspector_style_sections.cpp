// The Style tab's section bodies: CONTENT & FONT, QUICK STYLES, SHAPE & COLORS, PANEL PHOTO.
#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/inspector/style_sections.h"
#include "app/ui/inspector_kit.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/panels/inspector_sections.h"
#include "app/ui/visuals.h"
#include "app/ui/widgets.h"
#include "model/color.h"

namespace vantrel::ui {

namespace {

// Height of the text box in lines of the current font; longer text scrolls inside it.
constexpr int kTextFieldLines = 3;
constexpr float kPresetHeight = 24.0f, kPresetRounding = 6.0f, kPresetStroke = 1.2f;
constexpr float kChipRowsGap = 2.0f;

// A row of a slider bound to a working value; `store` writes it on a change.

// One quick-style swatch: "Aa" in the stroke colour on the fill.
bool preset_swatch(const QuickStyle& style, float width) {
  // An invisible button supplies the click and hover, and the swatch is painted over its
  // rectangle. Its id is the same for every swatch, so the caller must push a distinct id around
  // each call.
  const float s = kit_scale();
  ImGui::PushFont(kit_font(11.5f, true));
  bool clicked = ImGui::InvisibleButton("##preset", ImVec2(width, kPresetHeight * s));
  ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  Rgba8 fill = parse_hex_color(style.fill_hex), stroke = parse_hex_color(style.stroke_hex);
  // GetColorU32 multiplies in the style's alpha, so the swatch fades with the widgets around it.
  // Alpha starts at 255, whatever the parsed colour holds.
  ImU32 fill_col = ImGui::GetColorU32(IM_COL32(fill.r, fill.g, fill.b, 255));
  ImU32 stroke_col = ImGui::GetColorU32(IM_COL32(stroke.r, stroke.g, stroke.b, 255));
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(lo, hi, fill_col, kPresetRounding * s);
  dl->AddRect(lo, hi, stroke_col, kPresetRounding * s, 0, kPresetStroke * s);
  // Measured with the font pushed above, the same one AddText uses, so the sample sits exactly in
  // the middle.
  ImVec2 text = ImGui::CalcTextSize("Aa");
  dl->AddText(ImVec2((lo.x + hi.x - text.x) * 0.5f, (lo.y + hi.y - text.y) * 0.5f), stroke_col, "Aa");
  focus_ring();
  ImGui::PopFont();
  // Draw-list calls add no item, so the hover test still refers to the button. The font is popped
  // first to give the tooltip the normal text size, and "%s" keeps a percent sign in a label from
  // being read as a format.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(style.label).c_str());
  return clicked;
}

}  // namespace

void content_font_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  // Taken once, before any control runs: the chips and sliders below show the values from before
  // this frame's edits.
  ContentFontView view = content_font_view(el, zh);

  // The field edits a copy; the element's text changes only through set_text, which also gets the
  // session.
  std::string text = el.text;
  // With a 16-pixel line and 3 pixels of padding this is 16 * 3 + 3 * 2 = 54 pixels.
  float height = ImGui::GetTextLineHeight() * kTextFieldLines + ImGui::GetStyle().FramePadding.y * 2.0f;
  // Escape leaves the field with the text typed so far, as every keystroke already stored it.
  if (ImGui::InputTextMultiline("##text", &text, ImVec2(kit_avail_width(), height)) && !left_by_escape())
    set_text(el, std::move(text), ctx.session);

  ColumnRow row(static_cast<int>(view.fonts.size()));
  for (std::size_t i = 0; i < view.fonts.size(); ++i) {
    const FontChip& chip = view.fonts[i];
    float w = row.column(static_cast<int>(i));
    // The index keeps the ids apart even if two fonts show the same chip text.
    ImGui::PushID(static_cast<int>(i));
    if (show_chip_button(ctx.palette, chip.selected, chip.text, ImVec2(w, 0))) set_font(el, chip.font_name, ctx.session);
    ImGui::PopID();
  }
  slider_line(ctx.palette, zh ? "字号" : "Size", "font_size", view.size,
              [&](double v) { set_font_size(el, v, ctx.session); });
  slider_line(ctx.palette, zh ? "行距" : "Leading", "leading", view.leading,
              [&](double v) { set_leading(el, v, ctx.session); });
}

// Copy and Paste only leave the element's id in the requests, while a preset swatch is applied to
// the element at once.
void quick_styles_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  {
    ColumnRow row(2);
    float w = row.column(0);
    // ImGui builds the id from the "###" part alone, so the button keeps its identity when the
    // language changes its visible text.
    if (plain_button(ctx.palette, zh ? "复制样式###copy_style" : "Copy Style###copy_style", ImVec2(w, 0)))
      ctx.requests().copy_style_request = el.id;
    w = row.column(1);
    if (show_chip_button(ctx.palette, ctx.style_clipboard_full, zh ? "应用样式###paste_style" : "Paste Style###paste_style",
                         ImVec2(w, 0)))
      ctx.requests().paste_style = el.id;
  }
  // Two rows of four read kQuickStyles at 0 to 7 with no bounds check, so the table needs at least
  // eight entries.
  constexpr int kPerRow = 4;
  for (int r = 0; r < 2; ++r) {
    ColumnRow row(kPerRow);
    for (int c = 0; c < kPerRow; ++c) {
      // Row 1, column 2 gives 1 * 4 + 2 = 6; the same index serves as ImGui id, table position and
      // preset number.
      std::size_t index = static_cast<std::size_t>(r * kPerRow + c);
      float w = row.column(c);
      ImGui::PushID(static_cast<int>(index));
      if (preset_swatch(kQuickStyles[index], w)) apply_quick_style_preset(el, index, ctx.session);
      ImGui::PopID();
    }
  }
}

void shape_colors_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  ShapeColorsView view = shape_colors_view(el);

  if (view.pattern_row) {
    labeled_row(p, zh ? "纹理" : "Pattern", combo_width());
    panel_pattern_combo(el, ctx.session);
  }
  // Zero columns means no chip grid. The test also protects the loop below, whose start would
  // never advance with a step of 0.
  if (view.chip_columns > 0) {
    const auto columns = static_cast<std::size_t>(view.chip_columns);
    for (std::size_t start = 0; start < view.chips.size(); start += columns) {
      ColumnRow row(view.chip_columns);
      // The last row may be short: five chips in three columns start rows at 0 and 3, and the
      // second row puts chips 3 and 4 in columns 0 and 1.
      for (std::size_t i = start; i < std::min(start + columns, view.chips.size()); ++i) {
        float w = row.column(static_cast<int>(i - start));
        const ShapeChip& chip = view.chips[i];
        // The id is the position in the whole list, not the column, so chips under each other stay
        // distinct.
        ImGui::PushID(static_cast<int>(i));
        if (show_chip_button(p, chip.selected, chip.text, ImVec2(w, 0))) click_shape_chip(el, chip.shape, ctx.session);
        ImGui::PopID();
      }
    }
    ImGui::Dummy(ImVec2(0, kChipRowsGap * kit_scale()));
  }

  labeled_row(p, zh ? "主色" : "Fill", colour_row_width());
  // The row works on the element's own string, so after a change only the commit is left to do.
  // The end colour and stroke follow the same pattern.
  if (colour_row("fill", kFillSwatches, p, el.fillHex)) ctx.session.commit();

  labeled_row(p, zh ? "双色渐变" : "Gradient", toggle_width());
  gradient_toggle(el, ctx.session);
  // Follows the toggle of this very frame.
  if (gradient_shown_on(el)) {
    labeled_row(p, zh ? "渐变尾色" : "End Color", colour_row_width());
    // Both dereferences rely on gradient_shown_on being true only when the artwork and its end
    // colour exist.
    if (colour_row("gradient_end", kGradientEndSwatches, p, *el.artwork->gradientEndHex)) ctx.session.commit();
  }

  labeled_row(p, zh ? "描边" : "Stroke", colour_row_width());
  if (colour_row("stroke", kStrokeSwatches, p, el.strokeHex)) ctx.session.commit();

  if (view.text_ink_row) {
    labeled_row(p, zh ? "文字色" : "Text Ink", colour_row_width());
    // The ink shown is a computed value, so it is edited as a local string and handed to
    // set_text_ink on a change.
    std::string ink = text_ink_shown(el);
    if (colour_row("text_ink", kTextInkSwatches, p, ink)) set_text_ink(el, std::move(ink), ctx.session);
  }
}

void panel_photo_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  PanelPhotoView view = panel_photo_view(el, zh);
  {
    ColumnRow row(2);
    float w = row.column(0);
    // The visible text comes from the view and can vary; the fixed "###" suffix keeps the button's
    // id steady.
    std::string import_id = std::string(view.import_text) + "###import_photo";
    if (show_chip_button(p, view.import_selected, import_id.c_str(), ImVec2(w, 0))) ctx.requests().import_photo = el.id;
    w = row.column(1);
    if (plain_button(p, zh ? "粘贴截图###paste_shot" : "Paste Shot###paste_shot", ImVec2(w, 0)))
      ctx.requests().paste_screenshot_request = true;
  }
  if (view.crop_row) {
    ColumnRow row(2);
    float w = row.column(0);
    if (plain_button(p, zh ? "重置裁切###reset_crop" : "Reset Crop###reset_crop", ImVec2(w, 0)))
      ctx.requests().reset_crop = el.id;
    w = row.column(1);
    // Changes the element directly, unlike the other three buttons, which only leave requests. The
    // view was read earlier, so this row stays until the next frame.
    if (plain_button(p, zh ? "清空照片###remove_photo" : "Remove Photo###remove_photo", ImVec2(w, 0)))
      remove_photo(el, ctx.session);
  }
}

}  // namespace vantrel::ui
