/*
 * Checks the template chooser from its data to its geometry. Six categories split the 84 template
 * ids, and a search text is first normalised into a query, then matched together with the category
 * to give ids in ascending order. An id in turn selects a card's paper and palette, and the layout
 * combines these colours with the template's own panel rectangles, scaled into the card's
 * miniature. The grid functions place whole cards and know nothing of their content.
 */
#include "app/library/template_catalogue.h"

#include <limits>
#include <numeric>

#include <gtest/gtest.h>

#include "templates/page_template.h"

namespace vantrel {
namespace {

// Expands ranges with both ends included, in the order given: {26, 38}, {65, 67} gives 13 + 3 = 16
// ids. Ranges must be listed in ascending order, as the results are compared element by element.
// The counter is an int and is narrowed only when stored.
std::vector<std::uint8_t> ids(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<std::uint8_t> out;
  for (auto [from, to] : ranges)
    for (int i = from; i <= to; ++i) out.push_back(static_cast<std::uint8_t>(i));
  return out;
}

TEST(TemplateCatalogue, CategoriesCoverEveryIdOnce) {
  std::vector<std::uint8_t> seen;
  const std::vector<std::uint8_t> expected[] = {ids({{0, 12}}),  ids({{13, 25}}), ids({{26, 38}, {65, 67}}),
                                                ids({{39, 51}}), ids({{52, 64}}), ids({{68, 83}})};
  // The category number indexes the expected array, so a new category needs its own entry there.
  for (std::uint8_t c = 0; c < kTemplateCategoryCount; ++c) {
    EXPECT_EQ(collect_template_matches(c, ""), expected[c]) << int(c);
    for (auto id : expected[c]) seen.push_back(id);
  }
  // The expected ranges do not overlap, so 13 + 13 + 16 + 13 + 13 + 16 = 84 means that no id is
  // missing or listed twice.
  EXPECT_EQ(seen.size(), 84u);
  EXPECT_EQ(collect_template_matches(kAllTemplates, "").size(), 84u);
  EXPECT_EQ(template_category_name(5, false), "Story Scenes");
  EXPECT_EQ(template_category_name(2, true), "照片相册");
  EXPECT_EQ(all_templates_label(true), "全部 (84)");
}

TEST(TemplateCatalogue, FilterAndSearch) {
  struct Case {
    const char* what;
    std::uint8_t category;
    const char* search;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"trimmed, lower-cased name match", kAllTemplates, "  GRID ", {3, 5, 6, 10, 11, 12}},
      {"nothing in Action names photos", 3, "photo", {}},
      {"category name or template name", kAllTemplates, "story",
       ids({{2, 2}, {13, 25}, {36, 36}, {57, 58}, {68, 83}})},
      {"photos by category, in id order", kAllTemplates, "photos", ids({{26, 38}, {65, 67}})},
      {"category and query together", 0, "grid", {3, 5, 6, 10, 11, 12}},
      {"query inside another category", 1, "grid", {}},
      {"punctuation is kept", kAllTemplates, "hero + side", {4}},
      {"Chinese text never matches", kAllTemplates, "故事", {}},
      {"ideographic space is trimmed", kAllTemplates, "\u3000Encore\u3000", {82}},
      {"a blank query matches all", 4, " \t ", ids({{52, 64}})},
  };
  for (const Case& c : cases) {
    // The raw text goes through template_query first, which trims and lower-cases it; the matching
    // itself is given the finished query.
    EXPECT_EQ(collect_template_matches(c.category, template_query(c.search)), c.expected) << c.what;
  }
  // Id 66 lies in the second range of category 2, outside the 52 to 64 of category 4.
  EXPECT_TRUE(template_filter(66, 2, ""));
  EXPECT_FALSE(template_filter(66, 4, ""));
  EXPECT_TRUE(template_matches_search(0, "blank page"));
  // 200 is past the last id, 83, and matches nothing instead of failing.
  EXPECT_FALSE(template_matches_search(200, "x"));
}

TEST(TemplateCatalogue, CardColoursByGroupAndScene) {
  struct Case {
    std::uint8_t id;
    Rgba8 paper;
    std::size_t palette;
    Rgba8 first;
  };
  const Case cases[] = {
      {0, {0xFF, 0xFD, 0xF9, 255}, 4, {0xE9, 0xEE, 0xF5, 255}},
      {25, {0xFF, 0xF9, 0xEC, 255}, 4, {0xF7, 0xD9, 0x95, 255}},
      {66, {0xF5, 0xFA, 0xFF, 255}, 4, {0xC9, 0xE5, 0xF5, 255}},
      {51, {0xFF, 0xF9, 0xF3, 255}, 4, {0xFF, 0xE0, 0x64, 255}},
      {64, {0xF6, 0xFB, 0xFF, 255}, 4, {0xCB, 0xE5, 0xF4, 255}},
      {68, {0xFF, 0xF0, 0x85, 255}, 3, {0xE1, 0xE7, 0xED, 255}},
      {83, {0x1D, 0x1C, 0x22, 255}, 3, {0x2C, 0x30, 0x3A, 255}},
      {76, {0x18, 0x23, 0x3A, 255}, 3, {0x35, 0x50, 0x6B, 255}},
      {79, {0xF3, 0xF2, 0xE9, 255}, 3, {0xE1, 0xE7, 0xED, 255}},
      {75, {0xFF, 0xBE, 0x45, 255}, 3, {0xE1, 0xE7, 0xED, 255}},
      {80, {0x21, 0x4C, 0x36, 255}, 3, {0xE1, 0xE7, 0xED, 255}},
      {81, {0xF5, 0xE9, 0xD1, 255}, 3, {0xE1, 0xE7, 0xED, 255}},
  };
  for (const Case& c : cases) {
    TemplateCardColours colours = template_card_colours(c.id);
    EXPECT_EQ(colours.paper, c.paper) << int(c.id);
    // Must stop here on a wrong size, since the next check reads the first entry.
    ASSERT_EQ(colours.palette.size(), c.palette) << int(c.id);
    EXPECT_EQ(colours.palette[0], c.first) << int(c.id);
  }
  EXPECT_EQ(template_card_colours(81).palette[2], (Rgba8{0xFF, 0xFC, 0xF2, 255}));
}

TEST(TemplateGrid, ColumnsAndCardOrigins) {
  struct Case {
    float width;
    int columns;
  };
  // The cases fit one column per full 168 of width, with a minimum of two: 503 gives 2, 504 gives
  // 3, 856 gives 5. Zero, negative and NaN widths fall back to the minimum.
  for (const Case& c : {Case{335, 2}, Case{336, 2}, Case{503, 2}, Case{504, 3}, Case{856, 5}, Case{0, 2},
                        Case{std::numeric_limits<float>::quiet_NaN(), 2}, Case{-1, 2}})
    EXPECT_EQ(template_grid_columns(c.width), c.columns) << c.width;
  EXPECT_EQ(template_card_origin(0, 3), (UiPoint{0, 0}));
  EXPECT_EQ(template_card_origin(2, 3), (UiPoint{316, 0}));
  // Cards step by 158 across and 210 down, the 146 by 198 card plus a gap of 12. Index 4 in 3
  // columns is column 1, row 1.
  EXPECT_EQ(template_card_origin(4, 3), (UiPoint{158, 210}));
  EXPECT_EQ(template_card_origin(5, 0), (UiPoint{0, 1050}));  // no columns counts as one
}

// Touching edges count as inside.
bool inside(const UiRect& inner, const UiRect& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

TEST(TemplateCard, LayoutRectangles) {
  TemplateCardLayout four = template_card_layout(3, 100, 50);
  EXPECT_EQ(four.card, (UiRect{100, 50, 246, 248}));
  EXPECT_EQ(four.miniature, (UiRect{126, 60, 220, 182}));
  // The inner area is the miniature less 6 at each side and 14 at top and bottom, which leaves 82
  // by 94 for the panels.
  EXPECT_EQ(four.inner, (UiRect{132, 74, 214, 168}));
  EXPECT_EQ(four.name_centre, (UiPoint{173, 198}));
  EXPECT_EQ(four.actions, (UiRect{108, 216, 238, 242}));
  auto rects = PageTemplate::panel_rects(*PageTemplate::from_id(3));
  ASSERT_EQ(four.panels.size(), rects.size());
  const CanvasRect& r = rects[1];
  // Template rectangles are fractions of the page: an origin of 0.5 across would land at 132 + 41
  // = 173.
  EXPECT_FLOAT_EQ(four.panels[1].rect.x0, 132 + static_cast<float>(r.origin.x) * 82);
  EXPECT_FLOAT_EQ(four.panels[1].rect.y0, 74 + static_cast<float>(r.origin.y) * 94);
  EXPECT_FLOAT_EQ(four.panels[1].rect.width(), static_cast<float>(r.size.width) * 82);
  EXPECT_EQ(four.panels[1].fill, template_card_colours(3).palette[1]);
  // The miniature, the name and the buttons never overlap; every card's panels stay in the page.
  EXPECT_LT(four.miniature.y1, four.name_centre.y - 6);
  // The name is taken to reach 6 above and below its centre, here 192 to 204, between the
  // miniature's end at 182 and the buttons' start at 216.
  EXPECT_GT(four.actions.y0, four.name_centre.y + 6);
  for (int id = 0; id < kPageTemplateCount; ++id) {
    TemplateCardLayout card = template_card_layout(static_cast<std::uint8_t>(id), 0, 0);
    for (std::size_t i = 0; i < card.panels.size(); ++i) {
      EXPECT_TRUE(inside(card.panels[i].rect, card.miniature)) << id << " panel " << i;
      EXPECT_GE(card.panels[i].rect.width(), 2.0f);
      EXPECT_GE(card.panels[i].rect.height(), 2.0f);
      const auto palette = template_card_colours(static_cast<std::uint8_t>(id)).palette;
      // Colours repeat once the palette is used up: with 4 entries, panel 4 takes entry 0 again.
      EXPECT_EQ(card.panels[i].fill, palette[i % palette.size()]);
    }
  }
  EXPECT_TRUE(template_card_layout(0, 0, 0).panels.empty());  // Blank Page: an empty miniature
}

}  // namespace
}  // namespace vantrel
