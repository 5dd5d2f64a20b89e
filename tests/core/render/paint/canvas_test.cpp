#include "render/paint/canvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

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
  pm.write_premul(1, 2, Rgba8{0, 0, 0, 0});
  EXPECT_EQ(copy->read_premul(1, 2).a, 40);
}

TEST(Canvas, FillsUnderTheTransformAndKeepsStraightColour) {
  Pixmap pm = make_pixmap(20, 20);
  {
    Canvas c(pm);
    c.set_transform(Transform::scale(2));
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
    c.fill(rect(0, 0, 8, 8), color_at_opacity(Rgba8{0, 0, 255, 128}, 0.5));
  }
  EXPECT_EQ(pm.read_premul(4, 4).a, 64);
}

TEST(Canvas, UnusableTransformsAndHugePathsDrawNothingAndLeaveCairoWorking) {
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
  c.fill(rect(-1e7, -1e7, 2e7, 2e7), Rgba8{0, 0, 0, 255});
  c.stroke(rect(1, 1, 8, 8), Rgba8{0, 0, 0, 255}, stroke_of(1e12));
  c.stroke(rect(1, 1, 8, 8), Rgba8{0, 0, 0, 255}, stroke_of(kNaN));
  EXPECT_TRUE(c.ok());
  EXPECT_TRUE(all_transparent(pm));
  // The same canvas still draws afterwards.
  c.set_transform(Transform::identity());
  c.fill(rect(0, 0, 10, 10), Rgba8{0, 0, 0, 255});
  EXPECT_EQ(pm.read_premul(5, 5).a, 255);
}

TEST(Canvas, BadDashArraysStrokeSolid) {
  const std::vector<double> bad[] = {{kNaN, 2}, {0, 0}, {-1, 2}, {kInf, 1}, {1e-9, 1e-9}};
  for (const auto& dashes : bad) {
    Pixmap pm = make_pixmap(40, 10);
    Canvas c(pm);
    PathBuilder pb;
    pb.move_to(0, 5);
    pb.line_to(40, 5);
    c.stroke(*pb.finish(), Rgba8{0, 0, 0, 255}, stroke_of(2, dashes));
    EXPECT_TRUE(c.ok());
    for (int x = 0; x < 40; ++x) EXPECT_EQ(pm.read_premul(x, 4).a, 255) << x;
  }
}

TEST(Canvas, ClipLimitsDrawingAndRestoreLiftsIt) {
  Pixmap pm = make_pixmap(10, 10);
  Canvas c(pm);
  c.save();
  c.clip(rect(0, 0, 5, 10));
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
  c.draw_pixmap(*img, Transform::scale(5), 1.0);
  EXPECT_EQ(pm.read_premul(5, 5), (Rgba8{255, 255, 255, 255}));
  // Scales outside the drawable range are left out.
  Pixmap pm2 = make_pixmap(10, 10);
  Canvas c2(pm2);
  c2.draw_pixmap(*img, Transform::scale(1e-9), 1.0);
  c2.draw_pixmap(*img, Transform::scale(kNaN), 1.0);
  EXPECT_TRUE(c2.ok());
  EXPECT_TRUE(all_transparent(pm2));
  CoverageMask mask{2, 1, {255, 0}};
  c2.fill_coverage(mask, 3, 3, Rgba8{0, 255, 0, 255});
  EXPECT_EQ(pm2.read_premul(3, 3), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(pm2.read_premul(4, 3).a, 0);
}

}  // namespace
}  // namespace vantrel
