// Rounded rectangles, styled strokes, shape fills and photos in frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/paint/fill_shape.h"
#include "render/paint/image_in_frame.h"
#include "render/paint/rounded_rect.h"
#include "render/paint/stroke_style.h"

namespace vantrel {
namespace {

constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInff = std::numeric_limits<float>::infinity();

// value() is taken without a check, so callers must pass sizes for which creation succeeds.
Pixmap make_pixmap(int w, int h) { return std::move(Pixmap::create(w, h)).value(); }

int count_verbs(const Path& p, PathVerb v) {
  int n = 0;
  for (PathVerb x : p.verbs()) n += x == v;
  return n;
}

// ---- Rounded rectangle ----

TEST(RoundedRect, SmallOrNegativeRadiiGiveSharpCorners) {
  // 0.5 belongs here too: a positive radius this small still gives plain corners with no cubic.
  for (float r : {0.0f, 0.5f, -3.0f}) {
    auto p = rounded_rect_bezier_path(1, 2, 30, 20, r);
    ASSERT_TRUE(p) << r;
    EXPECT_EQ(count_verbs(*p, PathVerb::Cubic), 0) << r;
    EXPECT_EQ(p->bounds(), (PathBounds{1, 2, 31, 22}));
  }
}

TEST(RoundedRect, RadiusIsCutToHalfTheShorterSide) {
  auto p = rounded_rect_bezier_path(0, 0, 40, 20, 100);
  ASSERT_TRUE(p);
  // One cubic per corner. The radius of 100 is cut to min(40, 20) / 2 = 10, so the short sides are
  // made of curves alone.
  EXPECT_EQ(count_verbs(*p, PathVerb::Cubic), 4);
  // r = 10: the path starts at (x + r, y).
  EXPECT_EQ(p->points()[0], (PathPoint{10, 0}));
  // Bounds include control points, so this also shows that no corner handle sticks out of the
  // rectangle.
  EXPECT_EQ(p->bounds(), (PathBounds{0, 0, 40, 20}));
  // NaN radius: NaN is skipped in the minimum, so the half-size wins.
  auto q = rounded_rect_bezier_path(0, 0, 40, 20, kNaNf);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->points()[0], (PathPoint{10, 0}));
}

TEST(RoundedRect, RefusedRectanglesGiveNoPath) {
  // The radius is valid in each of these calls, so the refusal comes from the position or the size
  // alone.
  EXPECT_FALSE(rounded_rect_bezier_path(0, 0, -5, 10, 0));
  EXPECT_FALSE(rounded_rect_bezier_path(kNaNf, 0, 5, 10, 0));
  EXPECT_FALSE(rounded_rect_bezier_path(0, 0, kInff, 10, 4));
  EXPECT_FALSE(rounded_rect_bezier_path(0, 0, 5, kNaNf, 0));
}

// ---- Strokes ----

TEST(StrokeStyle, DashArraysAndCapsPerStyle) {
  struct Case {
    StrokeStyle style;
    float width;
    // Compared exactly. Expected values that come from float arithmetic are therefore written as
    // float expressions: 0.8f widened to double is not equal to 0.8.
    std::vector<double> dashes;
    LineCap cap;
  };
  // The widths are picked to show where gaps stop shrinking. Marker at 4 gives 0.8 * 4 = 3.2, but
  // Brush at 0.5 gives 0.8 and not 0.4. Dotted at 3 gives 2.2 * 3, but at 1 it gives 2.2 * 2.
  // Dashed keeps 10 and 6 even at width 7.
  const Case cases[] = {
      {StrokeStyle::Clean, 3, {}, LineCap::Butt},
      {StrokeStyle::DryBrush, 3, {}, LineCap::Butt},
      {StrokeStyle::Scratch, 3, {}, LineCap::Butt},
      {StrokeStyle::Pencil, 3, {}, LineCap::Butt},
      {StrokeStyle::Ink, 3, {}, LineCap::Butt},
      {StrokeStyle::Rough, 1, {6, 0.8f}, LineCap::Butt},
      {StrokeStyle::Marker, 4, {12, 3.2f}, LineCap::Butt},
      {StrokeStyle::Brush, 0.5f, {6, 0.8f}, LineCap::Butt},
      {StrokeStyle::Dashed, 7, {10, 6}, LineCap::Butt},
      {StrokeStyle::Dotted, 1, {1.5, 2.2f * 2.0f}, LineCap::Round},
      {StrokeStyle::Dotted, 3, {1.5, 2.2f * 3.0f}, LineCap::Round},
      {StrokeStyle::DoubleLine, 2, {18, 3, 2, 3}, LineCap::Butt},
  };
  for (const Case& c : cases) {
    const StrokeParams p = stroke_params_for_style(c.style, c.width);
    EXPECT_EQ(p.dashes, c.dashes) << enum_json_name(c.style);
    EXPECT_EQ(p.cap, c.cap) << enum_json_name(c.style);
    EXPECT_EQ(p.join, LineJoin::Round);
    EXPECT_EQ(p.miter_limit, 4.0);
  }
  EXPECT_NEAR(stroke_dash_array(StrokeStyle::Dotted, 1)[1], 4.4, 1e-6);
  // A width that is not finite gives a refused array, stroked solid.
  EXPECT_TRUE(stroke_params_for_style(StrokeStyle::Rough, kInff).dashes.empty());
}

TEST(StrokeStyle, DottedAtWidthOneLeavesGapsBetweenRoundDots) {
  Pixmap pm = make_pixmap(64, 8);
  {
    // The inner block destroys the canvas before the pixels are read below, so no read overlaps
    // the drawing.
    Canvas c(pm);
    PathBuilder pb;
    pb.move_to(0, 4);
    pb.line_to(64, 4);
    stroke_with_style(c, *pb.finish(), Rgba8{0, 0, 0, 255}, 1.0, 1.0f, StrokeStyle::Dotted,
                      Transform::identity());
  }
  // Dots 1.5 long plus half-width round caps, period 1.5 + 4.4 = 5.9.
  const double period = 5.9;
  int gaps = 0;
  for (int i = 0; i < 10; ++i) {
    // A round cap adds half the width, 0.5, at both ends of a dot. Gap 0 therefore runs from 1.5 +
    // 0.5 = 2.0 to 5.9 - 0.5 = 5.4.
    const double gap_start = i * period + 1.5 + 0.5, gap_end = (i + 1) * period - 0.5;
    const int col = static_cast<int>(std::ceil(gap_start));
    // Only a pixel column lying wholly inside the gap must be blank. For gap 0 that is column 2,
    // covering 2 to 3; a column shared with a cap would hold partial alpha.
    if (col + 1 <= gap_end) {
      EXPECT_EQ(pm.read_premul(col, 3).a, 0) << "gap " << i;
      EXPECT_EQ(pm.read_premul(col, 4).a, 0) << "gap " << i;
      ++gaps;
    }
    const int dot = static_cast<int>(i * period + 0.75);
    // The line is centred on y = 4 with width 1, so it covers half of row 3 and half of row 4. The
    // sum accepts ink in either row.
    EXPECT_GT(pm.read_premul(dot, 3).a + pm.read_premul(dot, 4).a, 0) << "dot " << i;
  }
  EXPECT_GE(gaps, 5);
}

TEST(StrokeStyle, AlphaRuleAppliesOpacity) {
  EXPECT_EQ(alpha_at_opacity(128, 0.5), 64);
  EXPECT_EQ(alpha_at_opacity(255, 0.0), 0);
  // Opacity above 1 acts as 1, and a NaN opacity, checked next, counts as fully transparent.
  EXPECT_EQ(alpha_at_opacity(255, 7.0), 255);
  EXPECT_EQ(alpha_at_opacity(255, std::nan("")), 0);
  EXPECT_EQ(alpha_at_opacity(200, 0.999), 199);  // truncated, not rounded
  Pixmap pm = make_pixmap(20, 20);
  {
    Canvas c(pm);
    PathBuilder pb;
    pb.move_to(0, 10);
    pb.line_to(20, 10);
    stroke_with_style(c, *pb.finish(), Rgba8{255, 0, 0, 128}, 0.5, 6.0f, StrokeStyle::Clean,
                      Transform::identity());
    // The builder is used again after finish(), so this path holds only the new line.
    pb.move_to(0, 2);
    pb.line_to(20, 2);
    stroke_with_style(c, *pb.finish(), Rgba8{255, 0, 0, 255}, 0.0, 2.0f, StrokeStyle::Clean,
                      Transform::identity());
  }
  // The stroke spans y = 7 to 13, so this pixel is fully covered and its alpha is the plain
  // product 128 * 0.5 = 64.
  EXPECT_EQ(pm.read_premul(10, 10).a, 64);
  EXPECT_EQ(pm.read_premul(10, 2).a, 0);
}

TEST(StrokeStyle, DashesScaleWithTheTransform) {
  Pixmap pm = make_pixmap(80, 8);
  {
    Canvas c(pm);
    PathBuilder pb;
    pb.move_to(0, 2);
    pb.line_to(40, 2);
    stroke_with_style(c, *pb.finish(), Rgba8{0, 0, 0, 255}, 1.0, 1.0f, StrokeStyle::Dashed,
                      Transform::scale(2));
  }
  // 10 on, 6 off in path units: 20 and 12 pixels.
  EXPECT_EQ(pm.read_premul(10, 4).a, 255);
  // On the page the first dash covers x = 0 to 20, the gap 20 to 32 and the next dash 32 to 52.
  // The three reads stay well away from those edges. The width doubles as well, filling rows 3 and
  // 4 completely, hence the exact 255.
  EXPECT_EQ(pm.read_premul(26, 4).a, 0);
  EXPECT_EQ(pm.read_premul(40, 4).a, 255);
}

// ---- Fills ----

ComicElement element_with(std::string fill, std::optional<std::string> gradient_end, bool artwork) {
  ComicElement e;
  e.fillHex = std::move(fill);
  // gradient_end is dropped when artwork is false, which lets a case pass an end colour and still
  // exercise an element without artwork.
  if (artwork) {
    e.artwork.emplace();
    e.artwork->gradientEndHex = std::move(gradient_end);
  }
  return e;
}

TEST(FillShape, GradientOnlyWithArtworkAndEndColour) {
  const PathBounds b{0, 10, 50, 110};
  EXPECT_FALSE(element_fill_gradient(b, element_with("#FF0000", "#0000FF", false), 1.0));
  EXPECT_FALSE(element_fill_gradient(b, element_with("#FF0000", std::nullopt, true), 1.0));
  auto g = element_fill_gradient(b, element_with("#FF000080", "#0000FF", true), 0.5);
  ASSERT_TRUE(g);
  // The gradient runs straight down from the top edge to the bottom edge of the bounds, so x is
  // the same at both ends.
  EXPECT_EQ(g->start, (PathPoint{0, 10}));
  EXPECT_EQ(g->end, (PathPoint{0, 110}));
  // Opacity scales both alphas with truncation: 0x80 is 128 and becomes 64, while 255 * 0.5 =
  // 127.5 becomes 127.
  EXPECT_EQ(g->start_color, (Rgba8{255, 0, 0, 64}));
  EXPECT_EQ(g->end_color, (Rgba8{0, 0, 255, 127}));
  // Zero height: no gradient, the solid colour is used.
  EXPECT_FALSE(element_fill_gradient(PathBounds{0, 5, 10, 5}, element_with("#FF0000", "#0000FF", true), 1.0));
}

TEST(FillShape, GradientFadesToTransparentAtTheBottom) {
  Pixmap pm = make_pixmap(10, 100);
  {
    Canvas c(pm);
    auto path = rounded_rect_bezier_path(0, 0, 10, 100, 0);
    fill_shape(c, *path, element_with("#000000", "#00000000", true), 1.0, Transform::identity());
  }
  // Alpha falls from 255 to 0 over 100 rows, so about 251 is expected in row 1 and about 4 in row
  // 98. The limits leave room for rounding.
  EXPECT_GT(pm.read_premul(5, 1).a, 240);
  EXPECT_LT(pm.read_premul(5, 98).a, 15);
  EXPECT_GT(pm.read_premul(5, 30).a, pm.read_premul(5, 70).a);
  // Without artwork the same element fills solid.
  Pixmap solid = make_pixmap(10, 100);
  {
    Canvas c(solid);
    auto path = rounded_rect_bezier_path(0, 0, 10, 100, 0);
    fill_shape(c, *path, element_with("#000000", "#00000000", false), 1.0, Transform::identity());
  }
  EXPECT_EQ(solid.read_premul(5, 98).a, 255);
}

// ---- Photos in frames ----

// 200 × 100: left half red, right half blue.
RgbaBitmap two_tone_image() {
  RgbaBitmap bm;
  bm.width = 200;
  bm.height = 100;
  // resize() zero-fills, so the green channel, which the loop never writes, stays 0.
  bm.pixels.resize(200 * 100 * 4);
  for (std::uint32_t y = 0; y < 100; ++y)
    for (std::uint32_t x = 0; x < 200; ++x) {
      std::uint8_t* p = bm.row(y) + x * 4;
      p[0] = x < 100 ? 255 : 0;
      p[2] = x < 100 ? 0 : 255;
      p[3] = 255;
    }
  return bm;
}

ImageFrameLayout square_frame(bool fit) {
  // Fields not set here keep their defaults, and the exact transforms expected below depend on
  // those meaning no zoom, offset or rotation.
  ImageFrameLayout l;
  l.frame_width = l.frame_height = 100;
  l.fit = fit;
  return l;
}

TEST(ImageInFrame, FillCoversAndFitShowsAll) {
  auto fill = image_in_frame_transform(200, 100, square_frame(false));
  ASSERT_TRUE(fill);
  // Fill takes the larger ratio, max(100/200, 100/100) = 1. The image stays 200 wide and is
  // centred at (100 - 200) / 2 = -50.
  EXPECT_EQ(*fill, (Transform{1, 0, 0, 1, -50, 0}));
  auto fit = image_in_frame_transform(200, 100, square_frame(true));
  ASSERT_TRUE(fit);
  // Fit takes the smaller ratio, 0.5. The image becomes 100 by 50 and is centred at y = (100 - 50)
  // / 2 = 25.
  EXPECT_EQ(*fit, (Transform{0.5, 0, 0, 0.5, 0, 25}));

  const RgbaBitmap img = two_tone_image();
  Pixmap a = make_pixmap(100, 100);
  {
    Canvas c(a);
    draw_image_in_frame(c, img, square_frame(false), nullptr);
  }
  // With the shift of -50, frame x = 10 shows image column 60, which is red, and x = 90 shows
  // column 140, which is blue.
  EXPECT_EQ(a.read_premul(10, 50), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(a.read_premul(90, 50), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(a.read_premul(50, 0).a, 255);

  Pixmap b = make_pixmap(100, 100);
  {
    Canvas c(b);
    draw_image_in_frame(c, img, square_frame(true), nullptr);
  }
  EXPECT_EQ(b.read_premul(50, 10).a, 0);   // band above
  EXPECT_EQ(b.read_premul(50, 90).a, 0);   // band below
  EXPECT_EQ(b.read_premul(10, 50), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(b.read_premul(90, 50), (Rgba8{0, 0, 255, 255}));
}

TEST(ImageInFrame, ZoomOffsetsAndRotation) {
  ImageFrameLayout l = square_frame(false);
  l.scale = 0.0f;  // acts as 0.1
  EXPECT_EQ(image_in_frame_transform(200, 100, l)->xx, 0.1f);
  l.scale = 2.0f;
  l.offset_x = 5;
  l.offset_y = -3;
  auto t = image_in_frame_transform(200, 100, l);
  // At zoom 2 the image measures 400 by 200, so centring gives (100 - 400) / 2 = -150 and (100 -
  // 200) / 2 = -50. The offsets are then added unscaled.
  EXPECT_EQ(*t, (Transform{2, 0, 0, 2, -150 + 5, -50 - 3}));
  l.rotation_degrees = 0.005f;
  // So small an angle counts as no rotation: the matrix is exactly equal, not merely close.
  EXPECT_EQ(*image_in_frame_transform(200, 100, l), *t);
  l.rotation_degrees = 90;
  l.pivot_x = l.pivot_y = 50;
  EXPECT_NE(*image_in_frame_transform(200, 100, l), *t);
}

TEST(ImageInFrame, DrawsThroughTheMaskOnly) {
  const RgbaBitmap img = two_tone_image();
  PathBuilder pb;
  pb.add_rect(0, 0, 25, 50);  // in page units, scaled by 2 to pixels
  ClipMask mask{*pb.finish(), Transform::scale(2)};
  Pixmap pm = make_pixmap(100, 100);
  {
    Canvas c(pm);
    draw_image_in_frame(c, img, square_frame(false), &mask);
  }
  // The mask covers 50 by 100 pixels. The image fills the whole frame, so only the mask can leave
  // x = 70 blank.
  EXPECT_EQ(pm.read_premul(20, 20).a, 255);
  EXPECT_EQ(pm.read_premul(70, 20).a, 0);
}

TEST(ImageInFrame, HostileLayoutsDrawNothing) {
  const RgbaBitmap img = two_tone_image();
  // Some of these are ordinary values for some fields, such as -10 for frame_x. The loop therefore
  // asserts only that the canvas stays ok, not that the pixmap is blank.
  const float bad[] = {kNaNf, kInff, -kInff, 0.0f, -10.0f, 1e38f};
  for (float v : bad) {
    for (int field = 0; field < 8; ++field) {
      ImageFrameLayout l = square_frame(false);
      // The layout is rebuilt on every pass, so exactly one field differs from a good one. The
      // loop limit of 8 must match the length of this table.
      float* fields[] = {&l.frame_x, &l.frame_y, &l.frame_width, &l.frame_height,
                         &l.scale,   &l.offset_x, &l.rotation_degrees, &l.pivot_x};
      *fields[field] = v;
      Pixmap pm = make_pixmap(16, 16);
      Canvas c(pm);
      draw_image_in_frame(c, img, l, nullptr);
      EXPECT_TRUE(c.ok());
    }
  }
  RgbaBitmap empty;
  Pixmap pm = make_pixmap(16, 16);
  Canvas c(pm);
  draw_image_in_frame(c, empty, square_frame(false), nullptr);
  EXPECT_EQ(pm.read_premul(8, 8).a, 0);
}

}  // namespace
}  // namespace vantrel
