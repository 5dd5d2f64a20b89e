/*
 * Builds pages from templates with build_template_page and checks size, name, colours, links and
 * element frames. The first tests sweep ranges of ids against general rules, and the later ones
 * pin exact values for chosen templates. On the generic pages, ids below 65, elements come in a
 * fixed order of panels, then title, then badge, and the tests index them by that order. Ids are
 * fresh in each build, so whole pages are compared only after normalise has blanked them.
 */
#include "templates/template_page.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "templates/designed_template.h"

namespace vantrel {
namespace {

PageTemplate tpl(int id) { return *PageTemplate::from_id(id); }

// Frames are products of page sizes and fractions, so they are compared within a tolerance instead
// of exactly.
void expect_rect(const CanvasRect& r, double x, double y, double w, double h, double tol = 1e-9) {
  EXPECT_NEAR(r.origin.x, x, tol);
  EXPECT_NEAR(r.origin.y, y, tol);
  EXPECT_NEAR(r.size.width, w, tol);
  EXPECT_NEAR(r.size.height, h, tol);
}

struct Expected {
  double width, height;
  std::size_t elements;
};

// Page size and element count of every id: generic pages hold their panels,
// the title and the badge; designs follow their page table.
Expected expected_page(int id) {
  static const std::map<int, Expected> designs = {
      {65, {612, 792, 3}},   {66, {612, 792, 1}},   {67, {612, 792, 6}},    {68, {720, 1020, 10}},
      {69, {720, 1020, 16}}, {70, {960, 640, 6}},   {71, {720, 936, 6}},    {72, {1080, 364, 8}},
      {73, {1080, 364, 8}},  {74, {720, 936, 15}},  {75, {720, 1030, 11}},  {76, {1080, 710, 5}},
      {77, {720, 960, 15}},  {78, {1080, 370, 9}},  {79, {1080, 370, 5}},   {80, {720, 1000, 10}},
      {81, {720, 990, 12}},  {82, {720, 970, 10}},  {83, {720, 978, 8}},
  };
  // Ids from 65 up must have a row in the table, since at() throws for a missing key. Lower ids
  // derive their count from the panel layout.
  if (id >= 65) return designs.at(id);
  const std::size_t panels = PageTemplate::panel_rects(tpl(id)).size();
  // The blank page has nothing besides its panels, of which there are none. Id 41 adds a lettering
  // and a balloon to the usual title and badge, so its 4 panels give 8 elements.
  const std::size_t extra = id == 0 ? 0 : id == 41 ? 4 : 2;
  if (id == 56 || id == 57 || id == 64) return {720, 720, panels + extra};
  if (id == 58) return {840, 594, panels + extra};
  return {612, 792, panels + extra};
}

// regex_match must cover the whole string, so lower-case digits, a missing # or a trailing alpha
// pair are all refused.
bool valid_hex(const std::string& s) {
  static const std::regex re("#[0-9A-F]{6}");
  return std::regex_match(s, re);
}

// The page with every id blanked and links written as element positions, so
// two builds compare equal when they differ only in their fresh ids.
ComicPage normalise(ComicPage page) {
  // Takes its own copy of the page, so the caller's stays intact. Positions have to be gathered
  // before the loop below blanks the element ids, or the links could no longer be resolved. They
  // start at 1 so that a link to the first element differs from an all-zero id.
  std::map<Uuid, std::uint8_t> position;
  for (std::size_t i = 0; i < page.elements.size(); ++i) position[page.elements[i].id] = static_cast<std::uint8_t>(i + 1);
  page.id = Uuid{};
  for (ComicElement& e : page.elements) {
    e.id = Uuid{};
    if (e.balloonTails)
      for (ComicBalloonTail& t : *e.balloonTails) t.id = Uuid{};
    if (e.artwork && e.artwork->nextBalloonId) {
      Uuid index{};
      // The position goes into the first byte of an otherwise zero id. A link to an id that is not
      // on the page becomes 0xFF, which stays apart from real positions as long as a page has
      // fewer than 255 elements.
      index.bytes[0] = position.count(*e.artwork->nextBalloonId) ? position[*e.artwork->nextBalloonId] : 0xFF;
      e.artwork->nextBalloonId = index;
    }
  }
  return page;
}

TEST(TemplatePage, EveryIdBuildsAWellFormedPage) {
  for (int id = 0; id < kPageTemplateCount; ++id) {
    SCOPED_TRACE(id);
    const ComicPage page = build_template_page(tpl(id), 5);
    const Expected want = expected_page(id);
    EXPECT_EQ(page.width, want.width);
    EXPECT_EQ(page.height, want.height);
    // Stops this test on a wrong count, as the checks after it describe the elements one by one.
    ASSERT_EQ(page.elements.size(), want.elements);
    // Ids 65 to 67 are in the table of designs but still carry the plain page name. Only from 68
    // on does the template's name follow the number, as in "5. Science Story" for id 74.
    EXPECT_EQ(page.name, id >= 68 ? "5. " + std::string(PageTemplate::name(tpl(id))) : std::string("Page 5"));
    EXPECT_TRUE(valid_hex(page.backgroundHex)) << page.backgroundHex;
    EXPECT_FALSE(page.backgroundGradientEndHex.has_value());

    // Starting with the page's own id means an element or tail that reuses it is caught too.
    // Elements and tails share this one set.
    std::set<Uuid> ids = {page.id};
    std::map<Uuid, const ComicElement*> by_id;
    for (const ComicElement& e : page.elements) {
      EXPECT_TRUE(ids.insert(e.id).second) << "element id repeated";
      // The pointers stay valid because page is const and its element vector does not change
      // during the loop body.
      by_id[e.id] = &e;
      if (e.balloonTails) {
        for (const ComicBalloonTail& t : *e.balloonTails) EXPECT_TRUE(ids.insert(t.id).second) << "tail id repeated";
      }
    }
    // A second pass is needed because a link may name an element later in the list, so by_id must
    // be complete first.
    for (const ComicElement& e : page.elements) {
      const CanvasRect& f = e.frame;
      EXPECT_GE(f.origin.x, -1e-9);
      EXPECT_GE(f.origin.y, -1e-9);
      EXPECT_LE(f.origin.x + f.size.width, page.width + 1e-9);
      EXPECT_LE(f.origin.y + f.size.height, page.height + 1e-9);
      EXPECT_TRUE(valid_hex(e.fillHex)) << e.fillHex;
      EXPECT_TRUE(valid_hex(e.strokeHex)) << e.strokeHex;
      if (e.kind == ElementKind::Balloon) {
        // The list must be present but may be empty.
        EXPECT_TRUE(e.balloonTails.has_value()) << "balloon without a tail list";
      }
      if (e.artwork) {
        EXPECT_TRUE(valid_hex(e.artwork->textHex)) << e.artwork->textHex;
        if (e.artwork->gradientEndHex) {
          EXPECT_TRUE(valid_hex(*e.artwork->gradientEndHex));
        }
        if (e.artwork->nextBalloonId) {
          // Has to be an ASSERT: on an unknown id, the operator[] in the next check would insert a
          // null pointer and then dereference it.
          ASSERT_TRUE(by_id.count(*e.artwork->nextBalloonId)) << "link leaves the page";
          EXPECT_EQ(by_id[*e.artwork->nextBalloonId]->kind, ElementKind::Balloon);
          EXPECT_NE(*e.artwork->nextBalloonId, e.id);
        }
      }
    }
    // A second build with the same arguments must match in everything but its ids, including which
    // element each link points to.
    EXPECT_EQ(normalise(page), normalise(build_template_page(tpl(id), 5)));
  }
}

TEST(TemplatePage, GenericPanelsFillTheMarginsBelowTheTitleBand) {
  for (int id = 0; id < 65; ++id) {
    SCOPED_TRACE(id);
    const ComicPage page = build_template_page(tpl(id), 1);
    // The margin is 28 on every side, and the title band takes the space down to 98. On a 612 x
    // 792 page this leaves panels an area of 556 x 666.
    const double top = id == 0 ? 28 : 98;
    for (const ComicElement& e : page.elements) {
      // The title and badge sit inside the band, above the panels' top limit, so they are left
      // out.
      if (e.kind != ElementKind::Panel) continue;
      EXPECT_GE(e.frame.origin.x, 28 - 1e-9);
      EXPECT_GE(e.frame.origin.y, top - 1e-9);
      EXPECT_LE(e.frame.origin.x + e.frame.size.width, page.width - 28 + 1e-9);
      EXPECT_LE(e.frame.origin.y + e.frame.size.height, page.height - 28 + 1e-9);
    }
  }
}

TEST(TemplatePage, BlankAndTwoColumns) {
  const ComicPage blank = build_template_page(tpl(0), 9);
  EXPECT_EQ(blank.name, "Page 9");
  EXPECT_EQ(blank.backgroundHex, "#FFFDF9");
  EXPECT_EQ(blank.texture, PageTexture::None);
  EXPECT_TRUE(blank.elements.empty());

  const ComicPage two = build_template_page(tpl(1), 1);
  ASSERT_EQ(two.elements.size(), 4u);
  // The layout's fractions are scaled to the panel area: 0.486 * 556 = 270.216 wide, and the
  // second column starts at 28 + 0.514 * 556 = 313.784.
  expect_rect(two.elements[0].frame, 28, 98, 270.216, 666);
  expect_rect(two.elements[1].frame, 313.784, 98, 270.216, 666);
  EXPECT_EQ(two.elements[0].fillHex, "#E9EEF5");
  EXPECT_EQ(two.elements[1].fillHex, "#DDE7F5");

  // The title and badge come from the factory, with the group's keys on top.
  const ComicElement& title = two.elements[2];
  EXPECT_EQ(title.kind, ElementKind::Lettering);
  EXPECT_EQ(title.text, "TWO COLUMNS");
  // The title's width depends on the page's: 612 - 226 = 386. It ends at 414, which leaves 20
  // before the badge at 434.
  expect_rect(title.frame, 28, 14, 386, 56);
  EXPECT_EQ(title.fillHex, "#1F2328");
  EXPECT_EQ(title.strokeHex, "#1F2328");
  EXPECT_EQ(title.strokeWidth, 1.5);
  EXPECT_EQ(title.letteringWarp, 0.0);
  EXPECT_EQ(title.letteringDepth, 2.0);
  EXPECT_EQ(title.fontSize, 30.0);
  EXPECT_EQ(title.rotationDegrees, 0.0);
  ASSERT_TRUE(title.artwork);
  EXPECT_FALSE(title.artwork->gradientEndHex.has_value());  // the factory's gradient removed
  EXPECT_TRUE(title.artwork->shadow);
  EXPECT_EQ(title.artwork->textHex, "#FFFFFF");
  const ComicElement& badge = two.elements[3];
  EXPECT_EQ(badge.kind, ElementKind::Caption);
  EXPECT_EQ(badge.text, "ADD YOUR STORY");
  expect_rect(badge.frame, 434, 22, 150, 38);
  EXPECT_EQ(badge.fillHex, "#1F2328");
  EXPECT_EQ(badge.cornerRadius, 4.0);
  EXPECT_EQ(badge.fontSize, 14.0);
  EXPECT_EQ(badge.artwork->shape, BalloonShape::Box);

  // This layout has three panels, so index 3 is the title. It shows the template's name in
  // capitals.
  EXPECT_EQ(build_template_page(tpl(4), 1).elements[3].text, "HERO + SIDEBAR");
}

TEST(TemplatePage, FiveStoryBeatsPaperEveryThirdPanel) {
  const ComicPage page = build_template_page(tpl(17), 1);
  EXPECT_EQ(page.texture, PageTexture::Newsprint);
  EXPECT_EQ(page.backgroundHex, "#FFF9EC");
  ASSERT_EQ(page.elements.size(), 7u);
  // The rows take 0.31, 0.324 and 0.31 of the height 666 with gaps of 0.028. The middle row
  // therefore starts at 98 + 0.338 * 666 = 323.108 and the last at 98 + 0.69 * 666 = 557.54.
  const double frames[5][4] = {{28, 98, 270.216, 206.46},
                               {313.784, 98, 270.216, 206.46},
                               {28, 323.108, 556, 215.784},
                               {28, 557.54, 270.216, 206.46},
                               {313.784, 557.54, 270.216, 206.46}};
  // There are four fills, and the fifth panel starts over with the first one.
  const char* fills[5] = {"#F7D995", "#FBE9BD", "#DCE7F5", "#F3CAD2", "#F7D995"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const ComicElement& p = page.elements[static_cast<std::size_t>(i)];
    expect_rect(p.frame, frames[i][0], frames[i][1], frames[i][2], frames[i][3]);
    EXPECT_EQ(p.fillHex, fills[i]);
    // The paper pattern goes by panel index, on 0 and 3, independently of the cycle of four fills.
    EXPECT_EQ(p.fillPattern, (i == 0 || i == 3) ? FillPattern::Paper : FillPattern::None);
  }
  EXPECT_EQ(page.elements[6].text, "A NEW STORY!");
  EXPECT_EQ(page.elements[6].fillHex, "#155BD0");
}

TEST(TemplatePage, ActionSplashHasItsEightElements) {
  const ComicPage page = build_template_page(tpl(41), 2);
  ASSERT_EQ(page.elements.size(), 8u);
  const ElementKind kinds[8] = {ElementKind::Panel,     ElementKind::Panel,   ElementKind::Panel,
                                ElementKind::Panel,     ElementKind::Lettering, ElementKind::Caption,
                                ElementKind::Lettering, ElementKind::Balloon};
  // Fixes the order first, because the checks below pick the title, badge, lettering and balloon
  // by index 4 to 7.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(page.elements[i].kind, kinds[i]) << i;
  // The splash panel spans the full 556 and takes 0.72 of the height: 0.72 * 666 = 479.52.
  expect_rect(page.elements[0].frame, 28, 98, 556, 479.52);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(page.elements[i].fillPattern, i % 2 == 0 ? FillPattern::Speedlines : FillPattern::Halftone);

  const ComicElement& title = page.elements[4];
  EXPECT_EQ(title.text, "ACTION SPLASH");
  EXPECT_EQ(title.fillHex, "#FF6B57");
  EXPECT_EQ(title.strokeWidth, 2.5);
  EXPECT_EQ(title.letteringWarp, 0.22);
  EXPECT_EQ(title.letteringDepth, 5.0);
  EXPECT_EQ(title.artwork->gradientEndHex, "#FFE064");
  EXPECT_EQ(page.elements[5].text, "LET'S GO!");
  EXPECT_EQ(page.elements[5].artwork->shape, BalloonShape::Slant);

  const ComicElement& kapow = page.elements[6];
  EXPECT_EQ(kapow.text, "KAPOW!");
  expect_rect(kapow.frame, 344, 288, 230, 110);
  EXPECT_EQ(kapow.fillHex, "#FFD60A");
  EXPECT_EQ(kapow.fontSize, 48.0);
  EXPECT_EQ(kapow.rotationDegrees, -7.0);
  EXPECT_EQ(kapow.letteringWarp, 0.35);
  EXPECT_EQ(kapow.letteringDepth, 6.0);

  const ComicElement& look = page.elements[7];
  EXPECT_EQ(look.text, "LOOK OUT!");
  expect_rect(look.frame, 52, 126, 180, 100);
  EXPECT_EQ(look.artwork->shape, BalloonShape::Burst);
  EXPECT_EQ(look.artwork->gradientEndHex, "#FFE064");
  // Both assertions guard the front() below, which needs a list that exists and is not empty.
  ASSERT_TRUE(look.balloonTails);
  ASSERT_EQ(look.balloonTails->size(), 1u);
  const ComicBalloonTail& tail = look.balloonTails->front();
  EXPECT_EQ(tail.tip, (CanvasPoint{0.75, 1.38}));
  EXPECT_EQ(tail.anchor, 0.38);
  EXPECT_EQ(tail.length, 0.28);
  EXPECT_EQ(tail.width, 0.24);
  EXPECT_EQ(tail.bend, 0.0);
  EXPECT_FALSE(tail.isReversed);
  EXPECT_EQ(tail.style, TailStyle::Lightning);
}

TEST(TemplatePage, PageSizesVariantsAndGroups) {
  const ComicPage board = build_template_page(tpl(58), 1);
  EXPECT_EQ(board.backgroundHex, "#F6FBFF");
  EXPECT_EQ(board.texture, PageTexture::Halftone);
  // With three panels, index 3 is the title, and its width follows the wider page: 840 - 226 =
  // 614. The first panel fills the page between the margins, 840 - 56 = 784.
  EXPECT_EQ(board.elements[3].frame.size.width, 614.0);
  EXPECT_EQ(board.elements[0].frame.size.width, 784.0);
  const ComicPage carousel = build_template_page(tpl(64), 1);
  EXPECT_EQ(carousel.backgroundHex, "#F6FBFF");
  // Five panels put the title at index 5 and the badge at 6. On a page 720 wide the title gets 720
  // - 226 = 494.
  EXPECT_EQ(carousel.elements[5].frame.size.width, 494.0);
  EXPECT_EQ(carousel.elements[6].fillHex, "#6A4C93");

  const ComicPage nine = build_template_page(tpl(6), 1);
  const char* fills[4] = {"#E9EEF5", "#DDE7F5", "#F0E7DC", "#D8F1E5"};
  // Nine panels share four fills, so panels 0, 4 and 8 look alike.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(nine.elements[i].fillHex, fills[i % 4]);

  const ComicPage prints = build_template_page(tpl(33), 1);
  for (std::size_t i = 0; i < 4; ++i) {
    const ComicElement& p = prints.elements[i];
    EXPECT_EQ(p.strokeHex, "#FFFFFF");
    EXPECT_EQ(p.strokeWidth, 7.0);
    // Neighbours tilt in opposite directions, starting with -2.5 on the first panel.
    EXPECT_EQ(p.rotationDegrees, i % 2 == 0 ? -2.5 : 2.5);
    ASSERT_TRUE(p.artwork);
    EXPECT_EQ(p.artwork->shape, BalloonShape::Box);
    EXPECT_TRUE(p.artwork->shadow);
  }
  EXPECT_EQ(prints.elements[4].artwork->gradientEndHex, "#0347AA");

  const ComicPage duel = build_template_page(tpl(46), 1);
  // Corners run from top left through top right and bottom right to bottom left, as fractions of
  // the panel. Even panels have the right edge slanted in to 0.92 at the bottom, odd ones the left
  // edge slanted in to 0.08 at the top.
  const std::vector<CanvasPoint> pulled = {{0, 0}, {1, 0}, {0.92, 1}, {0, 1}};
  const std::vector<CanvasPoint> pushed = {{0.08, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(duel.elements[i].freeformPoints, i % 2 == 0 ? pulled : pushed);
}

}  // namespace
}  // namespace vantrel
