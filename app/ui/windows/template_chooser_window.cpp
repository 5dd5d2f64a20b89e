// The Template Chooser: category chips, search and the template cards.
// The window itself is opened by the frame; its body is filled in here.
#include <algorithm>
#include <cfloat>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/commands/layout_commands.h"
#include "app/commands/page_commands.h"
#include "app/library/template_catalogue.h"
#include "app/library/template_miniatures.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/gl_texture.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/sized_text.h"
#include "app/ui/visuals.h"
#include "app/ui/windows/windows.h"
#include "templates/page_template.h"

namespace vantrel::ui {

namespace {

constexpr float kCardRounding = 6.0f;
constexpr float kPaperRounding = 2.0f;
constexpr float kNamePoints = 12.0f;

ImU32 colour(PaletteColor c) { return ImGui::GetColorU32(to_imvec(c)); }
// The colour's own alpha is ignored and the result is opaque. Unlike the overload above, it does
// not go through ImGui's style alpha.
ImU32 colour(Rgba8 c) { return IM_COL32(c.r, c.g, c.b, 255); }

// Maps a position in logical points to screen pixels; the origin is already in pixels and is not
// scaled. From (100, 50) at scale 1.5, the point (8, 10) lands on (112, 65).
ImVec2 at(ImVec2 origin, float x, float y, float s) { return ImVec2(origin.x + x * s, origin.y + y * s); }

void template_search_box(EditorApp& app, const TemplateChooserView& view, float s) {
  ImGui::SetNextItemWidth(kTemplateSearchWidth * s);
  ImGui::InputTextWithHint("##template_search", view.search_hint.data(), &app.template_search);
  e2e_probe("template_search");
}

void category_row(EditorApp& app, const TemplateChooserView& view, float s) {
  for (const TemplateCategoryChip& chip : view.chips) {
    ImVec2 size = ImGui::CalcTextSize(chip.label.data());
    if (ImGui::Selectable(chip.label.data(), chip.selected, 0, size)) app.template_category = chip.value;
    if (e2e_probe_enabled()) e2e_probe("template_chip_" + std::to_string(chip.value));
    ImGui::SameLine();
  }
  // The search box sits at the right end of the row, after the chips when the window is narrow.
  float right = ImGui::GetWindowContentRegionMax().x - kTemplateSearchWidth * s;
  // Moves right or not at all, so the search box never covers the chips.
  if (ImGui::GetCursorPosX() < right) ImGui::SetCursorPosX(right);
  template_search_box(app, view, s);
}

std::optional<TemplateChoice> template_card_actions(std::uint8_t id, const TemplateChooserView& view,
                                                    ImVec2 strip_min, ImVec2 strip_max) {
  std::optional<TemplateChoice> choice;
  float button_height = ImGui::GetFrameHeight();
  ImGui::SetCursorScreenPos(ImVec2(strip_min.x, strip_min.y + ((strip_max.y - strip_min.y) - button_height) * 0.5f));
  if (ImGui::SmallButton(view.apply_label.data())) choice = TemplateChoice{TemplateChoice::Kind::Apply, id};
  // Asks about the last item, so it must stay between the Apply button and the next one.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", view.apply_tooltip.data());
  if (e2e_probe_enabled()) e2e_probe("template_apply_" + std::to_string(id));
  ImGui::SameLine();
  if (ImGui::SmallButton(view.add_page_label.data())) choice = TemplateChoice{TemplateChoice::Kind::AddPage, id};
  if (e2e_probe_enabled()) e2e_probe("template_add_page_" + std::to_string(id));
  return choice;
}

// Draws one card at `origin`, in screen pixels, and returns the button clicked on it, if any.
// Background, page and name go straight to the draw list and take no part in ImGui's layout; the
// buttons are real items, placed by moving the cursor.
std::optional<TemplateChoice> template_card(EditorApp& app, std::uint8_t id, const TemplateChooserView& view,
                                            ImVec2 origin, float s, MiniatureBudget& budget) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ThemePalette& p = app.palette;
  // The layout is requested at (0, 0) in logical points, and at() then moves and scales each of
  // its parts, so the origin is added once.
  TemplateCardLayout card = template_card_layout(id, 0.0f, 0.0f);
  ImVec2 card_min = at(origin, card.card.x0, card.card.y0, s), card_max = at(origin, card.card.x1, card.card.y1, s);
  draw->AddRectFilled(card_min, card_max, colour(p.card), kCardRounding * s);
  // Drawn half a line width inward, so that the outline stays within the card's filled area.
  draw->AddRect(ImVec2(card_min.x + 0.5f * s, card_min.y + 0.5f * s), ImVec2(card_max.x - 0.5f * s, card_max.y - 0.5f * s),
                colour(p.border), kCardRounding * s, 0, 1.0f * s);

  ImVec2 page_min = at(origin, card.miniature.x0, card.miniature.y0, s);
  ImVec2 page_max = at(origin, card.miniature.x1, card.miniature.y1, s);
  // Moved half a line width outward because the miniature, drawn next, covers whatever lies inside
  // page_min and page_max.
  draw->AddRect(ImVec2(page_min.x - 0.5f * s, page_min.y - 0.5f * s), ImVec2(page_max.x + 0.5f * s, page_max.y + 0.5f * s),
                colour(p.border), kPaperRounding * s, 0, 1.0f * s);
  // Comes back empty when there is no texture to show; the page is then a plain rectangle in the
  // template's paper colour, so the card keeps its shape.
  TextureHandle miniature = template_miniature(app.template_textures, id, s, budget, make_gl_texture);
  if (miniature) {
    draw->AddImage(reinterpret_cast<ImTextureID>(miniature->handle()), page_min, page_max);
  } else {
    draw->AddRectFilled(page_min, page_max, colour(template_card_colours(id).paper), kPaperRounding * s);
  }

  // from_id is dereferenced without a test, so `id` must belong to an existing template.
  std::string_view name = PageTemplate::name(*PageTemplate::from_id(id));
  ImFont* font = ImGui::GetFont();
  float size = kNamePoints * s;
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, name.data(), name.data() + name.size());
  ImVec2 centre = at(origin, card.name_centre.x, card.name_centre.y, s);
  // Text is placed by its top left corner, so half the measured extent is taken off the centre.
  draw->AddText(font, size, ImVec2(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f), colour(p.text),
                name.data(), name.data() + name.size());

  // The buttons have the same labels on each card; the template id keeps their ImGui ids apart.
  ImGui::PushID(id);
  auto choice = template_card_actions(id, view, at(origin, card.actions.x0, card.actions.y0, s),
                                      at(origin, card.actions.x1, card.actions.y1, s));
  ImGui::PopID();
  return choice;
}

std::optional<TemplateChoice> template_grid(EditorApp& app, const TemplateChooserView& view, float s) {
  std::optional<TemplateChoice> choice;
  if (!ImGui::BeginChild("##template_grid", ImVec2(0, 0), false, kNavScrollArea)) {
    // ImGui requires EndChild even when BeginChild returns false.
    ImGui::EndChild();
    return choice;
  }
  // The width is turned back into logical points, the unit of the card sizes.
  int columns = template_grid_columns(ImGui::GetContentRegionAvail().x / s);
  ImVec2 corner = ImGui::GetCursorScreenPos();
  // One budget is shared by all cards of this frame, so it has to be created outside the loop.
  MiniatureBudget budget;
  for (std::size_t i = 0; i < view.matches.size(); ++i) {
    // The place depends on the index alone, so skipping cards out of view does not shift the
    // others.
    UiPoint o = template_card_origin(i, columns);
    ImVec2 origin(corner.x + o.x * s, corner.y + o.y * s);
    // Only the cards in view are drawn, so their miniatures are the first made.
    if (!ImGui::IsRectVisible(origin, ImVec2(origin.x + kTemplateCardWidth * s, origin.y + kTemplateCardHeight * s)))
      continue;
    if (auto c = template_card(app, view.matches[i], view, origin, s, budget)) choice = c;
  }
  // Requests another frame when miniatures were put off, so that they can be made without waiting
  // for user input.
  if (budget.deferred) app.repaint_requested = true;
  if (!view.matches.empty()) {
    UiPoint last = template_card_origin(view.matches.size() - 1, columns);
    // The columns really filled: 2 matches in 4 columns make a width of 2 cards and 1 gap, while 7
    // matches in 3 columns make 3 cards and 2 gaps.
    float used = static_cast<float>(std::min<std::size_t>(view.matches.size(), static_cast<std::size_t>(columns)));
    ImGui::SetCursorScreenPos(corner);
    // Reserves the whole grid from its first corner, down to the bottom of the last card. Skipped
    // cards submit no items, so without this the scroll range would not cover them.
    ImGui::Dummy(ImVec2((used * (kTemplateCardWidth + kTemplateCardGap) - kTemplateCardGap) * s,
                        (last.y + kTemplateCardHeight) * s));
  }
  ImGui::EndChild();
  return choice;
}

}  // namespace

// Submits the body and returns the choice made in this frame, or nothing. It does not carry the
// choice out; that is left to act_on_template_choice.
std::optional<TemplateChoice> template_chooser_window(EditorApp& app, bool chinese) {
  const float s = ui_scale();
  TemplateChooserView view = template_chooser_view(app.template_category, app.template_search, chinese);
  category_row(app, view, s);
  ImGui::Separator();
  // A click on a chip or a change of the search shows in the grid of the same frame.
  view = template_chooser_view(app.template_category, app.template_search, chinese);
  return template_grid(app, view, s);
}

void act_on_template_choice(EditorApp& app, const TemplateChoice& choice) {
  if (choice.kind == TemplateChoice::Kind::Apply) {
    apply_layout_keeping_photos(app, choice.template_id);
  } else {
    add_page_from_template(app, choice.template_id);
  }
  // Either kind of choice closes the chooser.
  app.templates_open = false;
}

}  // namespace vantrel::ui
