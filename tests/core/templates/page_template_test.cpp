/*
 * Checks the fixed table of page layouts, ids 0 to 83, through the static functions of
 * PageTemplate. Each test turns an id into a template with tpl and compares its panel rectangles,
 * given as fractions of a unit square, or its name with values written here. kCounts is indexed by
 * id, so its order must follow the ids.
 */
#include "templates/page_template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantrel {
namespace {

// Dereferences the optional without a check, so the id must be one that from_id accepts, 0 to 83.
PageTemplate tpl(int id) { return *PageTemplate::from_id(id); }

CanvasRect R(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }

// Panel counts of every id, in id order.
constexpr int kCounts[kPageTemplateCount] = {
    0, 2, 3, 4, 3, 6, 9, 1, 2, 3, 5, 8, 12, 3, 3, 4, 4, 5, 5, 1, 3,  // 0-20
    3, 6, 5, 4, 5, 5, 3, 4, 4, 4, 4, 2, 4, 6, 5, 3, 3, 6, 4, 4,      // 21-40
    4, 4, 6, 7, 4, 4, 5, 5, 6, 7, 4, 6, 5, 1, 1, 1, 4, 3, 5, 6,      // 41-60
    6, 4, 3, 5, 3, 1, 6, 3, 5, 1, 1, 2, 2, 6, 4, 3, 9, 3, 1, 3,      // 61-80
    5, 7, 4};

TEST(PageTemplate, OnlyIdsZeroTo83Exist) {
  EXPECT_FALSE(PageTemplate::from_id(-1));
  EXPECT_FALSE(PageTemplate::from_id(84));
  EXPECT_FALSE(PageTemplate::from_id(255));
  EXPECT_EQ(PageTemplate::from_id(83)->id(), 83);
  EXPECT_EQ(PageTemplate().id(), 0);
}

TEST(PageTemplate, EveryLayoutHasItsCountInsideTheUnitSquareAndNamesAreDistinct) {
  std::set<std::string> names;
  for (int id = 0; id < kPageTemplateCount; ++id) {
    SCOPED_TRACE(id);
    const auto rects = PageTemplate::panel_rects(tpl(id));
    EXPECT_EQ(static_cast<int>(rects.size()), kCounts[id]);
    for (const CanvasRect& r : rects) {
      EXPECT_GE(r.origin.x, 0.0);
      EXPECT_GE(r.origin.y, 0.0);
      EXPECT_GT(r.size.width, 0.0);
      EXPECT_GT(r.size.height, 0.0);
      // The slack covers rounding when an origin and a size are added. The lower bounds need none
      // because they compare stored values directly.
      EXPECT_LE(r.origin.x + r.size.width, 1.0 + 1e-12);
      EXPECT_LE(r.origin.y + r.size.height, 1.0 + 1e-12);
    }
    const std::string name(PageTemplate::name(tpl(id)));
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << name;
  }
}

TEST(PageTemplate, NamesAreExact) {
  const std::pair<int, std::string_view> cases[] = {
      {0, "Blank Page"},      {3, "Four-Panel Grid"}, {4, "Hero + Sidebar"}, {32, "Before & After"},
      {41, "Action Splash"},  {65, "Wide Three"},     {74, "Science Story"}, {82, "Encore"},
      {83, "Noir Diary"},
  };
  for (auto [id, name] : cases) EXPECT_EQ(PageTemplate::name(tpl(id)), name) << id;
}

TEST(PageTemplate, RuleLayoutsGiveTheExactDoubles) {
  EXPECT_TRUE(PageTemplate::panel_rects(tpl(0)).empty());
  // Two columns of 0.486 and a gap of 0.028 add up to 1, so the second column starts at 0.514.
  EXPECT_EQ(PageTemplate::panel_rects(tpl(3)),
            (std::vector<CanvasRect>{R(0, 0, 0.486, 0.486), R(0.514, 0, 0.486, 0.486), R(0, 0.514, 0.486, 0.486),
                                     R(0.514, 0.514, 0.486, 0.486)}));
  const auto twelve = PageTemplate::panel_rects(tpl(12));
  ASSERT_EQ(twelve.size(), 12u);
  // Three columns and four rows with gaps of 0.028: the width is (1 - 0.056) / 3 = 0.31467 and the
  // height (1 - 0.084) / 4 = 0.229, so the last row starts at 3 * 0.257 = 0.771.
  EXPECT_EQ(twelve.back(), R(0.6853333333333333, 0.771, 0.31466666666666665, 0.229));
  EXPECT_EQ(PageTemplate::panel_rects(tpl(9))[1].origin.x, 0.3426666666666667);
  const auto six = PageTemplate::panel_rects(tpl(43));
  ASSERT_EQ(six.size(), 6u);
  EXPECT_EQ(six.back(), R(0, 0.8566666666666667, 1, 0.14333333333333334));
  EXPECT_EQ(PageTemplate::panel_rects(tpl(46))[1], R(0.4, 0, 0.6, 0.47));  // overlaps are kept
}

TEST(PageTemplate, SharedLayoutsAreEqual) {
  const std::vector<std::vector<int>> groups = {
      {1, 32, 72, 73}, {9, 27, 76, 78}, {3, 31, 57, 83}, {5, 52, 67, 74},
      {6, 77},         {2, 58},         {10, 17},        {7, 19, 54, 55, 56, 70},
  };
  // The first id of a group is the reference for the rest.
  for (const auto& g : groups)
    for (int id : g) EXPECT_EQ(PageTemplate::panel_rects(tpl(id)), PageTemplate::panel_rects(tpl(g[0]))) << id;
  EXPECT_EQ(PageTemplate::panel_rects(tpl(7)), (std::vector<CanvasRect>{R(0, 0, 1, 1)}));
  // The script builder relies on these counts.
  const int script_templates[] = {7, 1, 2, 3, 10, 5};
  // Entry c must have c + 1 panels: id 7 has one, id 1 two, and so on up to id 5 with six.
  for (int c = 0; c < 6; ++c) EXPECT_EQ(PageTemplate::panel_rects(tpl(script_templates[c])).size(), c + 1u);
}

}  // namespace
}  // namespace vantrel
