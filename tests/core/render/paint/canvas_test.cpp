/*
 * Draws small shapes into in-memory rasters and checks exact pixel values, using numbers chosen so
 * the expected result can be worked out by hand. A Canvas paints into a Pixmap that the test owns,
 * and the test reads the premultiplied pixels back from that Pixmap. Input that cannot be drawn is
 * expected to leave the pixels untouched and the canvas still ok. The last two tests paint one
 * long path in several ways and compare the rasters pixel by pixel.
 */
#include "render/paint/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vantrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Uses EXPECT because a fatal ASSERT only compiles in functions that return void. A failed
// creation is therefore reported, but execution still goes on to value().
Pixmap make_pixmap(int w, int h) {
  auto pm = Pixmap::create(w, h);
  EXPECT_TRUE(pm.ok());
  return std::move(pm).value();
}

Path rect(double x, double y, double w, double h) {
  PathBuilder pb;
  pb.add_rect(x, y, w, h);
  return *pb.finish();
}

StrokeParams stroke_of(double width, std::vector<double> dashes = {}) {
  StrokeParams p;
  p.width = width;
  p.dashes = std::move(dashes);
  return p;
}

// Flushes before reading so that pending drawing reaches the pixels. Looking at alpha is enough,
// since a premultiplied pixel with alpha 0 carries no colour.
bool all_transparent(const Pixmap& pm) {
  pm.flush();
  for (int y = 0; y < pm.height(); ++y)
    for (int x = 0; x < pm.width(); ++x)
      if (pm.read_premul(x, y).a != 0) return false;
  return true;
}

TEST(Pixmap, CreateRefusesImpossibleSizes) {
  const int sizes[][2] = {{0, 10}, {10, 0}, {-5, 5}, {32768, 1}, {30000, 30000}};
  for (const auto& s : sizes) {
    auto pm = Pixmap::create(s[0], s[1]);
    ASSERT_FALSE(pm.ok()) << s[0] << "x" << s[1];
    EXPECT_EQ(pm.error(), "Pixmap alloc failed");
  }
  auto pm = Pixmap::create(3, 2);
  ASSERT_TRUE(pm.ok());
  EXPECT_TRUE(all_transparent(*pm));
}

TEST(Pixmap, PremultipliesStraightPixelsWithFloors) {
  RgbaBitmap bm;
  bm.width = 2;
  bm.height = 1;
  // First pixel: 200 × 128 / 255 = 100.39, 100 gives 50.2 and 50 gives 25.1, so dropping the
  // fractions leaves 100, 50, 25. The second pixel is white with alpha 0, and its colour must
  // vanish.
  bm.pixels = {200, 100, 50, 128, 255, 255, 255, 0};
  auto pm = Pixmap::from_straight_rgba(bm);
  ASSERT_TRUE(pm);
  EXPECT_EQ(pm->read_premul(0, 0), (Rgba8{100, 50, 25, 128}));
  EXPECT_EQ(pm->read_premul(1, 0), (Rgba8{0, 0, 0, 0}));
  bm.pixels.resize(4);  // shorter than width × height × 4
  EXPECT_FALSE(Pixmap::from_straight_rgba(bm));
}

TEST(Pixmap, CloneCopiesPixelsIndependently) {
  Pixmap pm = make_pixmap(3, 3);
  pm.write_premul(1, 2, Rgba8{10, 20, 30, 40});
  auto copy = pm.clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->read_premul(1, 2), (Rgba8{10, 20, 30, 40}));
  // Clearing the source after cloning shows whether the two share storage: the copy must still
  // hold alpha 40.
  pm.write_premul(1, 2, Rgba8{0, 0, 0, 0});
  EXPECT_EQ(copy->read_premul(1, 2).a, 40);
}

TEST(Canvas, FillsUnderTheTransformAndKeepsStraightColour) {
  Pixmap pm = make_pixmap(20, 20);
  {
    Canvas c(pm);
    c.set_transform(Transform::scale(2));
    // The rectangle spans 2 to 7 in user units, so 4 to 14 in pixels at scale 2. Pixel (2, 2)
    // would be painted if the scale were ignored, and (15, 15) lies just past the far edge.
    c.fill(rect(2, 2, 5, 5), Rgba8{255, 0, 0, 255});
    EXPECT_TRUE(c.ok());
  }
  EXPECT_EQ(pm.read_premul(10, 10), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(pm.read_premul(2, 2), (Rgba8{0, 0, 0, 0}));
  EXPECT_EQ(pm.read_premul(15, 15), (Rgba8{0, 0, 0, 0}));
}

TEST(Canvas, HalfAlphaColourGivesExactAlpha) {
  Pixmap pm = make_pixmap(8, 8);
  {
    Canvas c(pm);
    // The two alphas multiply: 128 × 0.5 = 64, with no rounding to allow for.
    c.fill(rect(0, 0, 8, 8), color_at_opacity(Rgba8{0, 0, 255, 128}, 0.5));
  }
  EXPECT_EQ(pm.read_premul(4, 4).a, 64);
}

TEST(Canvas, UnusableTransformsAndHugePathsDrawNothingAndLeaveCairoWorking) {
  // Covers a NaN, a matrix that cannot be inverted, an infinite offset, and a finite scale that is
  // far too large.
  const Transform bad[] = {Transform::scale(kNaN), Transform::scale(0), Transform::translate(kInf, 0),
                           Transform::scale(1e300)};
  for (const Transform& t : bad) {
    Pixmap pm = make_pixmap(10, 10);
    Canvas c(pm);
    c.set_transform(t);
    c.fill(rect(0, 0, 10, 10), Rgba8{0, 0, 0, 255});
    c.stroke(rect(1, 1, 8, 8), Rgba8{0, 0, 0, 255}, StrokeParams{});
    c.clip(rect(0, 0, 5, 5));
    EXPECT_TRUE(c.ok());
    EXPECT_TRUE(all_transparent(pm));
  }
  // Beyond the device range: left out instead of wrapping in fixed point.
  Pixmap pm = make_pixmap(10, 10);
  Canvas c(pm);
  // Cairo keeps device coordinates in 24.8 fixed point, which ends near 8.4 million, so a corner
  // at -1e7 does not fit.
  c.fill(rect(-1e7, -1e7, 2e7, 2e7), Rgba8{0, 0, 0, 255});
  // The path itself is ordinary here; only the line width makes the stroke undrawable.
  c.stroke(rect(1, 1, 8, 8), Rgba8{0, 0, 0, 255}, stroke_of(1e12));
  c.stroke(rect(1, 1, 8, 8), Rgba8{0, 0, 0, 255}, stroke_of(kNaN));
  EXPECT_TRUE(c.ok());
  EXPECT_TRUE(all_transparent(pm));
  // The same canvas still draws afterwards.
  c.set_transform(Transform::identity());
  // A cairo context that has met an error ignores later drawing, so this fill appears only if none
  // of the bad input above put the context into an error state.
  c.fill(rect(0, 0, 10, 10), Rgba8{0, 0, 0, 255});
  EXPECT_EQ(pm.read_premul(5, 5).a, 255);
}

TEST(Canvas, BadDashArraysStrokeSolid) {
  // Cairo treats negative or all-zero dashes as an error. The 1e-9 pair is formally valid but
  // would cut the 40-unit line into some 20 billion dashes.
  const std::vector<double> bad[] = {{kNaN, 2}, {0, 0}, {-1, 2}, {kInf, 1}, {1e-9, 1e-9}};
  for (const auto& dashes : bad) {
    Pixmap pm = make_pixmap(40, 10);
    Canvas c(pm);
    PathBuilder pb;
    pb.move_to(0, 5);
    pb.line_to(40, 5);
    c.stroke(*pb.finish(), Rgba8{0, 0, 0, 255}, stroke_of(2, dashes));
    EXPECT_TRUE(c.ok());
    // A line of width 2 centred on y = 5 covers y from 4 to 6, so row 4 is fully inside it. A dash
    // gap would show as a column below 255.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(pm.read_premul(x, 4).a, 255) << x;
  }
}

TEST(Canvas, ClipLimitsDrawingAndRestoreLiftsIt) {
  Pixmap pm = make_pixmap(10, 10);
  Canvas c(pm);
  c.save();
  c.clip(rect(0, 0, 5, 10));
  // This fill covers the top half at full width, so (7, 2) stays empty only because of the clip.
  // The fill after restore covers the bottom half, where (7, 7) shows that the clip is gone.
  c.fill(rect(0, 0, 10, 5), Rgba8{0, 0, 0, 255});
  c.restore();
  c.fill(rect(0, 5, 10, 5), Rgba8{0, 0, 0, 255});
  EXPECT_EQ(pm.read_premul(2, 2).a, 255);
  EXPECT_EQ(pm.read_premul(7, 2).a, 0);
  EXPECT_EQ(pm.read_premul(7, 7).a, 255);
}

TEST(Canvas, ARefusedClipHidesEverythingUntilRestore) {
  Pixmap pm = make_pixmap(10, 10);
  Canvas c(pm);
  c.save();
  c.set_transform(Transform::scale(kNaN));
  c.clip(rect(0, 0, 5, 5));
  // With a usable transform back in place, only the refused clip can be hiding the next fill.
  // Skipping that clip instead would let drawing spill outside the intended area.
  c.set_transform(Transform::identity());
  c.fill(rect(0, 0, 10, 10), Rgba8{0, 0, 0, 255});
  EXPECT_TRUE(all_transparent(pm));
  c.restore();
  c.fill(rect(0, 0, 10, 10), Rgba8{0, 0, 0, 255});
  EXPECT_EQ(pm.read_premul(5, 5).a, 255);
}

TEST(Canvas, DrawsPixmapsAndCoverage) {
  RgbaBitmap bm;
  bm.width = bm.height = 2;
  bm.pixels.assign(16, 255);
  auto img = Pixmap::from_straight_rgba(bm);
  ASSERT_TRUE(img);
  Pixmap pm = make_pixmap(10, 10);
  Canvas c(pm);
  // Scale 5 stretches the 2 × 2 image over the whole 10 × 10 raster. The image is uniformly white,
  // so filtering between its pixels cannot change the result.
  c.draw_pixmap(*img, Transform::scale(5), 1.0);
  EXPECT_EQ(pm.read_premul(5, 5), (Rgba8{255, 255, 255, 255}));
  // Scales outside the drawable range are left out.
  Pixmap pm2 = make_pixmap(10, 10);
  Canvas c2(pm2);
  c2.draw_pixmap(*img, Transform::scale(1e-9), 1.0);
  c2.draw_pixmap(*img, Transform::scale(kNaN), 1.0);
  EXPECT_TRUE(c2.ok());
  EXPECT_TRUE(all_transparent(pm2));
  // Two coverage values side by side, full and none, land on (3, 3) and (4, 3). The canvas is the
  // one that has just refused two images.
  CoverageMask mask{2, 1, {255, 0}};
  c2.fill_coverage(mask, 3, 3, Rgba8{0, 255, 0, 255});
  EXPECT_EQ(pm2.read_premul(3, 3), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(pm2.read_premul(4, 3).a, 0);
}

// Overlapping sub-paths laid out as glyphs are: rows of circles, each overlapping
// its neighbours, under a turned and scaled transform.
Path rows_of_circles(int per_row) {
  PathBuilder pb;
  // Centres are 0.5 apart and radii are 5.00 to 5.06, so a circle overlaps about twenty neighbours
  // on each side. Rows are 16 apart and do not touch.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < per_row; ++i) pb.add_circle(6.0 + 0.5 * i, 10.0 + 16.0 * row, 5.0 + 0.01 * (i % 7));
  return *pb.finish();
}

// The largest difference in a single channel, and the number of pixels that differ at all.
struct PixelDiff {
  int max = 0;
  int count = 0;
};
// Walks the size of a, so b must be at least as large.
PixelDiff compare(const Pixmap& a, const Pixmap& b) {
  a.flush();
  b.flush();
  PixelDiff d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.read_premul(x, y), q = b.read_premul(x, y);
      const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      d.max = std::max(d.max, m);
      d.count += m > 0;
    }
  return d;
}

TEST(Canvas, LongPathsPaintedInRunsLookLikeOnePaint) {
  const Path pile = rows_of_circles(100);
  ASSERT_GT(pile.command_count(), 1500u);
  const Transform t = Transform::rotate_about(8.0, 30.0, 30.0).then(Transform::scale(1.7));
  // Translucent ink exposes double painting: at alpha 120 one coat lets 53% of the background
  // through, two coats only 28%.
  const Rgba8 ink{40, 90, 200, 120};
  const LinearGradient ramp{{0, 10}, {0, 40}, Rgba8{255, 0, 0, 150}, Rgba8{0, 0, 255, 90}};
  enum class Op { Fill, Gradient, Stroke };
  for (const Op op : {Op::Fill, Op::Gradient, Op::Stroke}) {
    Pixmap whole = make_pixmap(110, 110), runs = make_pixmap(110, 110), short_path = make_pixmap(110, 110);
    whole.fill_premul({250, 250, 240, 255});
    runs.fill_premul({250, 250, 240, 255});
    short_path.fill_premul({250, 250, 240, 255});
    Canvas cw(whole), cr(runs), cs(short_path);
    for (Canvas* c : {&cw, &cr, &cs}) c->set_transform(t);
    switch (op) {
      case Op::Fill:
        cw.fill(pile, ink);
        cr.fill_in_runs(pile, {}, 64, ink);
        // With the limit equal to the path's own command count, the path fits and is not split; a
        // limit of 64 forces runs.
        cs.fill_in_runs(pile, {}, pile.command_count(), ink);
        break;
      case Op::Gradient:
        cw.fill(pile, ramp);
        cr.fill_in_runs(pile, {}, 64, ramp);
        cs.fill_in_runs(pile, {}, pile.command_count(), ramp);
        break;
      case Op::Stroke:
        cw.stroke(pile, ink, stroke_of(2.5));
        cr.stroke_in_runs(pile, {}, 64, ink, stroke_of(2.5));
        cs.stroke_in_runs(pile, {}, pile.command_count(), ink, stroke_of(2.5));
        break;
    }
    // A path within the limit is painted exactly as one paint.
    EXPECT_EQ(compare(whole, short_path).count, 0) << static_cast<int>(op);
    // In runs, the circles are still painted once where they overlap: the
    // semi-transparent colour does not build up. Pixels differ only slightly at
    // partial coverage.
    const PixelDiff d = compare(whole, runs);
    EXPECT_LE(d.max, 40) << static_cast<int>(op);
    // Fewer than 605 of the 12100 pixels, about 5%, may differ.
    EXPECT_LT(d.count, 110 * 110 / 20) << static_cast<int>(op);
    runs.flush();
    whole.flush();
    // Circle centres in the middle row run from x = 6 to 55.5 at y = 26, so this point lies deep
    // in the pile, covered by many circles, and must match exactly.
    const PathPoint centre = t.map(30.0, 26.0);
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    EXPECT_EQ(runs.read_premul(cx, cy), whole.read_premul(cx, cy)) << static_cast<int>(op);
  }
  // Paths that may not reach cairo draw nothing, in runs as in one go.
  Pixmap pm = make_pixmap(20, 20);
  Canvas c(pm);
  c.set_transform(Transform::scale(1e9));
  c.fill_in_runs(pile, {}, 64, ink);
  // The huge scale is still set, so both the transform and the width rule this stroke out.
  c.stroke_in_runs(pile, {}, 64, ink, stroke_of(kNaN));
  c.set_transform(Transform::translate(-500, -500));  // entirely off the pixmap
  c.stroke_in_runs(pile, {}, 64, ink, stroke_of(2));
  EXPECT_TRUE(c.ok());
  EXPECT_TRUE(all_transparent(pm));
}

// The runs' masks can be made apart, run by run on any thread, and folded in run order: painted
// through such a mask, a long path gives exactly the pixels the canvas gives making the mask
// itself, for solid and translucent fills, gradients and strokes, also where the path runs off the
// pixmap. A mask made for another raster is made again by the canvas.
TEST(Canvas, RunsMasksMadeApartPaintTheSamePixels) {
  const Path pile = rows_of_circles(100);
  const std::vector<PathRun> runs = path_runs(pile, {});
  ASSERT_GT(runs.size(), 8u);
  const LinearGradient ramp{{0, 10}, {0, 40}, Rgba8{255, 0, 0, 150}, Rgba8{0, 0, 255, 90}};
  enum class Op { Fill, Translucent, Gradient, Stroke };
  // The second placement pushes the pile past the left and bottom edges: the first centre goes to
  // x = (6 - 30) × 2.3 = -55, the last row to y = (42 + 12) × 2.3 = 124.
  const Transform placements[] = {Transform::rotate_about(8.0, 30.0, 30.0).then(Transform::scale(1.7)),
                                  Transform::translate(-30.0, 12.0).then(Transform::scale(2.3))};
  for (const Transform& t : placements) {
    for (const Op op : {Op::Fill, Op::Translucent, Op::Gradient, Op::Stroke}) {
      SCOPED_TRACE(static_cast<int>(op));
      const StrokeParams stroke = stroke_of(2.5);
      // A null stroke asks for fill coverage; otherwise the mask must be made with the same stroke
      // that is later painted.
      const StrokeParams* s = op == Op::Stroke ? &stroke : nullptr;
      RunsCoverage folded = RunsCoverage::to_fold(pile, t, s, 110, 110);
      for (const PathRun& run : runs) folded.fold(RunsCoverage::of_run(pile, run, t, s, 110, 110));
      ASSERT_FALSE(folded.unavailable());
      // Made for a width of 90 instead of 110 and with no run folded in, so using it as it stands
      // would lose the pile.
      const RunsCoverage elsewhere = RunsCoverage::to_fold(pile, t, s, 90, 110);
      auto paint = [&](const RunsCoverage* made) {
        Pixmap pm = make_pixmap(110, 110);
        pm.fill_premul({250, 250, 240, 255});
        Canvas c(pm);
        c.set_transform(t);
        switch (op) {
          case Op::Fill: c.fill_in_runs(pile, {}, 64, Rgba8{40, 90, 200, 255}, made); break;
          case Op::Translucent: c.fill_in_runs(pile, {}, 64, Rgba8{40, 90, 200, 120}, made); break;
          case Op::Gradient: c.fill_in_runs(pile, {}, 64, ramp, made); break;
          case Op::Stroke: c.stroke_in_runs(pile, {}, 64, Rgba8{200, 30, 60, 200}, stroke, made); break;
        }
        return pm;
      };
      // The reference picture: with no mask passed in, the canvas builds its own. Both comparisons
      // demand identical pixels, with no tolerance for edges.
      const Pixmap here = paint(nullptr);
      EXPECT_EQ(compare(here, paint(&folded)).count, 0);
      EXPECT_EQ(compare(here, paint(&elsewhere)).count, 0);
    }
  }
}

}  // namespace
}  // namespace vantrel
