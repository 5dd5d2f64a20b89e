/*
 * Decides what the inspector shows and carries out what its widgets asked for. Titles, card lists,
 * layer entries and tab labels are worked out from the app state or an element without changing
 * either. The widgets leave their wishes in InspectorRequests: apply_header_requests handles the
 * Layers pick and the lock, and finish_inspector_pass handles the rest after the sections have
 * run. In that last pass the order matters, because undo snapshots must be stored before the
 * changes that follow them.
 */
#include "app/inspector/inspector_frame.h"

#include <algorithm>

#include "app/commands/element_commands.h"
#include "app/inspector/kit_edits.h"
#include "model/page_themes.h"

namespace vantrel {

namespace {

struct CardTitle {
  const char* en;
  const char* zh;
};
// Indexed by InspectorCard, so the rows must keep the enum's order; the assert below catches a
// wrong count but not two swapped rows.
constexpr CardTitle kCardTitles[] = {
    {"CONTENT & FONT", "文字与字体"},
    {"PANEL PHOTO", "面板照片"},
    {"QUICK STYLES", "漫画预设风格"},
    {"SHAPE & COLORS", "形状与配色"},
    {"POSITION & SIZE", "坐标与尺寸"},
    {"TRANSFORM & BORDER", "旋转、边框与透明"},
    {"ORDER & ACTIONS", "层级与快捷操作"},
    {"BALLOON TAILS", "气泡尾标"},
    {"CONNECT BALLOON", "气泡串联"},
    {"3D WARP & EXTRUSION", "3D 弯曲与立体效果"},
    {"PANEL SHAPE", "分镜形状"},
    {"PHOTO FRAMING", "画面裁切与缩放"},
    {"COLOR & FILTERS", "调色、抠图与滤镜"},
    {"ALIGN SELECTION", "多选对齐"},
    {"BATCH ACTIONS", "批量操作"},
    {"PAGE & PAPER SIZE", "页面与纸张规格"},
    {"BACKGROUND & TEXTURE", "纸张底色与质感"},
    {"LIBRARIES & GESTURES", "素材库与快捷操作"},
};
static_assert(std::size(kCardTitles) == kInspectorCardCount);

// Indexed by ElementKind, under the same rule as the card titles.
constexpr const char* kKindNames[] = {"Panel", "Balloon", "Caption", "Lettering", "Image", "Sticker"};
static_assert(std::size(kKindNames) == enum_count<ElementKind>());

constexpr std::size_t kLayerTextCut = 14;      // code points of the text in a Layers entry
constexpr float kTabMinWidth = 52.0f, kTabGap = 4.0f;

}  // namespace

const char* card_title(InspectorCard card, bool chinese) {
  const CardTitle& t = kCardTitles[static_cast<std::size_t>(card)];
  return chinese ? t.zh : t.en;
}

const char* kind_name(ElementKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

// The photo flag counts only from the third tab on. There a Panel with a photo gets PanelShape,
// PhotoFraming and ColorFilters, a Balloon with one gets the two photo cards instead of its tail
// cards, and a Caption without one gets an empty list. Lettering returns before the photo test, so
// it has Warp3d alone.
std::vector<InspectorCard> cards_for(ElementKind kind, std::uint8_t tab, bool photo) {
  using C = InspectorCard;
  using K = ElementKind;
  const bool text_kind = kind == K::Balloon || kind == K::Caption || kind == K::Lettering;
  if (tab == 0) return {text_kind ? C::ContentFont : C::PanelPhoto, C::QuickStyles, C::ShapeColors};
  if (tab == 1) return {C::PositionSize, C::TransformBorder, C::OrderActions};
  if (kind == K::Balloon && !photo) return {C::BalloonTails, C::ConnectBalloon};
  if (kind == K::Lettering) return {C::Warp3d};
  std::vector<InspectorCard> cards;
  if (kind == K::Panel) cards.push_back(C::PanelShape);
  if (photo) {
    cards.push_back(C::PhotoFraming);
    cards.push_back(C::ColorFilters);
  }
  return cards;
}

// Look the element up again after a command that may add, remove or restore elements, rather than
// keeping this pointer.
ComicElement* selected_element(EditorApp& app) {
  return app.selected ? find_on_current_page(app, *app.selected) : nullptr;
}
const ComicElement* selected_element(const EditorApp& app) {
  // The lookup changes nothing; it is shared with the element commands.
  return selected_element(const_cast<EditorApp&>(app));
}

// Two or more selected ids win over the primary selection. The last line is reached when an id is
// selected but isn't found on the current page.
std::string inspector_title(const EditorApp& app) {
  if (app.selected_ids.size() >= 2) {
    std::string n = std::to_string(app.selected_ids.size());
    return app.chinese ? "已选 " + n + " 项" : "Selection (" + n + ")";
  }
  if (!app.selected) return app.chinese ? "页面设置" : "Page Setup";
  if (const ComicElement* e = selected_element(app)) return kind_name(e->kind);
  return app.chinese ? "检查器" : "Inspector";
}

bool inspector_lock_state(const EditorApp& app) {
  const ComicElement* e = selected_element(app);
  return e && e->isLocked;
}

bool lock_chip_shown(const EditorApp& app) { return app.selected_ids.size() < 2 && app.selected.has_value(); }

const char* lock_chip_text(bool locked, bool chinese) {
  if (locked) return chinese ? "已锁定" : "Locked";
  return chinese ? "锁定" : "Lock";
}

bool layers_button_shown(const EditorApp& app) {
  const ComicPage* page = app.current_page_ptr();
  return page && !page->elements.empty();
}

std::vector<LayerEntry> layers_entries(const ComicPage& page, const std::optional<ElementId>& selected) {
  std::vector<LayerEntry> out;
  out.reserve(page.elements.size());
  std::size_t number = 1;
  // Walks backwards because later elements lie on top: for a Panel followed by a Balloon, the
  // Balloon is entry 1 and the Panel entry 2.
  for (auto it = page.elements.rbegin(); it != page.elements.rend(); ++it, ++number) {
    std::string text = std::to_string(number) + ". " + kind_name(it->kind);
    std::string cut = first_code_points(it->text, kLayerTextCut);
    if (!cut.empty()) text += " · " + cut;
    // An empty `selected` compares unequal to every id, so no entry is marked then.
    out.push_back({it->id, std::move(text), selected == it->id});
  }
  return out;
}

std::array<TabLabel, 3> element_tab_labels(const ComicElement* element, bool zh) {
  // Stays in place for a Panel, Image or Sticker and for a null element.
  const char* third = zh ? "滤镜" : "Photo";
  if (element) {
    switch (element->kind) {
      case ElementKind::Balloon: third = zh ? "尾标" : "Tail"; break;
      case ElementKind::Caption: third = zh ? "旁白" : "Box"; break;
      case ElementKind::Lettering: third = zh ? "立体" : "3D"; break;
      default: break;
    }
  }
  return {{{0, zh ? "外观" : "Style"}, {1, zh ? "布局" : "Arrange"}, {2, third}}};
}

float tab_button_width(float available, std::size_t n) {
  // An n of 0 counts as one button, which avoids dividing by zero, and the test in the next line
  // keeps n - 1 from wrapping round. Three tabs in a width of 200 get (200 - 8) / 3 = 64 each; in
  // 100 they would get about 31 and are raised to 52, so the row then needs 164.
  float count = static_cast<float>(std::max<std::size_t>(n, 1));
  float gaps = n > 0 ? kTabGap * static_cast<float>(n - 1) : 0.0f;
  return std::max(kTabMinWidth, (available - gaps) / count);
}

const char* locked_banner_text(bool zh) {
  return zh ? "当前已锁定 — 点击右上角「已锁定」即可恢复编辑。" : "Locked — click 'Locked' above to edit.";
}

void apply_header_requests(EditorApp& app, InspectorRequests& requests) {
  if (requests.select) {
    app.select_element(*requests.select);
    app.edit_corners = false;
  }
  // The request carries its own id, so a Layers pick in the same frame doesn't redirect the lock
  // to another element.
  if (requests.toggle_lock_request) run_lock_request(app, *requests.toggle_lock_request);
}

void finish_inspector_pass(EditorApp& app, InspectorRequests& requests, bool any_pointer_down) {
  if (requests.pending_snapshot) {
    // A drag brings edits over many frames, but only the first snapshot of a press becomes an undo
    // step. The reset keeps a moved-from snapshot from being pushed by a later pass.
    app.push_undo_once(std::move(*requests.pending_snapshot));
    requests.pending_snapshot.reset();
  }
  // The two windows exclude each other; if both are asked for in one frame, the asset library wins
  // because it comes second.
  if (requests.open_template_chooser) {
    app.templates_open = true;
    app.assets_open = false;
  }
  if (requests.open_asset_library) {
    app.templates_open = false;
    app.assets_open = true;
  }
  if (requests.changed) app.mark_changed();
  // Must follow push_undo_once: cleared before it, the flag would let an edit in the frame of the
  // release add a second undo step for the same press.
  if (!any_pointer_down) app.gesture_undo_pushed = false;
  run_section_commands(app, requests);
  // An index past the end of the theme table is ignored.
  if (requests.page_theme && *requests.page_theme < kPageThemes.size()) {
    // Cloned before the theme touches the page, so undo brings the old colors back.
    app.push_undo(app.project.clone());
    if (ComicPage* page = app.current_page_ptr()) {
      const PageTheme& theme = kPageThemes[*requests.page_theme];
      apply_page_theme(*page, theme);
      // Only this page's background entry is dropped, while vector_textures is emptied as a whole.
      app.background_textures.erase(page->id);
      app.vector_textures.clear();
      app.mark_changed();
      std::string name(app.chinese ? theme.label_zh : theme.label);
      app.set_status((app.chinese ? "已应用配色方案：" : "Applied palette: ") + name);
    }
  }
}

}  // namespace vantrel
