/*
 * Pins the designed page templates, ids 65 and up, to their expected elements, positions and
 * styles. The first tests sweep every design for element counts, names and textures, and the later
 * ones build a single design and check its geometry or its balloon links. build_designed_template
 * is called directly where the question is whether a design exists or what it holds; elsewhere
 * pages come through build_template_page. Elements are addressed by index, so inserting or
 * reordering one in a design shifts the expectations here. Outline points are fractions of the
 * element's frame, while frames are in page coordinates.
 */
#include "templates/designed_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/document_json.h"
#include "templates/template_page.h"

namespace vantrel {
namespace {

// Dereferences the lookup without a check, so pass only ids that exist; the sweeps stay below
// kPageTemplateCount.
PageTemplate tpl(int id) { return *PageTemplate::from_id(id); }

// The tolerance can be widened for expected values that were written down rounded.
void expect_rect(const CanvasRect& r, double x, double y, double w, double h, double tol = 1e-9) {
  EXPECT_NEAR(r.origin.x, x, tol);
  EXPECT_NEAR(r.origin.y, y, tol);
  EXPECT_NEAR(r.size.width, w, tol);
  EXPECT_NEAR(r.size.height, h, tol);
}

// A failed ASSERT leaves this helper but not the calling test. The two checks here come first
// because the loop dereferences the optional and indexes it by the wanted size.
void expect_points(const std::optional<std::vector<CanvasPoint>>& got, const std::vector<CanvasPoint>& want) {
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR((*got)[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR((*got)[i].y, want[i].y, 1e-9) << i;
  }
}

// Returns the element count when the id is not on the page. That is never a valid index, so a link
// to a missing balloon fails the comparison instead of matching by accident.
std::size_t index_of(const ComicPage& page, const Uuid& id) {
  for (std::size_t i = 0; i < page.elements.size(); ++i)
    if (page.elements[i].id == id) return i;
  return page.elements.size();
}

TEST(DesignedTemplate, OnlyIds65To83AreDesigned) {
  // The loop runs to the end of the template table, so a template added after the last id must be
  // designed as well or this test fails.
  for (int id = 0; id < kPageTemplateCount; ++id)
    EXPECT_EQ(build_designed_template(tpl(id), 1).has_value(), id >= 65) << id;
}

TEST(DesignedTemplate, KindCountsShadowsAndLinksOfEveryDesign) {
  // A link is counted at the balloon it starts from, so a chain of three balloons adds two. Design
  // 70 has one such chain and one pair, which makes 3 links from 5 balloons.
  struct Counts {
    int panels, balloons, captions, letterings, links;
  };
  const std::map<int, Counts> want = {
      {65, {3, 0, 0, 0, 0}}, {66, {1, 0, 0, 0, 0}},  {67, {6, 0, 0, 0, 0}}, {68, {3, 2, 4, 1, 0}},
      {69, {5, 0, 5, 6, 0}}, {70, {1, 5, 0, 0, 3}},  {71, {1, 1, 1, 3, 0}}, {72, {2, 5, 0, 1, 1}},
      {73, {2, 4, 0, 2, 0}}, {74, {6, 5, 4, 0, 1}},  {75, {4, 4, 2, 1, 0}}, {76, {3, 0, 1, 1, 0}},
      {77, {9, 1, 3, 2, 0}}, {78, {3, 3, 0, 3, 0}},  {79, {1, 1, 1, 2, 0}}, {80, {3, 3, 3, 1, 0}},
      {81, {5, 0, 5, 2, 0}}, {82, {7, 3, 0, 0, 0}},  {83, {4, 2, 1, 1, 0}},
  };
  for (const auto& [id, c] : want) {
    SCOPED_TRACE(id);
    const ComicPage page = *build_designed_template(tpl(id), 1);
    Counts got{};
    for (const ComicElement& e : page.elements) {
      got.panels += e.kind == ElementKind::Panel;
      got.captions += e.kind == ElementKind::Caption;
      got.letterings += e.kind == ElementKind::Lettering;
      if (e.kind == ElementKind::Balloon) {
        ++got.balloons;
        // The shadow follows from the shape: Impact balloons have one and all other shapes must
        // not.
        EXPECT_EQ(e.artwork->shadow, e.artwork->shape == BalloonShape::Impact);
        EXPECT_EQ(e.strokeHex, "#10101A");
        EXPECT_EQ(e.fontName, "Bangers-Regular");
        // The anchor, length and width are shared by every tail in all designs, and each tail must
        // carry an explicit tip. A balloon with an empty list passes, but the list itself has to
        // exist because it is dereferenced.
        for (const ComicBalloonTail& t : *e.balloonTails) {
          EXPECT_EQ(t.anchor, 0.38);
          EXPECT_EQ(t.length, 0.25);
          EXPECT_EQ(t.width, 0.22);
          EXPECT_TRUE(t.tip.has_value());
        }
      }
      if (e.artwork && e.artwork->nextBalloonId) ++got.links;
    }
    EXPECT_EQ(got.panels, c.panels);
    EXPECT_EQ(got.balloons, c.balloons);
    EXPECT_EQ(got.captions, c.captions);
    EXPECT_EQ(got.letterings, c.letterings);
    EXPECT_EQ(got.links, c.links);
  }
}

TEST(DesignedTemplate, NamesAndTextures) {
  // A design without a name of its own falls back to "Page" and the number; a named one puts the
  // number in front of its name.
  EXPECT_EQ(build_template_page(tpl(65), 7).name, "Page 7");
  EXPECT_EQ(build_template_page(tpl(82), 3).name, "3. Encore");
  EXPECT_EQ(build_template_page(tpl(68), 12).name, "12. Archive Collage");
  for (int id = 65; id < kPageTemplateCount; ++id) {
    const ComicPage page = build_template_page(tpl(id), 1);
    const PageTexture want = id == 69 ? PageTexture::Grunge : id == 74 ? PageTexture::Newsprint : PageTexture::None;
    // A page with no texture set and one set to None count as the same here.
    EXPECT_EQ(page.texture.value_or(PageTexture::None), want) << id;
    EXPECT_EQ(page.safeAreaInset, 18.0);
  }
}

TEST(DesignedTemplate, WideThreeFromThePageSize) {
  const ComicPage page = build_template_page(tpl(65), 7);
  EXPECT_EQ(page.backgroundHex, "#FFFDF9");
  ASSERT_EQ(page.elements.size(), 3u);
  // The layout closes on a 612 by 792 page with a 24.48 margin and 15.3 gaps. Across the lower
  // row, 24.48 + 273.87 + 15.3 + 273.87 + 24.48 = 612; down the page, 24.48 + 363.87 + 15.3 +
  // 363.87 + 24.48 = 792.
  expect_rect(page.elements[0].frame, 24.48, 24.48, 563.04, 363.87);
  expect_rect(page.elements[1].frame, 24.48, 403.65, 273.87, 363.87);
  expect_rect(page.elements[2].frame, 313.65, 403.65, 273.87, 363.87);
  for (const ComicElement& e : page.elements) {
    EXPECT_NEAR(e.strokeWidth, 2.448, 1e-12);
    EXPECT_EQ(e.strokeHex, "#1F2328");
    EXPECT_EQ(e.fillHex, "#E9EEF5");
  }
}

// The page table's backgrounds hold for designs 66 and 67, not the blank page's.
TEST(DesignedTemplate, RoundPortraitCircle) {
  const ComicPage page = build_template_page(tpl(66), 1);
  EXPECT_EQ(page.backgroundHex, "#FFE391");
  ASSERT_EQ(page.elements.size(), 1u);
  const ComicElement& p = page.elements[0];
  // The frame is square and centred vertically, (792 - 563.04) / 2 = 114.48. The outline is round
  // on the page only because the frame is square, as its points are fractions of width and height.
  expect_rect(p.frame, 24.48, 114.48, 563.04, 563.04);
  EXPECT_NEAR(p.strokeWidth, 8.568, 1e-12);
  EXPECT_EQ(p.strokeHex, "#155D86");
  ASSERT_TRUE(p.freeformPoints);
  ASSERT_EQ(p.freeformPoints->size(), 64u);
  // Point 0 and point 16, a quarter of the 64, together fix where the outline starts and which way
  // it runs. The loop below then checks that every point lies at radius 0.5 from the centre.
  EXPECT_NEAR((*p.freeformPoints)[0].x, 1.0, 1e-9);
  EXPECT_NEAR((*p.freeformPoints)[0].y, 0.5, 1e-9);
  EXPECT_NEAR((*p.freeformPoints)[16].x, 0.5, 1e-9);
  EXPECT_NEAR((*p.freeformPoints)[16].y, 1.0, 1e-9);
  for (const CanvasPoint& q : *p.freeformPoints) EXPECT_NEAR(std::hypot(q.x - 0.5, q.y - 0.5), 0.5, 1e-12);
}

TEST(DesignedTemplate, DiagonalSixSlantedRows) {
  const ComicPage page = build_template_page(tpl(67), 1);
  EXPECT_EQ(page.backgroundHex, "#0E2039");
  ASSERT_EQ(page.elements.size(), 6u);
  // Frames are the bounding boxes of slanted panels, so neighbours in a row overlap: the first
  // ends at 24.48 + 226.0116 = 250.4916, past the second's start at 226.3788. The visible gap
  // comes from the outline points. Rows are 252.78 apart, the height of 237.48 plus 15.3.
  const double frames[6][4] = {{24.48, 24.48, 226.0116, 237.48},  {226.3788, 24.48, 361.1412, 237.48},
                               {24.48, 277.26, 366.7716, 237.48}, {367.1388, 277.26, 220.3812, 237.48},
                               {24.48, 530.04, 248.5332, 237.48}, {248.9004, 530.04, 338.6196, 237.48}};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const ComicElement& p = page.elements[i];
    expect_rect(p.frame, frames[i][0], frames[i][1], frames[i][2], frames[i][3], 1e-9);
    EXPECT_EQ(p.strokeHex, "#DAF5FF");
    EXPECT_EQ(p.fillHex, "#35506B");
    EXPECT_NEAR(p.strokeWidth, 2.448, 1e-12);
  }
  // Points run from the top left through top right and bottom right to bottom left. The slanted
  // edge of the first panel moves right on its way down, and that of the third, in the middle row,
  // moves left.
  expect_points(page.elements[0].freeformPoints, {{0, 0}, {0.8256160303276469, 0}, {1, 1}, {0, 1}});
  expect_points(page.elements[1].freeformPoints, {{0, 0}, {1, 0}, {1, 1}, {0.1091340450771056, 1}});
  expect_points(page.elements[2].freeformPoints, {{0, 0}, {1, 0}, {0.8925412981812114, 1}, {0, 1}});

  // The gutter is 15.3 wide across the page at the top and bottom of every row.
  for (std::size_t row = 0; row < 3; ++row) {
    const ComicElement& l = page.elements[2 * row];
    const ComicElement& r = page.elements[2 * row + 1];
    for (std::size_t edge : {std::size_t{1}, std::size_t{2}}) {
      // The left panel's right edge uses points 1 and 2, and the facing left edge of its neighbour
      // uses points 0 and 3, so top is paired with top and bottom with bottom.
      const std::size_t redge = edge == 1 ? 0 : 3;
      // Converts the fraction to a page position. At the top of the first row, 24.48 + 0.825616 *
      // 226.0116 = 211.0788, and the right panel starts at 226.3788, which is 15.3 further on.
      const double left_x = l.frame.origin.x + (*l.freeformPoints)[edge].x * l.frame.size.width;
      const double right_x = r.frame.origin.x + (*r.freeformPoints)[redge].x * r.frame.size.width;
      EXPECT_NEAR(right_x - left_x, 15.3, 1e-9) << row << " " << edge;
    }
  }
}

TEST(DesignedTemplate, LinkedDialogueChainAndPair) {
  const ComicPage page = build_template_page(tpl(70), 1);
  ASSERT_EQ(page.elements.size(), 6u);
  EXPECT_EQ(page.elements[0].strokeWidth, 0.0);
  const auto& e = page.elements;
  EXPECT_EQ(e[1].text, "WE'RE ALL OUT OF\nCOFFEE...");
  struct Link {
    std::size_t from;
    std::optional<std::size_t> to;
    double bend;
  };
  // Balloons 1 to 3 form one conversation and 4 and 5 another. The last balloon of each has no
  // successor, and its bend stays 0.
  const Link links[] = {{1, 2, -0.12}, {2, 3, -0.52}, {3, {}, 0.0}, {4, 5, 0.21}, {5, {}, 0.0}};
  for (const Link& l : links) {
    SCOPED_TRACE(l.from);
    const ComicArtwork& art = *e[l.from].artwork;
    if (l.to) {
      ASSERT_TRUE(art.nextBalloonId);
      // Links hold ids, not positions, so the target is looked up on the page.
      EXPECT_EQ(index_of(page, *art.nextBalloonId), *l.to);
    } else {
      EXPECT_FALSE(art.nextBalloonId);
    }
    EXPECT_EQ(art.bridgeBend, l.bend);
  }
  // Only the first balloon of each conversation has a tail; the others keep an empty list.
  EXPECT_EQ(e[1].balloonTails->size(), 1u);
  EXPECT_TRUE(e[2].balloonTails->empty());
  EXPECT_TRUE(e[3].balloonTails->empty());
  EXPECT_EQ(e[4].balloonTails->size(), 1u);
  const ComicBalloonTail& t = e[1].balloonTails->front();
  EXPECT_EQ(t.tip, (CanvasPoint{-0.16, 1.83}));
  EXPECT_EQ(t.bend, 0.35);
  EXPECT_EQ(t.style, TailStyle::Curved);
  // Tails need ids of their own even though both come from the same template.
  EXPECT_NE(t.id, e[4].balloonTails->front().id);
}

TEST(DesignedTemplate, TaillessBalloonsWriteAnEmptyTailList) {
  // Element 9 is a balloon without a tail. Its list is present but empty, and the JSON must say so
  // with [] rather than leave the key out.
  const ComicPage page = build_template_page(tpl(82), 1);
  std::string json;
  write_element_compact_json(page.elements[9], json);
  EXPECT_NE(json.find("\"balloonTails\":[]"), std::string::npos) << json;
}

TEST(DesignedTemplate, ScienceStoryStretchesDesign67) {
  const ComicPage page = build_template_page(tpl(74), 4);
  // Design 67 is built alongside as the reference, so a change to its frames or outlines moves the
  // expected values here too.
  const ComicPage six = build_template_page(tpl(67), 4);
  EXPECT_EQ(page.name, "4. Science Story");
  EXPECT_EQ(page.texture, PageTexture::Newsprint);
  EXPECT_EQ(page.backgroundHex, "#0E2039");
  ASSERT_EQ(page.elements.size(), 15u);
  const double quoted[6][4] = {{28.8, 28.9309, 265.896, 280.6582},     {266.328, 28.9309, 424.872, 280.6582},
                               {28.8, 327.6709, 431.496, 280.6582},    {431.928, 327.6709, 259.272, 280.6582},
                               {28.8, 626.4109, 292.392, 280.6582},    {292.824, 626.4109, 398.376, 280.6582}};
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const ComicElement& p = page.elements[k];
    const CanvasRect& f = six.elements[k].frame;
    // Width and height are stretched by different factors, 720 / 612 and 936 / 792. The left
    // margin of 24.48 becomes 28.8 and the top margin 28.9309.
    expect_rect(p.frame, f.origin.x * 1.1764705882352942, f.origin.y * 1.1818181818181819,
                f.size.width * 1.1764705882352942, f.size.height * 1.1818181818181819);
    // These values are rounded to four decimals, hence the wider tolerance of half a unit in the
    // last place.
    expect_rect(p.frame, quoted[k][0], quoted[k][1], quoted[k][2], quoted[k][3], 5e-5);
    EXPECT_EQ(p.imageFilter, k % 2 == 0 ? ImageFilter::Halftone : ImageFilter::Comic);
    EXPECT_EQ(p.fillPattern, (k == 1 || k == 4) ? FillPattern::Speedlines : FillPattern::None);
    // The stroke keeps its unstretched width, and the outlines below are equal to design 67's
    // because fractions of a frame do not change when the frame is stretched. The ids must differ,
    // so the panels are new elements and not copies that share identity.
    EXPECT_NEAR(p.strokeWidth, 2.448, 1e-12);
    EXPECT_EQ(p.freeformPoints, six.elements[k].freeformPoints);
    EXPECT_NE(p.id, six.elements[k].id);
  }
  const ComicElement& sprout = page.elements[13];
  EXPECT_EQ(sprout.text, "A SPROUT!");
  EXPECT_TRUE(sprout.artwork->shadow);
  ASSERT_TRUE(sprout.artwork->nextBalloonId);
  EXPECT_EQ(index_of(page, *sprout.artwork->nextBalloonId), 14u);
  EXPECT_EQ(sprout.artwork->bridgeBend, -0.39);
  EXPECT_EQ(page.elements[8].balloonTails->front().style, TailStyle::Lightning);
  EXPECT_EQ(page.elements[10].text, "WHAT ABOUT\nGRAVITY?");
}

// The literal rows of the patterned designs follow the rules that describe them.
TEST(DesignedTemplate, PatternedDesignsFollowTheirRules) {
  const ComicPage days = build_template_page(tpl(69), 1);
  for (int k = 0; k < 5; ++k) {
    const ComicElement& p = days.elements[static_cast<std::size_t>(k)];
    // The k / 2 is an integer division that gives the row, and odd k is the right column, set 97
    // lower. For k = 3 that is x = 378 and y = 265 + 165 + 97 = 527.
    expect_rect(p.frame, k % 2 == 0 ? 40 : 378, 265.0 * (k / 2) + 165 + (k % 2 ? 97 : 0), 306, 206);
    EXPECT_EQ(p.imageFilter, ImageFilter::Noir);
    const int j = k + 1;
    // After the five panels and one more element, labels and captions alternate. Day 1 has its
    // label at index 6 and caption at 7; day 5 has them at 14 and 15.
    const ComicElement& label = days.elements[static_cast<std::size_t>(4 + 2 * j)];
    EXPECT_EQ(label.text, "DAY " + std::to_string(j));
    EXPECT_EQ(label.frame.origin.x, j % 2 ? 20 : 532);
    EXPECT_EQ(label.frame.origin.y, p.frame.origin.y - 25);
    const ComicElement& caption = days.elements[static_cast<std::size_t>(5 + 2 * j)];
    EXPECT_EQ(caption.frame.origin.x, p.frame.origin.x);
    EXPECT_EQ(caption.frame.origin.y, p.frame.origin.y + 174);
  }
  // Day 5's caption breaks the pattern in size and font size, so it is checked separately.
  EXPECT_EQ(days.elements[15].frame.size, (CanvasSize{637, 99}));
  EXPECT_EQ(days.elements[15].fontSize, 19.0);

  const ComicPage club = build_template_page(tpl(76), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(club.elements[static_cast<std::size_t>(1 + i)].frame.origin.x, 36 + 342 * i);
  EXPECT_EQ(club.elements[4].text, "THREE STORIES  /  ONE NIGHT");

  const ComicPage nine = build_template_page(tpl(77), 1);
  // Panels are gathered by kind because captions and other elements sit between them. The pointers
  // stay valid since nine is const and its element list cannot be resized.
  std::vector<const ComicElement*> panels;
  for (const ComicElement& e : nine.elements)
    if (e.kind == ElementKind::Panel) panels.push_back(&e);
  ASSERT_EQ(panels.size(), 9u);
  for (int i = 0; i < 9; ++i)
    expect_rect(panels[static_cast<std::size_t>(i)]->frame, 14 + 234 * (i % 3), 14 + 314 * (i / 3), 224, 304);
  // Each of the first three panels is followed directly by its caption, at indices 1, 3 and 5,
  // placed on the panel's own top left corner.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(nine.elements[2 * i + 1].kind, ElementKind::Caption);
    EXPECT_EQ(nine.elements[2 * i + 1].frame.origin, nine.elements[2 * i].frame.origin);
  }

  const ComicPage beats = build_template_page(tpl(78), 1);
  for (int i = 0; i < 3; ++i) {
    const double x = 14 + 354 * i;
    // Elements come in groups of three, each placed relative to its panel's x, which is 14, 368
    // and 722.
    const auto base = static_cast<std::size_t>(3 * i);
    EXPECT_EQ(beats.elements[base].frame.origin.x, x);
    EXPECT_EQ(beats.elements[base + 1].frame.origin.x, x + 12);
    EXPECT_EQ(beats.elements[base + 2].frame.origin.x, x + 55);
    EXPECT_EQ(beats.elements[base + 2].balloonTails->front().tip, (CanvasPoint{0.65, -0.62}));
  }

  const ComicPage steps = build_template_page(tpl(80), 1);
  for (int i = 0; i < 3; ++i) {
    // The groups of three start at index 1, after one leading element. Within a group come the
    // panel, a numbered balloon without a tail, and a third element, both set at fixed distances
    // below the panel's top.
    const auto base = static_cast<std::size_t>(1 + 3 * i);
    const ComicElement& panel = steps.elements[base];
    EXPECT_EQ(panel.frame.origin.y, 150 + 279 * i);
    EXPECT_EQ(steps.elements[base + 1].text, std::to_string(i + 1));
    EXPECT_EQ(steps.elements[base + 1].frame.origin.y, panel.frame.origin.y + 39);
    EXPECT_TRUE(steps.elements[base + 1].balloonTails->empty());
    EXPECT_EQ(steps.elements[base + 1].artwork->gradientEndHex, "#F78013");
    EXPECT_EQ(steps.elements[base + 2].frame.origin.y, panel.frame.origin.y + 65);
  }

  const ComicPage encore = build_template_page(tpl(82), 1);
  for (int i = 0; i < 7; ++i) {
    // The first four panels fill two columns and the last three fill three, and both layouts end
    // at x = 700: 365 + 335 and 480 + 220.
    const double x = i <= 3 ? 20 + 345 * (i % 2) : 20 + 230 * (i - 4);
    // The row is capped at 2 because i / 2 gives 3 for the last panel, which belongs beside panels
    // 4 and 5 at y = 646.
    expect_rect(encore.elements[static_cast<std::size_t>(i)].frame, x, 20 + 313 * std::min(i / 2, 2),
                i <= 3 ? 335 : 220, 303);
  }
  EXPECT_TRUE(encore.elements[9].balloonTails->empty());

  const ComicPage noir = build_template_page(tpl(83), 1);
  for (std::size_t i = 0; i < noir.elements.size(); ++i) {
    const ComicElement& e = noir.elements[i];
    // The four panels tilt by column, -3 on the left and 3 on the right, and carry the Noir
    // filter. The elements after them must not pick it up.
    if (i < 4) {
      EXPECT_EQ(e.frame.origin.x, i % 2 == 0 ? 30 : 372);
      EXPECT_EQ(e.frame.origin.y, i < 2 ? 45 : 501);
      EXPECT_EQ(e.rotationDegrees, i % 2 == 0 ? -3 : 3);
      EXPECT_EQ(e.imageFilter, ImageFilter::Noir);
    } else {
      EXPECT_NE(e.imageFilter, ImageFilter::Noir);
    }
  }
}

TEST(DesignedTemplate, ElementBuildersKeepTheirConstants) {
  // The values asserted on this cover differ from one another, so arguments passed to a builder in
  // the wrong order would show up.
  const ComicPage cover = build_template_page(tpl(71), 1);
  const ComicElement& zoom = cover.elements[3];
  EXPECT_EQ(zoom.text, "ZOOM!");
  EXPECT_EQ(zoom.rotationDegrees, -23.0);
  EXPECT_EQ(zoom.fontSize, 92.0);
  EXPECT_EQ(zoom.letteringWarp, 0.25);
  EXPECT_EQ(zoom.letteringDepth, 7.0);
  EXPECT_EQ(zoom.strokeHex, "#160F18");
  EXPECT_EQ(zoom.strokeWidth, 2.0);
  EXPECT_EQ(zoom.artwork->shape, BalloonShape::Headline);
  EXPECT_EQ(zoom.artwork->gradientEndHex, "#37E777");
  EXPECT_FALSE(zoom.artwork->shadow);
  // Without a gradient the field stays unset; the neighbouring element at index 3 shows the set
  // case.
  EXPECT_FALSE(cover.elements[2].artwork->gradientEndHex.has_value());
  const ComicElement& caption = cover.elements[4];
  EXPECT_EQ(caption.rotationDegrees, 3.0);  // rotation and font size not swapped
  EXPECT_EQ(caption.fontSize, 15.0);
  EXPECT_EQ(caption.strokeHex, "#1C1620");
  EXPECT_EQ(caption.cornerRadius, 0.0);
  EXPECT_TRUE(caption.artwork->shadow);
  EXPECT_EQ(caption.artwork->textHex, "#10131D");
  const ComicElement& burst = cover.elements[5];
  EXPECT_EQ(burst.text, "64\nPAGES");
  EXPECT_EQ(burst.rotationDegrees, -11.0);
  EXPECT_EQ(burst.fontSize, 44.0);
  EXPECT_EQ(burst.artwork->gradientEndHex, "#FF6419");
}

}  // namespace
}  // namespace vantrel
