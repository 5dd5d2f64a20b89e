// The inspector: header with the lock chip and the Layers menu, then the
// element, multi-selection or page inspector, then the after-pass that makes
// the frame's edits one undo step and runs the requested commands.
#include <algorithm>
#include <cfloat>
#include <exception>
#include <string>

#include <imgui.h>

#include "app/inspector/inspector_frame.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/inspector_kit.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/panels/inspector_sections.h"
#include "app/ui/panels/panels.h"
#include "app/ui/visuals.h"

namespace vantrel::ui {

namespace {

// Builds the inspector panel from top to bottom. The header's requests are applied first, then the
// selection decides between the multi-selection, element and page inspectors. The last two clone
// the project before their widgets write into the live one, and share that clone between the edit
// session and a guard that puts it back if the pass throws. Requests gathered on the way are
// handled by finish_inspector_pass once the sections are done; the multi-selection path returns
// before that.
constexpr float kTitlePoints = 15.5f, kLayersPoints = 11.5f, kLayersHeadingPoints = 11.0f;
constexpr float kBannerPoints = 11.5f;
constexpr float kLayersMenuMinWidth = 190.0f;

const char* layers_text(bool zh) { return zh ? "图层" : "Layers"; }

// Entries are built before the loop, and a click only stores an id in select, so the selection
// does not change while the list is drawn. The row index serves as id scope because the rows share
// one label; probe names count from 1.
void layers_menu(bool zh, const ThemePalette& palette, const ComicPage& page, const std::optional<ElementId>& selected,
                 std::optional<ElementId>& select) {
  ImGui::PushFont(kit_font(kLayersHeadingPoints, false));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(palette.weak_text));
  ImGui::TextUnformatted(zh ? "图层（从顶层到底层）" : "Top to Bottom Layers");
  ImGui::PopStyleColor();
  ImGui::PopFont();
  ImGui::Separator();
  std::vector<LayerEntry> entries = layers_entries(page, selected);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (selectable_text("##layer", entries[i].text, entries[i].selected)) select = entries[i].id;
    if (e2e_probe_enabled()) e2e_probe("inspector_layer_" + std::to_string(i + 1));
    ImGui::PopID();
  }
}

// The right-aligned part of the header: the Layers button, then the lock chip at the right end.
void show_inspector_header(const ThemePalette& palette, EditorApp& app, bool locked, bool zh,
                           InspectorRequests& requests) {
  const float s = kit_scale();
  const ImGuiStyle& style = ImGui::GetStyle();
  // These two flags also guard the dereferences below: the chip must be shown only with an element
  // selected, the Layers button only with a current page.
  const bool chip = lock_chip_shown(app);
  const bool layers = layers_button_shown(app);
  const char* chip_text = lock_chip_text(locked, zh);
  float width = 0.0f;
  // Measures in the font the button is drawn with and adds the frame padding of both sides: 40
  // wide text with a padding of 4 needs 48.
  auto text_width = [&](const char* text, float points) {
    ImGui::PushFont(kit_font(points, true));
    float w = ImGui::CalcTextSize(text).x + style.FramePadding.x * 2.0f;
    ImGui::PopFont();
    return w;
  };
  if (chip) width += text_width(chip_text, chip_text_points(chip_text));
  // Item spacing counts only when both buttons are shown, matching the SameLine between them.
  if (layers) width += text_width(layers_text(zh), kLayersPoints) + (chip ? style.ItemSpacing.x : 0.0f);
  // Returns before SameLine; otherwise the next widget of the panel would land on the title's
  // line.
  if (width <= 0.0f) return;
  ImGui::SameLine();
  float x = ImGui::GetCursorPosX();
  // Right-aligns the group: at x 120 with 200 available and a width of 90 it starts at 230. With
  // only 50 available the sum is 80, so max keeps it at 120 and off the title.
  ImGui::SetCursorPosX(std::max(x, x + ImGui::GetContentRegionAvail().x - width));

  if (layers) {
    ImGui::PushFont(kit_font(kLayersPoints, true));
    if (ImGui::Button((std::string(layers_text(zh)) + "###layers").c_str())) ImGui::OpenPopup("##layers_menu");
    if (e2e_probe_enabled()) e2e_probe("inspector_layers");
    ImGui::PopFont();
    // Applies to the next window begun, so it has to stand directly before BeginPopup. Only the
    // minimum width limits the menu.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kLayersMenuMinWidth * s, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup("##layers_menu")) {
      layers_menu(zh, palette, *app.current_page_ptr(), app.selected, requests.select);
      ImGui::EndPopup();
    }
    if (chip) ImGui::SameLine();
  }
  if (chip) {
    std::string id = std::string(chip_text) + "###lock_chip";
    // The toggle is noted for apply_header_requests, so the chip and the rest of the header are
    // drawn with the lock state passed in.
    if (show_chip_button(palette, locked, id.c_str())) requests.toggle_lock_request = *app.selected;
    if (e2e_probe_enabled()) e2e_probe("inspector_lock");
  }
}

void inspector_header_row(const std::string& title, const ThemePalette& palette, EditorApp& app, bool locked, bool zh,
                          InspectorRequests& requests) {
  ImGui::AlignTextToFramePadding();
  ImGui::PushFont(kit_font(kTitlePoints, true));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(palette.text));
  ImGui::TextUnformatted(title.c_str());
  ImGui::PopStyleColor();
  ImGui::PopFont();
  show_inspector_header(palette, app, locked, zh, requests);
}

// Maps a card to its section body. A new element card needs a case here as well as a place in
// cards_for; without the case it would show a title over an empty body.
void draw_card_body(InspectorCard card, SectionContext& ctx) {
  switch (card) {
    case InspectorCard::ContentFont: content_font_section(ctx); break;
    case InspectorCard::PanelPhoto: panel_photo_section(ctx); break;
    case InspectorCard::QuickStyles: quick_styles_section(ctx); break;
    case InspectorCard::ShapeColors: shape_colors_section(ctx); break;
    case InspectorCard::PositionSize: position_size_section(ctx); break;
    case InspectorCard::TransformBorder: transform_border_section(ctx); break;
    case InspectorCard::OrderActions: order_actions_section(ctx); break;
    case InspectorCard::BalloonTails: balloon_tails_section(ctx); break;
    case InspectorCard::ConnectBalloon: connect_balloon_section(ctx); break;
    case InspectorCard::Warp3d: warp_3d_section(ctx); break;
    case InspectorCard::PanelShape: panel_shape_section(ctx); break;
    case InspectorCard::PhotoFraming: photo_framing_section(ctx); break;
    case InspectorCard::ColorFilters: color_filters_section(ctx); break;
    default: break;  // the page and multi-selection cards have inspectors of their own
  }
}

void element_inspector(SectionContext& ctx, std::uint8_t tab) {
  const ComicElement& element = ctx.element;
  // The banner is drawn before the disabled block, so it keeps its full colour while the cards
  // below are dimmed.
  if (element.isLocked) {
    ImGui::PushFont(kit_font(kBannerPoints, false));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(ctx.palette.coral));
    // A wrap position of 0 wraps at the right edge of the window's content, so a long banner
    // breaks in a narrow panel.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(locked_banner_text(ctx.chinese));
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4.0f * kit_scale()));
  }
  // Called for unlocked elements too, with false, so the EndDisabled below always has its partner.
  ImGui::BeginDisabled(element.isLocked);
  for (InspectorCard card : cards_for(element.kind, tab, has_photo(element)))
    section_card(ctx.palette, card_title(card, ctx.chinese), [&] { draw_card_body(card, ctx); });
  ImGui::EndDisabled();
}

// The section pass writes into the live document before its undo snapshot is copied: when the
// pass runs out of memory on its way (the snapshot included), the project goes back to how the
// pass found it, so no change is left without its undo step and unsaved mark.
class TakeBackOnOutOfMemory {
 public:
  // Stores the number of exceptions in flight as a baseline. Both references must outlive the
  // guard, so the clone has to be declared before it.
  TakeBackOnOutOfMemory(EditorApp& app, ComicProject& before)
      : app_(app), before_(before), exceptions_(std::uncaught_exceptions()) {}
  ~TakeBackOnOutOfMemory() {
    // A higher count than at construction means the scope is being left by an exception: 0 then
    // and 1 now restores the clone. On a normal exit the counts are equal and the edits stay. The
    // test does not look at the exception's type.
    if (std::uncaught_exceptions() > exceptions_) app_.project = std::move(before_);
  }
  TakeBackOnOutOfMemory(const TakeBackOnOutOfMemory&) = delete;
  TakeBackOnOutOfMemory& operator=(const TakeBackOnOutOfMemory&) = delete;

 private:
  EditorApp& app_;
  ComicProject& before_;
  int exceptions_;
};

void show_element_inspector(EditorApp& app, InspectorRequests& requests) {
  const float s = kit_scale();
  auto labels = element_tab_labels(selected_element(app), app.chinese);
  tab_strip(app.palette, app.inspector_tab, labels);
  ImGui::Dummy(ImVec2(0, 6.0f * s));
  // Copied before any section widget runs, so it holds the project without this frame's section
  // edits.
  ComicProject before = app.project.clone();
  EditSession session(before, requests);
  ComicElement* element = selected_element(app);
  if (!element) return;
  // Declared after the clone and before the context: on unwinding the context goes first, then the
  // guard restores the project, and the clone it moves from is still alive.
  TakeBackOnOutOfMemory guard(app, before);
  ImGui::BeginChild("##element_scroll", ImVec2(0, 0), false, kNavScrollArea);
  // Every widget id lives under the element's id: a field still active when the
  // selection changes cannot write into the newly selected element.
  ImGui::PushID(element->id.to_string().c_str());
  // Holds a reference into the page's elements, so nothing in the pass may add, remove or reorder
  // them; such actions travel as requests. The initialisers are positional and must follow the
  // member order of SectionContext.
  SectionContext ctx{*element, app.palette, app.chinese, session, app.style_clipboard.has_value(), app.edit_corners};
  ctx.bridge_targets = collect_bridge_targets(app.current_page_ptr()->elements, element->id);
  element_inspector(ctx, app.inspector_tab);
  ImGui::PopID();
  ImGui::EndChild();
}

void show_page_inspector(EditorApp& app, InspectorRequests& requests) {
  // Same order as for an element: clone, session, lookup, guard, widgets. Keep the clone ahead of
  // the first widget, or it would already contain part of the edit.
  ComicProject before = app.project.clone();
  EditSession session(before, requests);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  TakeBackOnOutOfMemory guard(app, before);
  ImGui::BeginChild("##page_scroll", ImVec2(0, 0), false, kNavScrollArea);
  // The page's id scopes the widgets, so a field active on one page is a different widget on the
  // next.
  ImGui::PushID(page->id.to_string().c_str());
  PageSectionContext ctx{*page, app.palette, app.chinese, session, app.fit_requested};
  page_inspector(ctx);
  ImGui::PopID();
  ImGui::EndChild();
}

}  // namespace

void show_inspector_panel(EditorApp& app, const PanelRegion&) {
  const float s = kit_scale();
  const bool zh = app.chinese;
  InspectorRequests requests;
  ImGui::Dummy(ImVec2(0, 6.0f * s));
  inspector_header_row(inspector_title(app), app.palette, app, inspector_lock_state(app), zh, requests);
  // Runs before the branches below read the selection, so a change made by the header counts in
  // the same frame.
  apply_header_requests(app, requests);
  ImGui::Dummy(ImVec2(0, 4.0f * s));
  ImGui::Separator();
  // Two or more selected ids take this path, which needs no clone because its buttons call
  // commands on the app directly.
  if (app.selected_ids.size() >= 2) {
    ImGui::BeginChild("##multi_scroll", ImVec2(0, 0), false, kNavScrollArea);
    multi_selection_inspector(app.palette, zh, app.selected_ids.size(), app);
    ImGui::EndChild();
    // A press that ends here (Ctrl+A during a drag) must not leave the flag set.
    if (!ImGui::IsAnyMouseDown()) app.gesture_undo_pushed = false;
    return;
  }
  // The header and the sections share this object, so the sections' part is reset before they fill
  // it.
  requests.clear_section_fields();
  if (app.selected) show_element_inspector(app, requests);
  else show_page_inspector(app, requests);
  // By now the clone, the session and the guard are gone. The after-pass has only the app and the
  // requests to work from, and an exception thrown here is no longer answered by restoring the
  // project.
  finish_inspector_pass(app, requests, ImGui::IsAnyMouseDown());
}

}  // namespace vantrel::ui
