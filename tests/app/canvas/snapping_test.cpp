// snap_to_guides: the page lines, the margins, other elements, the order of ties.
#include <gtest/gtest.h>

#include "app/canvas/snapping.h"
#include "app/support/gesture_script.h"

namespace vantrel {
namespace {

struct SnapCase {
  const char* name;
  double x, y;
  std::optional<double> inset;
  std::vector<double> guide_x;
  double dx;
  std::vector<double> guide_y;
  double dy;
};

TEST(Snapping, ALoneElementOnALetterPage) {
  const SnapCase cases[] = {
      {"21 snaps its left edge to the margin", 21, 300, std::nullopt, {18}, -3, {}, 0},
      {"24 is 6 away: no snap", 24, 300, std::nullopt, {}, 0, {}, 0},
      {"253 snaps its centre to the page centre", 253, 300, std::nullopt, {306}, 3, {}, 0},
      {"exactly 5 snaps", 23, 300, std::nullopt, {18}, -5, {}, 0},
      {"5.000001 does not", 23.000001, 300, std::nullopt, {}, 0, {}, 0},
      {"both axes at once", 21, 722, std::nullopt, {18}, -3, {774}, 2},
      {"an inset of 36 moves the margins", 40, 300, 36.0, {36}, -4, {}, 0},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ComicPage page = ComicPage::create(1);
    page.elements = {test::element_at(ElementKind::Panel, 0, 0, 100, 50)};
    page.safeAreaInset = c.inset;
    SnapResult r = snap_to_guides(page, page.elements[0].id, c.x, c.y);
    EXPECT_EQ(r.guide_x, c.guide_x);
    EXPECT_NEAR(r.dx, c.dx, 1e-9);
    EXPECT_EQ(r.guide_y, c.guide_y);
    EXPECT_NEAR(r.dy, c.dy, 1e-9);
  }
}

TEST(Snapping, OtherElementsCountWhateverTheirKindAndTiesGoToTheFirstMet) {
  ComicPage page = ComicPage::create(1);
  page.elements = {test::element_at(ElementKind::Panel, 0, 0, 100, 50),
                   test::element_at(ElementKind::Balloon, 200, 400, 80, 40)};
  page.elements[1].isLocked = true;
  // Left edge 196 is 4 from the balloon's start 200; nothing is nearer.
  SnapResult r = snap_to_guides(page, page.elements[0].id, 196, 300);
  EXPECT_EQ(r.guide_x, (std::vector<double>{200}));
  EXPECT_EQ(r.dx, 4);
  // The moving element itself never counts; an unknown id snaps nothing.
  EXPECT_EQ(snap_to_guides(page, page.elements[0].id, 0, 300).guide_x, (std::vector<double>{}));
  EXPECT_EQ(snap_to_guides(page, Uuid::random_v4(), 21, 300), SnapResult{});
  // A tie: the left edge 22 is 4 from the margin 18 and from another element's start
  // 26; the margin comes first.
  page.elements.push_back(test::element_at(ElementKind::Caption, 26, 600, 30, 30));
  r = snap_to_guides(page, page.elements[0].id, 22, 300);
  EXPECT_EQ(r.guide_x, (std::vector<double>{18}));
  EXPECT_EQ(r.dx, -4);
}

}  // namespace
}  // namespace vantrel
