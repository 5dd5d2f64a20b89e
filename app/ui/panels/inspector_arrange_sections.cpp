// The Arrange tab's section bodies: POSITION & SIZE, TRANSFORM & BORDER, ORDER & ACTIONS.
#include <string>

#include <imgui.h>

#include "app/inspector/arrange_sections.h"
#include "app/ui/inspector_kit.h"
#include "app/ui/panels/inspector_sections.h"

namespace vantrel::ui {

namespace {

// Draws the Arrange tab's cards straight from the element being edited. Frame, rotation and slider
// edits go into that element together with the session, whereas centring, reordering, duplicating
// and deleting are only noted in the requests, so the page's element list stays as it is while
// sections still hold a reference into it.
constexpr float kDangerHeight = 25.0f;


}  // namespace

void position_size_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  // Four fields in reading order: row r, column c shows field r * 2 + c, so the second row starts
  // at field 2.
  auto fields = position_size_view(el);
  for (std::size_t r = 0; r < 2; ++r) {
    ColumnRow row(2);
    for (std::size_t c = 0; c < 2; ++c) {
      const FieldView& f = fields[r * 2 + c];
      float w = row.column(static_cast<int>(c));
      // The card works on a local copy; the element is written only through set_frame_field, and
      // only when the card reports a change.
      double value = f.value.value;
      if (field_card(ctx.palette, f.label, f.label, value, f.value.range, kFrameFieldSpeed, "", w))
        set_frame_field(el, f.field, value, ctx.session);
    }
  }
}

void transform_border_section(SectionContext& ctx) {
  ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  // Taken before the rotation field and chips run, so an edit made there reaches the chip
  // highlight in the next frame.
  TransformBorderView view = transform_border_view(el);

  labeled_row(p, zh ? "旋转" : "Rotate", rotation_field_width());
  rotation_field(el, ctx.session);
  {
    ColumnRow row(3);
    for (std::size_t i = 0; i < view.chips.size(); ++i) {
      float w = row.column(static_cast<int>(i));
      const RotationChip& chip = view.chips[i];
      if (show_chip_button(p, chip.selected, chip.text, ImVec2(w, 0))) click_rotation_chip(el, chip.degrees, ctx.session);
    }
  }
  slider_line(p, zh ? "圆角" : "Corner Radius", "corner_radius", view.corner_radius,
              [&](double v) { store_value(el.cornerRadius, v, kCornerRadiusRange, ctx.session); });
  slider_line(p, zh ? "不透明度" : "Opacity", "opacity", view.opacity,
              [&](double v) { store_value(el.opacity, v, kOpacityRange, ctx.session); });
  slider_line(p, zh ? "描边粗细" : "Stroke Width", "stroke_width", view.stroke_width,
              [&](double v) { store_value(el.strokeWidth, v, kStrokeWidthRange, ctx.session); });
  labeled_row(p, zh ? "线型" : "Line Style", combo_width());
  line_style_combo(el, ctx.session);
  labeled_row(p, zh ? "立体投影" : "Drop Shadow", toggle_width());
  shadow_toggle(el, ctx.session);
}

void order_actions_section(SectionContext& ctx) {
  const ComicElement& el = ctx.element;
  const bool zh = ctx.chinese;
  const ThemePalette& p = ctx.palette;
  InspectorRequests& requests = ctx.requests();

  if (plain_button(p, zh ? "画布水平居中###center" : "Center Horizontally on Page###center")) requests.center = el.id;
  {
    ColumnRow row(static_cast<int>(kOrderButtons.size()));
    for (std::size_t i = 0; i < kOrderButtons.size(); ++i) {
      const OrderButton& b = kOrderButtons[i];
      float w = row.column(static_cast<int>(i));
      // ImGui hashes only from "###" on, so the second button is "order1" in either language and a
      // label change keeps its state.
      std::string id = std::string(zh ? b.zh : b.en) + "###order" + std::to_string(i);
      if (plain_button(p, id.c_str(), ImVec2(w, 0))) requests.z_order = std::pair{el.id, b.delta};
    }
  }
  ColumnRow row(2);
  float w = row.column(0);
  if (plain_button(p, zh ? "复制副本###duplicate" : "Duplicate###duplicate", ImVec2(w, 0))) requests.duplicate = el.id;
  w = row.column(1);
  if (danger_button(p, zh ? "删除###delete" : "Delete###delete", ImVec2(w, kDangerHeight * kit_scale())))
    requests.delete_id = el.id;
}

}  // namespace vantrel::ui
