/*
 * Feeds short scripts to build_pages_from_script and checks the comic pages that come back: how
 * many panels each page gets, where the title and the entries land, and in what style. Elements
 * are read by index, so their order is part of what is tested: a page's panels come first, then
 * the entries in script order. Positions are page coordinates on a 612 by 792 page. The last test
 * runs panel_frames by itself on a hand-made element list.
 */
#include "script/script_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

void expect_rect(const CanvasRect& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.origin.x, x, 1e-9);
  EXPECT_NEAR(r.origin.y, y, 1e-9);
  EXPECT_NEAR(r.size.width, w, 1e-9);
  EXPECT_NEAR(r.size.height, h, 1e-9);
}

// Each heading is followed by one speech line, so a script panel yields one balloon and the test
// below can equate balloon and panel counts.
std::string script_of(int panels, bool title) {
  std::string s = title ? "Title: The Heist\n" : "";
  for (int i = 1; i <= panels; ++i) s += "Panel " + std::to_string(i) + "\nBob: line " + std::to_string(i) + "\n";
  return s;
}

std::size_t count_kind(const ComicPage& page, ElementKind kind) {
  std::size_t n = 0;
  for (const ComicElement& e : page.elements) n += e.kind == kind;
  return n;
}

TEST(ScriptPages, PanelCountsChooseTemplatesSixToAPage) {
  struct Case {
    int panels;
    bool title;
    std::vector<std::size_t> page_panels;  // panel elements per page (the template's panel count)
  };
  const Case cases[] = {
      {0, false, {}},        {0, true, {1}},       {1, false, {1}},      {2, true, {2}},
      {3, false, {3}},       {4, false, {4}},      {5, false, {5}},      {6, true, {6}},
      {7, true, {6, 1}},     {12, false, {6, 6}},  {13, true, {6, 6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panels);
    // Numbering starts at 4, not 1, so ignoring the argument would fail the name check. Thirteen
    // panels give pages of 6, 6 and 1, named Page 4, Page 5 and Page 6.
    const std::vector<ComicPage> pages = build_pages_from_script(script_of(c.panels, c.title), 4);
    ASSERT_EQ(pages.size(), c.page_panels.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
      const ComicPage& p = pages[k];
      EXPECT_EQ(p.name, "Page " + std::to_string(4 + k));
      EXPECT_EQ(p.width, 612.0);
      EXPECT_EQ(p.height, 792.0);
      EXPECT_EQ(count_kind(p, ElementKind::Panel), c.page_panels[k]);
      EXPECT_LE(count_kind(p, ElementKind::Panel), 6u);
      EXPECT_EQ(count_kind(p, ElementKind::Caption), 0u);  // no template badge
      EXPECT_EQ(count_kind(p, ElementKind::Lettering), (k == 0 && c.title) ? 1u : 0u);
      // One balloon per script panel on this page (a title-only page has none).
      EXPECT_EQ(count_kind(p, ElementKind::Balloon), c.panels == 0 ? 0u : c.page_panels[k]);
    }
  }
  EXPECT_TRUE(build_pages_from_script(" \n\r\n\u3000", 1).empty());
}

TEST(ScriptPages, TitleLetteringOnTheFirstPage) {
  const std::vector<ComicPage> pages = build_pages_from_script("Title: The Heist", 1);
  ASSERT_EQ(pages.size(), 1u);
  const ComicPage& page = pages[0];
  ASSERT_EQ(page.elements.size(), 2u);
  // The panel leaves 28 at the left, right and bottom: 28 + 556 = 584 and 98 + 666 = 764. Its top
  // at 98 clears the title, which ends at 14 + 58 = 72.
  expect_rect(page.elements[0].frame, 28, 98, 556, 666);
  const ComicElement& title = page.elements[1];
  EXPECT_EQ(title.kind, ElementKind::Lettering);
  EXPECT_EQ(title.text, "The Heist");
  expect_rect(title.frame, 36, 14, 540, 58);
  EXPECT_EQ(title.fontSize, 46.0);
  EXPECT_EQ(title.fillHex, "#FFE064");
  EXPECT_EQ(title.rotationDegrees, -6.0);
}

TEST(ScriptPages, EntriesOnAFullPagePanel) {
  const std::vector<ComicPage> pages = build_pages_from_script(
      "Caption: One\nSFX: BOOM\nA: one\nB: two\nThought: three\nC: four!!\nCaption: Two", 1);
  ASSERT_EQ(pages.size(), 1u);
  const auto& e = pages[0].elements;
  // One panel plus seven entries. The sound effect hangs from the panel's bottom right corner, 12
  // in from the right (352 + 220 = 572) and 14 up from the bottom (692 + 58 = 750).
  ASSERT_EQ(e.size(), 8u);
  expect_rect(e[1].frame, 40, 108, 260, 44);
  EXPECT_EQ(e[1].kind, ElementKind::Caption);
  EXPECT_EQ(e[1].fontSize, 14.5);
  EXPECT_EQ(e[1].fillHex, "#155BD0");
  expect_rect(e[2].frame, 352, 692, 220, 58);
  EXPECT_EQ(e[2].kind, ElementKind::Lettering);
  EXPECT_EQ(e[2].fillHex, "#FFCA27");
  EXPECT_EQ(e[2].fontSize, 34.0);
  EXPECT_EQ(e[2].rotationDegrees, -6.0);
  // The sound effect before them does not shift the balloons.
  const double spots[4][2] = {{42, 114}, {350, 114}, {42, 172}, {350, 172}};
  const BalloonShape shapes[4] = {BalloonShape::Oval, BalloonShape::Oval, BalloonShape::Thought, BalloonShape::Burst};
  for (std::size_t b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    const ComicElement& balloon = e[3 + b];
    EXPECT_EQ(balloon.kind, ElementKind::Balloon);
    expect_rect(balloon.frame, spots[b][0], spots[b][1], 220, 74);
    EXPECT_EQ(balloon.artwork->shape, shapes[b]);
    EXPECT_EQ(balloon.fontSize, 13.5);
    EXPECT_EQ(balloon.fillHex, "#FFFFFF");
    EXPECT_EQ(balloon.fontName, "RedHatText");
    ASSERT_TRUE(balloon.balloonTails);
    EXPECT_EQ(balloon.balloonTails->size(), 1u);
  }
  EXPECT_EQ(e[6].text, "four!!");
  // Both captions share one spot, the second in front.
  EXPECT_EQ(e[7].text, "Two");
  EXPECT_EQ(e[7].frame, e[1].frame);
}

TEST(ScriptPages, SixPanelPageGeometryAndBottomLimit) {
  std::string script = "Panel 1\nCaption: c\nSFX: s\n";
  for (int i = 0; i < 6; ++i) script += "Bob: " + std::to_string(i) + "\n";
  for (int i = 2; i <= 6; ++i) script += "Panel " + std::to_string(i) + "\n";
  const std::vector<ComicPage> pages = build_pages_from_script(script, 1);
  ASSERT_EQ(pages.size(), 1u);
  const auto& e = pages[0].elements;
  // Six panels, then the eight entries of panel 1, since the other five have none.
  ASSERT_EQ(e.size(), 6u + 8u);
  expect_rect(e[0].frame, 28, 98, 270.216, 209.56799999999998);
  // In this narrower panel widths follow the panel: 0.72 of 270.216 for the caption, 0.6 for the
  // sound effect and 0.62 for a balloon. On the full-page panel they were 260, 220 and 220.
  expect_rect(e[6].frame, 40, 108, 194.55552, 44);
  expect_rect(e[7].frame, 124.0864, 235.56799999999998, 162.1296, 58);
  const double xs[2] = {42, 116.68208000000001};
  // Rows step by 58, so the third would start at 230. It is held at 221.568 instead, which leaves
  // 12 between the balloon's end at 295.568 and the panel's bottom at 307.568.
  const double ys[6] = {114, 114, 172, 172, 221.56799999999998, 221.56799999999998};
  for (std::size_t b = 0; b < 6; ++b) expect_rect(e[8 + b].frame, xs[b % 2], ys[b], 167.53392, 74);
}

TEST(ScriptPages, PanelFramesListsPanelsInOrder) {
  std::vector<ComicElement> list(3);
  list[0].kind = ElementKind::Panel;
  // The x values 1 and 3 mark which element a returned frame came from.
  list[0].frame.origin.x = 1;
  list[1].kind = ElementKind::Balloon;
  list[2].kind = ElementKind::Panel;
  list[2].frame.origin.x = 3;
  const auto frames = panel_frames(list);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].origin.x, 1);
  EXPECT_EQ(frames[1].origin.x, 3);
}

}  // namespace
}  // namespace vantrel
