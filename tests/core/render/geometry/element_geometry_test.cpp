/*
 * Checks the step from a page element to drawable paths: an optional body and a list of tail
 * paths, both in page coordinates. The artwork's shape or, without artwork, the element's kind
 * selects the body, while tails come from the list or from the older single-tail keys. One tail
 * may add several paths or none, so the size of g.tails is not a count of tails. The last tests
 * feed degenerate and extreme frames.
 */
#include "render/geometry/element_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

// Without a shape the artwork stays unset, which is what lets the kind decide the outline.
ComicElement balloon(std::optional<BalloonShape> shape = std::nullopt) {
  ComicElement e;
  e.kind = ElementKind::Balloon;
  e.frame = {{10, 20}, {100, 60}};
  if (shape) {
    e.artwork.emplace();
    e.artwork->shape = *shape;
  }
  return e;
}

// Sets no explicit tip, so it is derived: x is the anchor and y is 1 + length, in fractions of the
// frame. In the frame above, anchor 0.4 gives the tip (10 + 40, 20 + 1.3 × 60) = (50, 98).
ComicBalloonTail pointed_tail(double anchor) {
  ComicBalloonTail t;
  t.anchor = anchor;
  t.length = 0.3;
  t.style = TailStyle::Pointed;
  return t;
}

// One move or line per point plus a single close, so this holds only for a path with one closed
// outline. An empty path would wrap around, as the result is unsigned.
std::size_t point_count(const Path& p) { return p.command_count() - 1; }  // minus the close

TEST(ElementGeometry, OutlineShapeFollowsArtworkOrKind) {
  ComicElement caption = balloon();
  caption.kind = ElementKind::Caption;
  EXPECT_EQ(outline_shape(caption), BalloonShape::Box);
  EXPECT_EQ(outline_shape(balloon()), BalloonShape::Oval);
  EXPECT_EQ(outline_shape(balloon(BalloonShape::Burst)), BalloonShape::Burst);
  auto g = element_geometry(caption);
  ASSERT_TRUE(g.body);
  EXPECT_EQ(point_count(*g.body), 4u);
  // The unit corners scaled by 100 x 60 and moved by (10, 20).
  EXPECT_EQ(g.body->bounds(), (PathBounds{10, 20, 110, 80}));
  EXPECT_EQ(point_count(*element_geometry(balloon(), {}).body), 144u);
}

TEST(ElementGeometry, HeadlineHasNoBodyButKeepsItsTails) {
  ComicElement e = balloon(BalloonShape::Headline);
  e.balloonTails = std::vector<ComicBalloonTail>{pointed_tail(0.4)};
  const auto g = element_geometry(e);
  EXPECT_FALSE(g.body);
  ASSERT_EQ(g.tails.size(), 1u);
  EXPECT_EQ(point_count(g.tails[0]), 3u);
}

TEST(ElementGeometry, OnlyTheFirstTwelveTailsAreDrawn) {
  ComicElement e = balloon();
  std::vector<ComicBalloonTail> tails;
  // Anchors run from 0 to 0.70, so each tip has its own x and shows which tail a path came from.
  for (int i = 0; i < 15; ++i) tails.push_back(pointed_tail(0.05 * i));
  e.balloonTails = tails;
  const auto g = element_geometry(e);
  ASSERT_EQ(g.tails.size(), 12u);
  // In order: tail 11's tip, not tail 14's, ends the list.
  const auto tip = g.tails[11].points()[1];
  // Point 1 of a pointed tail is its tip. Tail 11 has anchor 0.55, hence x = 65; tail 14 would
  // give 80.
  EXPECT_NEAR(tip.x, 10 + 0.55 * 100, 1e-4);
}

TEST(ElementGeometry, DotsTailGivesFourPathsAndTipAtCentreNone) {
  ComicElement e = balloon(BalloonShape::Box);
  ComicBalloonTail dots = pointed_tail(0.7);
  dots.style = TailStyle::Dots;
  ComicBalloonTail centre;
  // The centre of the frame leaves the tail no direction, so it adds no path and all four below
  // belong to the dots.
  centre.tip = CanvasPoint{0.5, 0.5};
  e.balloonTails = std::vector<ComicBalloonTail>{centre, dots};
  const auto g = element_geometry(e);
  ASSERT_EQ(g.tails.size(), 4u);
  for (const Path& p : g.tails) EXPECT_EQ(point_count(p), 24u);
}

TEST(ElementGeometry, EffectiveTailsComeFromTheSingleTailKeys) {
  ComicElement e = balloon();
  e.balloonTailAnchor = 0.5;  // no list: one curved tail from the old keys
  const auto g = element_geometry(e);
  ASSERT_EQ(g.tails.size(), 1u);
  EXPECT_EQ(point_count(g.tails[0]), 49u);
  e.balloonTails = std::vector<ComicBalloonTail>{};  // an empty list means no tails
  EXPECT_TRUE(element_geometry(e).tails.empty());
  ComicElement caption = balloon();
  caption.kind = ElementKind::Caption;
  caption.balloonTails = std::vector<ComicBalloonTail>{pointed_tail(0.4)};
  // The same tail is drawn on a balloon, so here the caption's kind alone suppresses it.
  EXPECT_TRUE(element_geometry(caption).tails.empty());
}

TEST(ElementGeometry, ZeroOrNaNFrameActsAsOnePoint) {
  const double sides[] = {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()};
  for (double side : sides) {
    ComicElement e = balloon(BalloonShape::Box);
    e.frame = {{3, 4}, {side, side}};
    e.balloonTails = std::vector<ComicBalloonTail>{pointed_tail(0.5)};
    const auto g = element_geometry(e);
    ASSERT_TRUE(g.body) << side;
    // A side that is zero, negative or NaN is raised to 1, giving a body from (3, 4) to (4, 5).
    EXPECT_EQ(g.body->bounds(), (PathBounds{3, 4, 4, 5})) << side;
    ASSERT_EQ(g.tails.size(), 1u) << side;
    EXPECT_NEAR(g.tails[0].points()[1].y, 4 + 1.3, 1e-6);  // tip 0.3 frame heights below
  }
  // Each side is raised by itself: 0.5 becomes 1 while 7 is kept.
  EXPECT_EQ(effective_frame_size(CanvasRect{{0, 0}, {0.5, 7}}), (CanvasSize{1, 7}));
}

TEST(ElementGeometry, HostileNumbersNeverCrash) {
  const double bad[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300, 1e-300};
  for (double v : bad) {
    for (int field = 0; field < 4; ++field) {
      for (int shape = 0; shape < 10; ++shape) {
        ComicElement e = balloon(static_cast<BalloonShape>(shape));
        // Pointers into this round's element, so one loop can spoil one frame number at a time.
        double* fields[] = {&e.frame.origin.x, &e.frame.origin.y, &e.frame.size.width, &e.frame.size.height};
        *fields[field] = v;
        ComicBalloonTail t = pointed_tail(0.2);
        t.style = TailStyle::Dots;
        e.balloonTails = std::vector<ComicBalloonTail>{t, pointed_tail(v)};
        const auto g = element_geometry(e);
        // At most four paths from the dots and one from the pointed tail.
        EXPECT_LE(g.tails.size(), 5u);
        // No body is an acceptable answer; one that is returned must have a finite width.
        if (g.body) {
          EXPECT_TRUE(std::isfinite(g.body->bounds().width()));
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
