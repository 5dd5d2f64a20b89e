/*
 * Sorts the page templates into categories, filters them by category and search text, and computes
 * the colours and geometry of their cards. The id drives everything: its ranges choose the
 * category and the colour row, and PageTemplate supplies the name and panel rectangles.
 * template_chooser_view normalises the search text once and then tests each id.
 * template_card_layout combines colours and panels into rectangles placed from the card's corner.
 * Nothing is kept between calls.
 */
#include "app/library/template_catalogue.h"

#include <algorithm>
#include <cmath>

#include "templates/page_template.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

struct CategoryName {
  std::string_view english;
  std::string_view chinese;
};
// The position in this table is the category number that template_category returns, so the order
// must not change on its own.
constexpr CategoryName kCategoryNames[kTemplateCategoryCount] = {
    {"Essentials", "基础分镜"}, {"Story", "故事叙事"},     {"Photos", "照片相册"},
    {"Action", "动作热血"},     {"Editorial", "杂志海报"}, {"Story Scenes", "故事场景"},
};

// Rows may fill fewer than four palette entries; palette_size tells how many are read, and it must
// be at least 1 because panels take their colour modulo the palette's length.
struct CardColourRow {
  std::string_view paper;
  std::string_view palette[4];
  int palette_size;
};

// The five groups of generic layouts (ids 0 to 64, and 65 to 67 with the photos).
constexpr CardColourRow kGroupColours[] = {
    {"#FFFDF9", {"#E9EEF5", "#DDE7F5", "#F0E7DC", "#D8F1E5"}, 4},
    {"#FFF9EC", {"#F7D995", "#FBE9BD", "#DCE7F5", "#F3CAD2"}, 4},
    {"#F5FAFF", {"#C9E5F5", "#F7D8C9", "#D4E9E0", "#DED2F3"}, 4},
    {"#FFF9F3", {"#FFE064", "#FFADA1", "#9DDEED", "#C4D5FF"}, 4},
    {"#F6FBFF", {"#CBE5F4", "#F5DEA0", "#D7E4EE", "#EFE0BD"}, 4},
};

// The story scenes (ids 68 to 83) have colours of their own.
constexpr CardColourRow kSceneColours[] = {
    {"#FFF085", {"#E1E7ED", "#FFCF98", "#F43C16"}, 3},  // 0: 68
    {"#1D1C22", {"#2C303A", "#B7FE54", "#FFEF46"}, 3},  // 1: 69, 71, 83
    {"#18233A", {"#35506B", "#FFF4BA", "#FF981F"}, 3},  // 2: 70, 74, 76
    {"#F3F2E9", {"#E1E7ED", "#FFEF46", "#FF4825"}, 3},  // 3: 72, 73, 77, 78, 79, 82
    {"#FFBE45", {"#E1E7ED", "#152039", "#FFEF46"}, 3},  // 4: 75
    {"#214C36", {"#E1E7ED", "#FFE936", "#FFB51D"}, 3},  // 5: 80
    {"#F5E9D1", {"#E1E7ED", "#FB4433", "#FFFCF2"}, 3},  // 6: 81
};
// Row of kSceneColours for ids 68 to 83.
constexpr std::uint8_t kSceneColourRow[16] = {0, 1, 2, 1, 3, 3, 2, 4, 2, 3, 3, 3, 5, 6, 3, 1};

constexpr int kMinTemplateColumns = 2;
// Card measures from its top-left corner.
constexpr float kMiniatureLeft = 26.0f, kMiniatureTop = 10.0f;
// Taken off on both sides, these leave 94 - 12 = 82 by 122 - 28 = 94 for the panels.
constexpr float kInnerInsetX = 6.0f, kInnerInsetY = 14.0f;
constexpr float kMinPanelSide = 2.0f;
constexpr float kNameOffset = 148.0f;
constexpr float kActionsInset = 8.0f, kActionsTop = 32.0f, kActionsBottom = 6.0f;

Rgba8 opaque(std::string_view hex) {
  Rgba8 c = parse_hex_color(hex);
  c.a = 255;
  return c;
}

// Works byte by byte and changes only A to Z, so the bytes of multi-byte UTF-8 characters pass
// through intact.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

// The ids below 65 fall into runs of 13: 0 to 12 give category 0, 13 to 25 give 1, and 52 to 64
// give 4. The special ranges are tested first, since 65 / 13 would already give 5.
std::uint8_t template_category(std::uint8_t id) {
  if (id >= 65 && id <= 67) return 2;  // the photo designs sit between Editorial and the scenes
  if (id >= 68 && id < kPageTemplateCount) return 5;
  if (id >= 65) return 0;
  return static_cast<std::uint8_t>(id / 13);
}

std::string_view template_category_name(std::uint8_t category, bool chinese) {
  const CategoryName& n = kCategoryNames[category < kTemplateCategoryCount ? category : 0];
  return chinese ? n.chinese : n.english;
}

std::string_view all_templates_label(bool chinese) { return chinese ? "全部 (84)" : "All (84)"; }

std::string template_query(std::string_view search) { return ascii_lower(trim_unicode_space(search)); }

// The query must already be lower-cased by template_query, because only the names are lowered
// here; a capital letter in it would match nothing.
bool template_matches_search(std::uint8_t id, std::string_view query) {
  if (query.empty()) return true;
  auto tpl = PageTemplate::from_id(id);
  if (!tpl) return false;
  if (ascii_lower(PageTemplate::name(*tpl)).find(query) != std::string::npos) return true;
  // The English category name is searched whatever the interface language. The query "story"
  // therefore keeps all of categories 1 and 5, as both names contain it.
  return ascii_lower(template_category_name(template_category(id), false)).find(query) != std::string::npos;
}

bool template_filter(std::uint8_t id, std::uint8_t category, std::string_view query) {
  return (category == kAllTemplates || category == template_category(id)) && template_matches_search(id, query);
}

std::vector<std::uint8_t> collect_template_matches(std::uint8_t category, std::string_view query) {
  std::vector<std::uint8_t> out;
  for (int id = 0; id < kPageTemplateCount; ++id)
    if (template_filter(static_cast<std::uint8_t>(id), category, query)) out.push_back(static_cast<std::uint8_t>(id));
  return out;
}

TemplateCardColours template_card_colours(std::uint8_t id) {
  const CardColourRow* row = nullptr;
  if (id >= 68 && id < kPageTemplateCount) {
    row = &kSceneColours[kSceneColourRow[id - 68]];
  } else {
    // The photo ids 65 to 67 share the row of category 2. The limit of 4 keeps ids past 83 inside
    // the five rows, where 84 / 13 = 6 would read beyond the table.
    row = &kGroupColours[template_category(id) == 2 ? 2 : std::min<int>(id / 13, 4)];
  }
  TemplateCardColours out{opaque(row->paper), {}};
  for (int i = 0; i < row->palette_size; ++i) out.palette.push_back(opaque(row->palette[i]));
  return out;
}

TemplateChooserView template_chooser_view(std::uint8_t category, std::string_view search, bool chinese) {
  TemplateChooserView v;
  for (std::uint8_t c = 0; c < kTemplateCategoryCount; ++c)
    v.chips.push_back({template_category_name(c, chinese), c, category == c});
  v.chips.push_back({all_templates_label(chinese), kAllTemplates, category == kAllTemplates});
  v.search_hint = chinese ? "搜索模板名称..." : "Search layouts...";
  v.matches = collect_template_matches(category, template_query(search));
  v.apply_label = chinese ? "换版(保图)" : "Apply";
  v.apply_tooltip = chinese ? "应用此版式并自动保留当前页面的照片" : "Apply layout while keeping your existing photos";
  v.add_page_label = chinese ? "+ 新页" : "+ Page";
  return v;
}

int template_grid_columns(float available_width) {
  if (!(available_width > 0.0f)) return kMinTemplateColumns;
  // 700 points give floor(4.17) = 4 columns, while 300 give 1, which is raised to the minimum of
  // 2.
  double columns = std::floor(static_cast<double>(available_width) / kTemplateColumnPitch);
  return columns > kMinTemplateColumns ? static_cast<int>(std::min(columns, 1000.0)) : kMinTemplateColumns;
}

// Cards fill row by row in steps of 146 + 12 = 158 across and 198 + 12 = 210 down. Index 5 in 3
// columns is column 2 of row 1, at (316, 210). A column count below 1 is taken as 1 so the
// division stays defined.
UiPoint template_card_origin(std::size_t index, int columns) {
  std::size_t n = static_cast<std::size_t>(std::max(columns, 1));
  return {static_cast<float>(index % n) * (kTemplateCardWidth + kTemplateCardGap),
          static_cast<float>(index / n) * (kTemplateCardHeight + kTemplateCardGap)};
}

TemplateCardLayout template_card_layout(std::uint8_t id, float left, float top) {
  TemplateCardLayout out;
  out.card = {left, top, left + kTemplateCardWidth, top + kTemplateCardHeight};
  float mx = left + kMiniatureLeft, my = top + kMiniatureTop;
  out.miniature = {mx, my, mx + kMiniatureWidth, my + kMiniatureHeight};
  out.inner = {mx + kInnerInsetX, my + kInnerInsetY, mx + kMiniatureWidth - kInnerInsetX,
               my + kMiniatureHeight - kInnerInsetY};
  TemplateCardColours colours = template_card_colours(id);
  auto tpl = PageTemplate::from_id(id);
  // An id without a template gives a card with no panels; its other rectangles and the name
  // position are still filled in.
  std::vector<CanvasRect> rects = tpl ? PageTemplate::panel_rects(*tpl) : std::vector<CanvasRect>{};
  float iw = out.inner.width(), ih = out.inner.height();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const CanvasRect& r = rects[i];
    // Panel rectangles are fractions of the inner area. For a card at (0, 0) that area starts at x
    // = 32, so a panel at 0.5 begins at 32 + 0.5 * 82 = 73.
    float x = out.inner.x0 + static_cast<float>(r.origin.x) * iw;
    float y = out.inner.y0 + static_cast<float>(r.origin.y) * ih;
    // A raised side grows right or down from the panel's corner, which itself stays in place.
    float w = std::max(static_cast<float>(r.size.width) * iw, kMinPanelSide);
    float h = std::max(static_cast<float>(r.size.height) * ih, kMinPanelSide);
    out.panels.push_back({{x, y, x + w, y + h}, colours.palette[i % colours.palette.size()]});
  }
  out.name_centre = {left + kTemplateCardWidth / 2.0f, top + kNameOffset};
  // For a card at (0, 0) the strip runs from (8, 166) to (138, 192), measured up from the card's
  // lower edge.
  out.actions = {left + kActionsInset, out.card.y1 - kActionsTop, out.card.x1 - kActionsInset,
                 out.card.y1 - kActionsBottom};
  return out;
}

}  // namespace vantrel
