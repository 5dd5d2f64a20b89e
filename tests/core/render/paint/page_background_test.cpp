#include "render/paint/page_background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "render/paint/page_texture.h"
#include "render/paint/speckle_sequence.h"

namespace vantrel {
namespace {

ComicPage page_of(double w, double h, std::optional<PageTexture> texture, std::string paper = "#FFFFFF") {
  ComicPage p;
  p.width = w;
  p.height = h;
  p.texture = texture;
  p.backgroundHex = std::move(paper);
  return p;
}

Pixmap render(const ComicPage& page, float scale) {
  const int w = static_cast<int>(std::lround(page.width * scale));
  const int h = static_cast<int>(std::lround(page.height * scale));
  Pixmap pm = std::move(Pixmap::create(w, h)).value();
  render_page_background(pm, page, scale);
  return pm;
}

TEST(SpeckleSequence, StartsAt983AndUsesTheLow16Bits) {
  SpeckleSequence s;
  EXPECT_EQ(s.next(), 53066.0f / 65536.0f);
  EXPECT_EQ(s.next(), 63009.0f / 65536.0f);
  EXPECT_EQ(s.next(), 39180.0f / 65536.0f);
  for (int i = 0; i < 100000; ++i) {
    const float u = s.next();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
}

TEST(PageTexture, SpeckleCounts) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float w, h;
    int n;
  } cases[] = {{612, 792, 7128}, {1000, 612, 9000}, {612, 1000, 9000}, {6, 11, 0}, {-612, 792, 0},
               {std::nanf(""), 792, 0}, {inf, 0, 0}, {inf, 1, 9000}, {1e30f, 1e30f, 9000}};
  for (const auto& c : cases) EXPECT_EQ(speckle_count(c.w, c.h), c.n) << c.w << " x " << c.h;
}

TEST(PageTexture, LetterNewsprintHas7128SpecklesPerPass) {
  for (auto texture : {PageTexture::Newsprint, PageTexture::Grunge}) {
    const auto layers = page_texture_layers(page_of(612, 792, texture));
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].path.subpath_count(), 7128u);
    EXPECT_EQ(layers[1].path.subpath_count(), 7128u);
    EXPECT_EQ(layers[0].color, (Rgba8{0, 0, 0, 38}));
    EXPECT_EQ(layers[1].color, (Rgba8{255, 255, 255, 24}));
  }
  // First speckle: radius from u1, x from u2, y from u3; a circle starts at (x + r, y).
  const float u1 = 53066.0f / 65536.0f, u2 = 63009.0f / 65536.0f, u3 = 39180.0f / 65536.0f;
  const auto news = page_texture_layers(page_of(612, 792, PageTexture::Newsprint));
  EXPECT_FLOAT_EQ(static_cast<float>(news[0].path.points()[0].x), u2 * 612 + (u1 + 0.6f));
  EXPECT_FLOAT_EQ(static_cast<float>(news[0].path.points()[0].y), u3 * 792);
  const auto grunge = page_texture_layers(page_of(612, 792, PageTexture::Grunge));
  EXPECT_FLOAT_EQ(static_cast<float>(grunge[0].path.points()[0].x), u2 * 612 + (u1 * 2.4f + 0.6f));
  // The light pass continues the sequence instead of restarting it.
  EXPECT_NE(news[0].path.points()[0], news[1].path.points()[0]);
}

TEST(PageBackground, PaperIsOpaqueEvenWithAlphaZero) {
  const Pixmap pm = render(page_of(20, 10, std::nullopt, "#33669900"), 1.0f);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(pm.read_premul(x, y), (Rgba8{0x33, 0x66, 0x99, 255}));
}

TEST(PageBackground, TexturePositionsAreTheSameAtEveryScale) {
  // Render at 1 and 3 pixels per point; averaging 3 × 3 blocks of the second must give
  // the first back, up to anti-aliasing.
  const ComicPage page = page_of(200, 150, PageTexture::Grunge, "#808080");
  const Pixmap a = render(page, 1.0f);
  const Pixmap b = render(page, 3.0f);
  long total = 0, textured = 0;
  int worst = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      int sum = 0;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) sum += b.read_premul(3 * x + i, 3 * y + j).g;
      const int diff = std::abs(sum / 9 - a.read_premul(x, y).g);
      worst = std::max(worst, diff);
      total += diff;
      textured += a.read_premul(x, y).g != 128;
    }
  EXPECT_GT(textured, 2000);  // the texture is really there
  EXPECT_LT(static_cast<double>(total) / (200 * 150), 1.0);
  EXPECT_LE(worst, 12);
}

TEST(PageBackground, HalftoneInkFollowsThePaperLuma) {
  // On white the dots are black at alpha 28: 255 × (1 − 28/255) = 227 at a dot centre.
  const Pixmap white = render(page_of(100, 100, PageTexture::Halftone), 1.0f);
  EXPECT_EQ(white.read_premul(6, 6), (Rgba8{227, 227, 227, 255}));
  // Grey 155 has luma 155 (counts as dark): white dots.
  ASSERT_EQ(color_luma(Rgba8{155, 155, 155, 255}), 155.0f);
  const Pixmap grey = render(page_of(100, 100, PageTexture::Halftone, "#9B9B9B"), 1.0f);
  EXPECT_GT(grey.read_premul(6, 6).r, 155);
  // Between dots the paper shows; odd rows start at 15.
  EXPECT_EQ(white.read_premul(15, 15), (Rgba8{255, 255, 255, 255}));
  EXPECT_LT(white.read_premul(15, 24).r, 255);
  // A page narrower than 6 points has no dots.
  EXPECT_TRUE(page_texture_layers(page_of(5.5, 100, PageTexture::Halftone)).empty());
  EXPECT_EQ(page_texture_layers(page_of(100, 100, PageTexture::Halftone))[0].path.subpath_count(),
            6u * 6u - 3u);  // rows 6..96: even rows 6 dots, odd rows (15..87) 5 dots
}

TEST(PageBackground, SwirlWedgesAndTextureOverGradient) {
  ComicPage page = page_of(200, 200, PageTexture::RadialSwirl, "#000000");
  EXPECT_EQ(page_texture_layers(page).size(), 12u);
  const Pixmap pm = render(page, 1.0f);
  const auto at_angle = [&](double deg) {
    const double a = deg * M_PI / 180.0;
    return pm.read_premul(static_cast<int>(100 + 60 * std::cos(a)), static_cast<int>(100 + 60 * std::sin(a)));
  };
  EXPECT_EQ(at_angle(7.5), (Rgba8{24, 24, 24, 255}));   // first wedge: 0 to 15 degrees, clockwise
  EXPECT_EQ(at_angle(22.5), (Rgba8{0, 0, 0, 255}));     // gap
  EXPECT_EQ(at_angle(37.5), (Rgba8{24, 24, 24, 255}));

  page.backgroundGradientEndHex = "#0000FF00";  // alpha ignored: opaque blue
  const Pixmap g = render(page, 1.0f);
  const Rgba8 wedge = g.read_premul(160, 107);  // 7 degrees, 60 points out
  const Rgba8 gap = g.read_premul(155, 125);    // about 24 degrees
  EXPECT_GT(wedge.r, 20);  // the wedge's white lies over the gradient
  EXPECT_EQ(gap.r, 0);
  EXPECT_GT(gap.b, 0);
  EXPECT_EQ(g.read_premul(199, 199).a, 255);
}

TEST(PageBackground, HostilePagesAndScalesDrawPaperOrTexturesNeverHang) {
  const double bad[] = {std::nan(""), INFINITY, -INFINITY, 1e30, -1e30, 0.0, 1e300};
  const float scales[] = {1.0f, 0.0f, -1.0f, std::nanf(""), 1e30f, 1e-30f};
  for (double v : bad)
    for (int texture = 0; texture < 5; ++texture)
      for (int field = 0; field < 2; ++field)
        for (float s : scales) {
          ComicPage page = page_of(100, 100, static_cast<PageTexture>(texture), "#FFFFFF");
          page.backgroundGradientEndHex = "#000000";
          (field == 0 ? page.width : page.height) = v;
          Pixmap pm = std::move(Pixmap::create(16, 16)).value();
          render_page_background(pm, page, s);
          ASSERT_EQ(pm.read_premul(8, 8).a, 255);
        }
  // An enormous page with the work bounded only by the halftone cap.
  const auto layers = page_texture_layers(page_of(1e30, 1e30, PageTexture::Halftone));
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_LE(layers[0].path.subpath_count(), static_cast<std::size_t>(kMaxHalftoneDots));
}

}  // namespace
}  // namespace vantrel
