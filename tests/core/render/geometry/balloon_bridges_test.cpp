/*
 * Checks how links between balloons become the curved bands that join them. A test builds a page,
 * sets links through the artwork of its elements, then asks balloon_bridges for a map from balloon
 * id to bands. A band is filed under whichever of its two balloons comes first on the page, yet
 * its start, fill and opacity come from the balloon that holds the link. Page order therefore
 * matters as much as link direction.
 */
#include "render/geometry/balloon_bridges.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

// A fresh random id per element keeps links unambiguous; the test of equal ids has to copy one on
// purpose.
ComicElement element(ElementKind kind, double x, double y, double w, double h) {
  ComicElement e;
  e.id = Uuid::random_v4();
  e.kind = kind;
  e.frame = {{x, y}, {w, h}};
  return e;
}

// emplace() replaces the whole artwork, so a second call on the same element drops its earlier
// link. Only the id of `to` is copied, so `to` may be a temporary that is on no page.
void link(ComicElement& from, const ComicElement& to, double bend = 0.0) {
  from.artwork.emplace();
  from.artwork->nextBalloonId = to.id;
  from.artwork->bridgeBend = bend;
}

// Page: 0 panel, 1 balloon A, 2 caption, 3 panel, 4 balloon B.
ComicPage page_with_a_and_b() {
  // The balloons sit at indexes 1 and 4 with other kinds around them. Their centres are (50, 20)
  // for A and (230, 140) for B.
  ComicPage p;
  p.elements.push_back(element(ElementKind::Panel, 0, 0, 300, 300));
  p.elements.push_back(element(ElementKind::Balloon, 0, 0, 100, 40));
  p.elements.push_back(element(ElementKind::Caption, 0, 200, 100, 40));
  p.elements.push_back(element(ElementKind::Panel, 0, 0, 10, 10));
  p.elements.push_back(element(ElementKind::Balloon, 200, 100, 60, 80));
  return p;
}

TEST(BalloonBridges, OneLinkFilesOneBandUnderTheEarlierBalloon) {
  ComicPage p = page_with_a_and_b();
  // These references point into the vector, so nothing may be added to p.elements while they are
  // in use.
  ComicElement& a = p.elements[1];
  ComicElement& b = p.elements[4];
  a.fillHex = "#ABCDEF";
  a.strokeHex = "#123456";
  a.strokeWidth = 3;
  a.opacity = 0.9;
  b.opacity = 0.4;
  link(b, a, 0.5);  // B (later) points at A
  const BridgeMap map = balloon_bridges(p);
  ASSERT_EQ(map.size(), 1u);
  ASSERT_EQ(map.count(a.id), 1u);
  const BalloonBridge& br = map.at(a.id)[0];
  EXPECT_EQ(br.start, (CanvasPoint{230, 140}));  // source B's centre
  EXPECT_EQ(br.end, (CanvasPoint{50, 20}));
  // midpoint (140, 80) + 0.5 × (−dy, dx) with (dx, dy) = (−180, −120)
  EXPECT_EQ(br.control, (CanvasPoint{140 + 60, 80 - 90}));
  EXPECT_DOUBLE_EQ(br.width, 4.0);  // max(min(80, 40), 22) × 0.1
  // A was given another fill and opacity 0.9, so these two checks tell the source's values from
  // those of the balloon the band is filed under.
  EXPECT_EQ(br.fill_hex, b.fillHex);
  EXPECT_DOUBLE_EQ(br.opacity, 0.4);
}

TEST(BalloonBridges, TwoWayLinksGiveTwoBandsUnderTheEarlierOne) {
  ComicPage p = page_with_a_and_b();
  p.elements[1].fillHex = "#111111";
  p.elements[4].fillHex = "#444444";
  link(p.elements[1], p.elements[4]);
  link(p.elements[4], p.elements[1]);
  const BridgeMap map = balloon_bridges(p);
  ASSERT_EQ(map.size(), 1u);
  const auto& list = map.at(p.elements[1].id);
  ASSERT_EQ(list.size(), 2u);
  // Bands under one key follow the page order of their sources: A's own link first, then B's.
  EXPECT_EQ(list[0].fill_hex, "#111111");
  EXPECT_EQ(list[1].fill_hex, "#444444");
}

TEST(BalloonBridges, SelfLinksCaptionsAndMissingIdsGiveNothing) {
  ComicPage p = page_with_a_and_b();
  link(p.elements[1], p.elements[1]);  // itself
  link(p.elements[4], p.elements[2]);  // a caption
  EXPECT_TRUE(balloon_bridges(p).empty());
  link(p.elements[4], element(ElementKind::Balloon, 0, 0, 1, 1));  // not on the page
  EXPECT_TRUE(balloon_bridges(p).empty());
  // A caption holding a link is not a source either.
  link(p.elements[2], p.elements[4]);
  // B is a valid target here, so the caption's kind is the only reason this link gives nothing.
  EXPECT_TRUE(balloon_bridges(p).empty());
}

TEST(BalloonBridges, WidthFloorAndNaNHeights) {
  ComicPage p = page_with_a_and_b();
  p.elements[1].frame.size.height = 10;
  // Comparisons with NaN are false, so a minimum built on one depends on the order of its
  // operands; the source's usable height has to win.
  p.elements[4].frame.size.height = std::numeric_limits<double>::quiet_NaN();
  link(p.elements[1], p.elements[4], 7.0);  // bend clamped to 1
  const auto map = balloon_bridges(p);
  const BalloonBridge& br = map.at(p.elements[1].id)[0];
  EXPECT_DOUBLE_EQ(br.width, 2.2);  // the source's 10 is taken, floored to 22
  // Fresh pages, because a NaN height can spread to the control point and NaN equals nothing. At
  // bend 1 the control is (140, 80) + (−120, 180) = (20, 260); an unclamped 7 would give (−700,
  // 1340).
  ComicPage q = page_with_a_and_b();
  link(q.elements[1], q.elements[4], 1.0);
  // Copied by value, since the map it comes from is gone at the end of this statement.
  const BalloonBridge ref = balloon_bridges(q).at(q.elements[1].id)[0];
  ComicPage r = page_with_a_and_b();
  link(r.elements[1], r.elements[4], 7.0);
  EXPECT_EQ(balloon_bridges(r).at(r.elements[1].id)[0].control, ref.control);
}

TEST(BalloonBridges, ALaterBalloonWithTheSameIdIsTheTarget) {
  ComicPage p = page_with_a_and_b();
  ComicElement twin = element(ElementKind::Balloon, 500, 500, 20, 20);
  twin.id = p.elements[4].id;
  p.elements.push_back(twin);
  link(p.elements[1], p.elements[4]);
  const auto map = balloon_bridges(p);
  // The twin's centre, 500 + 20 / 2 on both axes: the last balloon with the id wins over B at
  // (230, 140).
  EXPECT_EQ(map.at(p.elements[1].id)[0].end, (CanvasPoint{510, 510}));
}

}  // namespace
}  // namespace vantrel
