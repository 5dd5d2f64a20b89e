#include "render/element_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/render/render_fixtures.h"
#include "model/color.h"

namespace vantrel {
namespace {

using test::plain_element;
using test::test_fonts;

// Renders one element at 1 pixel per point onto a transparent 200 x 200 pixmap.
Pixmap draw(const ComicElement& e, int size = 200) {
  auto pixmap = Pixmap::create(size, size);
  EXPECT_TRUE(pixmap.ok());
  render_element(*pixmap, e, Transform::identity(), 1.0f, test_fonts(), nullptr);
  pixmap->flush();
  return std::move(*pixmap);
}

bool all_clear(const Pixmap& p) {
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (p.read_premul(x, y).a != 0) return false;
  return true;
}

TEST(RenderElement, PanelShadowOnlyWithArtwork) {
  ComicElement panel = plain_element(ElementKind::Panel, {{20, 20}, {100, 80}});
  // (123, 103) lies outside the body, inside the body shifted by (5, 7).
  EXPECT_EQ(draw(panel).read_premul(123, 103).a, 0);
  panel.artwork = ComicArtwork{};
  panel.artwork->shadow = true;
  EXPECT_EQ(draw(panel).read_premul(123, 103), (Rgba8{0, 0, 0, 105}));
  panel.opacity = 0.5;
  EXPECT_EQ(draw(panel).read_premul(123, 103), (Rgba8{0, 0, 0, 52}));
}

TEST(RenderElement, BalloonShadowIsOffsetThreeByFiveAtSeventyFive) {
  ComicElement balloon = plain_element(ElementKind::Balloon, {{20, 20}, {100, 60}});
  balloon.balloonTails = std::vector<ComicBalloonTail>{};
  balloon.artwork = ComicArtwork{};
  balloon.artwork->shadow = true;
  balloon.artwork->shape = BalloonShape::Box;
  const Pixmap p = draw(balloon);
  EXPECT_EQ(p.read_premul(121, 82), (Rgba8{0, 0, 0, 75}));
  EXPECT_EQ(p.read_premul(124, 82).a, 0);  // beyond the 3-point offset
  EXPECT_EQ(p.read_premul(70, 50), (Rgba8{255, 255, 255, 255}));
}

TEST(RenderElement, PhotoAtFullStrengthWhateverTheOpacity) {
  ComicElement panel = plain_element(ElementKind::Panel, {{20, 20}, {100, 80}});
  panel.fillHex = "#0000FF";
  panel.strokeHex = "#00FF00";
  panel.strokeWidth = 4;
  panel.opacity = 0.5;
  panel.set_image(ImageData(test::solid_png(10, 8, {255, 0, 0, 255})));
  const Pixmap p = draw(panel);
  EXPECT_EQ(p.read_premul(70, 60), (Rgba8{255, 0, 0, 255}));  // photo over the half-strength fill
  EXPECT_EQ(p.read_premul(18, 60), (Rgba8{0, 127, 0, 127}));  // border at half alpha, outside the edge
}

TEST(RenderElement, TwoFreeformPointsDrawNothingNotEvenThePhoto) {
  ComicElement panel = plain_element(ElementKind::Panel, {{20, 20}, {100, 80}});
  panel.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 1}};
  panel.strokeHex = "#000000";
  panel.strokeWidth = 3;
  panel.set_image(ImageData(test::solid_png(4, 4, {255, 0, 0, 255})));
  EXPECT_TRUE(all_clear(draw(panel)));
  // Three points make a triangle: its inside is drawn, the rest of the frame is not.
  panel.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0, 1}};
  const Pixmap p = draw(panel);
  EXPECT_EQ(p.read_premul(40, 40), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(p.read_premul(110, 90).a, 0);
}

TEST(RenderElement, RotatedPhotoStaysClippedToTheRotatedBody) {
  ComicElement panel = plain_element(ElementKind::Panel, {{50, 50}, {100, 100}});
  panel.rotationDegrees = 45;
  panel.set_image(ImageData(test::solid_png(8, 8, {255, 0, 0, 255})));
  const Pixmap p = draw(panel);
  EXPECT_EQ(p.read_premul(100, 100), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(p.read_premul(53, 53).a, 0);        // a corner of the unrotated frame
  EXPECT_EQ(p.read_premul(100, 34).a, 255);     // the rotated body's top corner, outside the frame
}

TEST(RenderElement, PatternAlphaFollowsOpacityNotTheStrokeAlpha) {
  ComicElement panel = plain_element(ElementKind::Panel, {{20, 20}, {100, 80}});
  panel.fillHex = "#FFFFFF00";
  panel.strokeHex = "#FF000010";  // own alpha ignored by the pattern; 0x10 > 0 but width 0: no border
  panel.fillPattern = FillPattern::Halftone;
  // First dot at (24, 24), radius 2: its centre pixel is fully covered.
  EXPECT_EQ(draw(panel).read_premul(24, 24), (Rgba8{56, 0, 0, 56}));
  panel.opacity = 0.5;
  EXPECT_EQ(draw(panel).read_premul(24, 24), (Rgba8{28, 0, 0, 28}));
  // Odd rows shift by 5.5 points: row 1 at y 35 starts at x 29.5.
  panel.opacity = 1;
  const Pixmap p = draw(panel);
  EXPECT_EQ(p.read_premul(29, 35).a, 56);
  EXPECT_EQ(p.read_premul(24, 35).a, 0);
  panel.fillPattern = FillPattern::Paper;
  const std::uint8_t paper = draw(panel).read_premul(70, 22).a;  // a 0.9-wide line at alpha 28
  EXPECT_GT(paper, 20);
  EXPECT_LE(paper, 28);
}

TEST(RenderElement, BalloonWithImageShowsOnlyTheFittedImage) {
  ComicElement balloon = plain_element(ElementKind::Balloon, {{20, 20}, {100, 50}});
  balloon.artwork = ComicArtwork{};
  balloon.artwork->shadow = true;
  balloon.strokeHex = "#000000";
  balloon.strokeWidth = 3;
  balloon.set_image(ImageData(test::solid_png(20, 20, {0, 0, 255, 255})));
  const Pixmap p = draw(balloon);
  EXPECT_EQ(p.read_premul(70, 45), (Rgba8{0, 0, 255, 255}));  // fitted: a 50 x 50 square in the middle
  EXPECT_EQ(p.read_premul(30, 45).a, 0);                      // no body, outline or shadow
  EXPECT_EQ(p.read_premul(70, 72).a, 0);
}

// Darkest and lightest fully opaque pixels inside a box.
std::pair<Rgba8, Rgba8> ink_range(const Pixmap& p, int x0, int y0, int x1, int y1) {
  Rgba8 dark{255, 255, 255, 255}, light{0, 0, 0, 255};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgba8 c = p.read_premul(x, y);
      if (c.a != 255) continue;
      if (color_luma(c) < color_luma(dark)) dark = c;
      if (color_luma(c) > color_luma(light)) light = c;
    }
  return {dark, light};
}

TEST(RenderElement, CaptionTextInkWithoutArtworkFollowsTheFill) {
  ComicElement caption = plain_element(ElementKind::Caption, {{10, 40}, {180, 60}});
  caption.text = "MMMM";
  caption.fontSize = 30;
  EXPECT_EQ(ink_range(draw(caption), 10, 40, 190, 100).first, (Rgba8{31, 35, 40, 255}));
  caption.fillHex = "#202020";
  EXPECT_EQ(ink_range(draw(caption), 10, 40, 190, 100).second, (Rgba8{255, 255, 255, 255}));
  // With artwork the artwork's text colour wins.
  caption.artwork = ComicArtwork{};
  caption.artwork->shape = BalloonShape::Box;
  caption.artwork->textHex = "#FF0000";
  EXPECT_EQ(ink_range(draw(caption), 10, 40, 190, 100).second, (Rgba8{255, 0, 0, 255}));
}

TEST(RenderElement, AbsurdSizesAndNumbersDrawNothingOrLittleButReturn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ComicElement panel = plain_element(ElementKind::Panel, {{0, 0}, {1e30, 1e30}});
  panel.fillPattern = FillPattern::Halftone;
  (void)draw(panel);  // bounded work: the pattern is left out
  panel.frame = {{nan, nan}, {nan, nan}};
  panel.rotationDegrees = nan;
  EXPECT_TRUE(all_clear(draw(panel)));
  ComicElement caption = plain_element(ElementKind::Caption, {{10, 10}, {100, 40}});
  caption.text = "size";
  caption.fontSize = -5;  // the kind's default instead
  EXPECT_FALSE(all_clear(draw(caption)));
}

TEST(RenderElement, PatternsFarOffThePageReturn) {
  // Origins beyond 32-bit float range (or where a step of 11 points is lost in rounding) must not
  // keep the pattern loops spinning.
  for (double origin : {1e300, -1e300, 1e30, 3e38}) {
    for (FillPattern pattern : {FillPattern::Halftone, FillPattern::Speedlines, FillPattern::Crosshatch,
                                FillPattern::Paper}) {
      ComicElement panel = plain_element(ElementKind::Panel, {{origin, origin}, {100, 100}});
      panel.fillPattern = pattern;
      panel.strokeHex = "#000000";
      EXPECT_TRUE(all_clear(draw(panel))) << origin << " " << static_cast<int>(pattern);
    }
  }
}

TEST(RenderElement, PatternsSeenThroughASmallWindowMatchTheWholeRender) {
  // Marks that cannot reach the target are left out; what does reach it must stay the same.
  for (FillPattern pattern : {FillPattern::Halftone, FillPattern::Speedlines, FillPattern::Crosshatch,
                              FillPattern::Paper}) {
    for (double rotation : {0.0, 30.0}) {
      ComicElement panel = plain_element(ElementKind::Panel, {{10, 10}, {280, 280}});
      panel.fillHex = "#FFFFFF00";
      panel.strokeHex = "#000000";
      panel.fillPattern = pattern;
      panel.rotationDegrees = rotation;
      auto whole = Pixmap::create(300, 300);
      render_element(*whole, panel, Transform::scale(1.0), 1.0f, test_fonts(), nullptr);
      auto window = Pixmap::create(60, 50);
      render_element(*window, panel, Transform::scale(1.0).then(Transform::translate(-170, -120)), 1.0f,
                     test_fonts(), nullptr);
      whole->flush();
      window->flush();
      int marked = 0;
      for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
          // Anti-aliasing may differ a little under a shifted rotation; a lost mark (alpha 56) would not.
          const Rgba8 a = window->read_premul(x, y), b = whole->read_premul(x + 170, y + 120);
          ASSERT_LE(std::abs(a.a - b.a), 8) << static_cast<int>(pattern) << " " << rotation << " at " << x << "," << y;
          marked += window->read_premul(x, y).a != 0;
        }
      }
      EXPECT_GT(marked, 0) << static_cast<int>(pattern) << " " << rotation;
    }
  }
}

TEST(RenderElement, TransparentFillWithGradientOnlyForBalloonsAndCaptions) {
  for (ElementKind kind : {ElementKind::Panel, ElementKind::Balloon, ElementKind::Caption}) {
    ComicElement e = plain_element(kind, {{20, 20}, {100, 100}});
    e.balloonTails = std::vector<ComicBalloonTail>{};
    e.fillHex = "#FFFFFF00";
    e.artwork = ComicArtwork{};
    e.artwork->shape = BalloonShape::Box;
    e.artwork->gradientEndHex = "#FF0000";
    const Pixmap p = draw(e);
    const Rgba8 low = p.read_premul(70, 115);  // near the gradient's end
    if (kind == ElementKind::Panel) {
      EXPECT_EQ(low.a, 0);
    } else {
      EXPECT_GT(low.a, 200) << static_cast<int>(kind);
      EXPECT_LT(low.g, 40);  // mostly the red end
      EXPECT_LT(p.read_premul(70, 22).a, 20);  // starts from transparent
    }
  }
}

TEST(TextInsets, ByOutlineShape) {
  EXPECT_EQ(text_insets_for_shape(BalloonShape::Oval).vertical, 0.17f);
  EXPECT_EQ(text_insets_for_shape(BalloonShape::Box).horizontal, 0.045f);
  EXPECT_EQ(text_insets_for_shape(BalloonShape::Cut).horizontal, 0.14f);
  EXPECT_EQ(text_insets_for_shape(BalloonShape::Headline).vertical, 0.04f);
}

}  // namespace
}  // namespace vantrel
