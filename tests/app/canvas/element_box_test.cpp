#include "app/canvas/element_box.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"
#include "app/support/canvas_fakes.h"

namespace vantrel {
namespace {

void expect_near(Vec2f a, Vec2f b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

TEST(ElementBoxTest, RoundedRectPath) {
  auto plain = rounded_rect_path(0, 0, 100, 60, 0.5f, 0);
  ASSERT_EQ(plain.size(), 4u);
  expect_near(plain[2], {100, 60});
  auto round = rounded_rect_path(0, 0, 100, 60, 10, 0);
  ASSERT_EQ(round.size(), 28u);
  expect_near(round[0], {90, 0});    // the right end of the top edge
  expect_near(round[6], {100, 10});  // end of the top-right arc
  expect_near(round[7], {100, 50});  // neighbouring arcs are joined by straight edges
  expect_near(round[13], {90, 60});
  expect_near(round[27], {10, 0});
  // Clockwise on screen: the signed area (y down) is positive.
  double area = 0;
  for (std::size_t i = 0; i < round.size(); ++i) {
    Vec2f a = round[i], b = round[(i + 1) % round.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  EXPECT_GT(area, 0);
  // Turned about the centre.
  auto turned = rounded_rect_path(0, 0, 100, 60, 0, 90);
  expect_near(turned[0], {80, -20});
}

TEST(ElementBoxTest, PaintedAlpha) {
  struct Case {
    std::uint8_t a;
    double opacity;
    std::uint8_t painted;
  };
  const Case cases[] = {{255, 0.5, 127}, {255, 1, 255}, {128, 0.5, 64}, {255, 2, 255}, {255, -1, 0}, {0, 1, 0},
                        {200, std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(painted_color({1, 2, 3, c.a}, c.opacity).a, c.painted) << c.opacity;
}

TEST(ElementBoxTest, PhotoUvWindow) {
  struct Case {
    std::optional<ImageContentMode> mode;
    std::optional<double> scale, ox, oy;
    float box_w, box_h, zoom;
    int tw, th;
    PhotoUvWindow win;
  };
  const Case cases[] = {
      // A 2:1 photo in a square shows the middle half of its width.
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 100, 100, 1, 200, 100, {{0.25f, 0}, {0.5f, 1}}},
      {ImageContentMode::Fill, 2.0, std::nullopt, std::nullopt, 100, 100, 1, 200, 100, {{0.375f, 0.25f}, {0.25f, 0.5f}}},
      {ImageContentMode::Fill, 0.1, std::nullopt, std::nullopt, 100, 100, 1, 200, 100, {{0, 0}, {1, 1}}},
      {ImageContentMode::Fill, 0.5, std::nullopt, std::nullopt, 100, 100, 1, 200, 100, {{0, 0}, {1, 1}}},
      {ImageContentMode::Fit, std::nullopt, 50.0, 50.0, 100, 100, 1, 200, 100, {{0, 0}, {1, 1}}},
      // At zoom 2 an offset of 10 moves the photo 20 screen points: 0.2 of a 100-point box.
      {ImageContentMode::Fill, std::nullopt, 10.0, std::nullopt, 100, 100, 2, 200, 100, {{0.15f, 0}, {0.5f, 1}}},
      // An offset past the free room stops at the photo's edge.
      {ImageContentMode::Fill, std::nullopt, 1000.0, -1000.0, 100, 100, 1, 200, 100, {{0, 0}, {0.5f, 1}}},
      {ImageContentMode::Fill, std::nullopt, -1000.0, std::nullopt, 100, 100, 1, 200, 100, {{0.5f, 0}, {0.5f, 1}}},
      // A tall photo in a wide box.
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 200, 100, 1, 100, 100, {{0, 0.25f}, {1, 0.5f}}},
  };
  for (const Case& c : cases) {
    ComicElement e;
    e.imageContentMode = c.mode;
    e.imageScale = c.scale;
    e.imageOffsetX = c.ox;
    e.imageOffsetY = c.oy;
    PhotoUvWindow w = photo_uv_window(e, c.box_w, c.box_h, c.zoom, c.tw, c.th);
    expect_near(w.start, c.win.start, 1e-5f);
    expect_near(w.span, c.win.span, 1e-5f);
  }
}

std::vector<PaintRole> roles(const CanvasDisplayList& l) {
  std::vector<PaintRole> out;
  for (const CanvasPrim& p : l) out.push_back(p.role);
  return out;
}

TEST(ElementBoxTest, FillPhotoAndOutlineByRotationAndColour) {
  ComicElement e = ComicElement::create(ElementKind::Panel, {0, 0});
  e.opacity = 0;
  auto photo = std::make_shared<test::SizedTexture>(10, 10, "p");
  ScreenRect box{{0, 0}, {100, 60}};
  CanvasDisplayList l;
  paint_element_box(l, e, box, 1.0f, photo);
  ASSERT_EQ(roles(l), (std::vector<PaintRole>{PaintRole::BoxFill, PaintRole::BoxPhoto, PaintRole::BoxOutline}));
  EXPECT_EQ(l[0].kind, CanvasPrim::Kind::FillRect);
  EXPECT_EQ(l[0].color.a, 0);  // opacity 0: transparent fill and outline...
  EXPECT_EQ(l[2].color.a, 0);
  EXPECT_EQ(l[1].color, (Rgba8{255, 255, 255, 255}));  // ...and the photo at full strength
  EXPECT_EQ(l[1].points.size(), 4u);                    // square corners: one quad
  EXPECT_EQ(l[2].kind, CanvasPrim::Kind::StrokeRect);
  EXPECT_EQ(l[2].placement, StrokePlacement::Inside);
  EXPECT_FLOAT_EQ(l[2].thickness, 3.0f);

  // A fill with alpha 0 draws no fill; no stroke width, no outline.
  e.fillHex = "#11223300";
  e.strokeWidth = 0;
  l.clear();
  paint_element_box(l, e, box, 1.0f, nullptr);
  EXPECT_TRUE(l.empty());

  // Radius 400 on 100 x 60: the fan and outline use 30, the box the painter's clamp.
  e = ComicElement::create(ElementKind::Panel, {0, 0});
  e.cornerRadius = 400;
  e.rotationDegrees = 0.02;
  l.clear();
  paint_element_box(l, e, box, 1.0f, photo);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].kind, CanvasPrim::Kind::FillPolygon);
  EXPECT_EQ(l[1].points.size(), 29u);  // centre + ring
  EXPECT_EQ(l[2].kind, CanvasPrim::Kind::StrokePolyline);
  EXPECT_TRUE(l[2].closed);
  auto ring = rounded_rect_path(0, 0, 100, 60, 30, 0);
  expect_near(ring[0], {70, 0});
  // The fan turns its positions, not its texture coordinates.
  // A square photo in a 100 x 60 box shows rows 0.2 to 0.8; ring point (70, 0) maps to (0.7, 0.2).
  expect_near(l[1].uvs[1], {0.7f, 0.2f}, 1e-5f);
  expect_near(l[1].uvs[0], {0.5f, 0.5f}, 1e-5f);
  EXPECT_NE(l[1].points[1], ring[0]);
  e.rotationDegrees = 0.01;
  l.clear();
  paint_element_box(l, e, box, 1.0f, nullptr);
  EXPECT_EQ(l[0].kind, CanvasPrim::Kind::FillRect);
  EXPECT_FLOAT_EQ(l[0].rounding, 250.0f);
  EXPECT_EQ(l[1].kind, CanvasPrim::Kind::StrokeRect);
}

}  // namespace
}  // namespace vantrel
