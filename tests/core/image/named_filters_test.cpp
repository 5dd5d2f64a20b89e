/*
 * Runs apply_named_filter on small generated bitmaps and compares exact channel values. solid and
 * busy build the inputs, and at reads back the colour without the alpha. Point filters are
 * compared with a table of numbers, while edge and block filters are recomputed pixel by pixel
 * from sobel_magnitude, pixellate_block_size and the unfiltered input. Expected floats are
 * truncated to int, not rounded, so a filter that rounds its result would fail here.
 */
#include "image/named_filters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace vantrel {
namespace {

using Px = std::array<int, 3>;

RgbaBitmap solid(std::uint32_t w, std::uint32_t h, Px c, std::uint8_t a = 255) {
  RgbaBitmap b;
  b.width = w;
  b.height = h;
  // Widening w before multiplying keeps the byte count from wrapping in 32 bits.
  b.pixels.resize(std::size_t{w} * h * 4);
  for (std::size_t i = 0; i < b.pixels.size(); i += 4) {
    b.pixels[i] = static_cast<std::uint8_t>(c[0]);
    b.pixels[i + 1] = static_cast<std::uint8_t>(c[1]);
    b.pixels[i + 2] = static_cast<std::uint8_t>(c[2]);
    b.pixels[i + 3] = a;
  }
  return b;
}

// Distinct colours and alphas everywhere, with some hard edges.
RgbaBitmap busy(std::uint32_t w, std::uint32_t h) {
  // Only the size matters here, since the loop overwrites all four bytes of each pixel.
  RgbaBitmap b = solid(w, h, {0, 0, 0});
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = b.row(y) + x * 4;
      p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF);
      // Green jumps between 10 and 230 in cells 5 wide and 3 high, which gives the Sobel filters
      // strong edges.
      p[1] = static_cast<std::uint8_t>(((x / 5 + y / 3) % 2) * 220 + 10);
      p[2] = static_cast<std::uint8_t>((x * y) & 0xFF);
      p[3] = static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF);
    }
  return b;
}

// Channels come back as int so that callers can subtract them and get negative differences.
Px at(const RgbaBitmap& b, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = b.row(y) + x * 4;
  return {p[0], p[1], p[2]};
}

// Single-pixel looks: expected values worked out from the formulas in 32-bit float.
TEST(NamedFilters, PointFilterTable) {
  const Px inputs[] = {{255, 0, 0}, {100, 100, 100}, {12, 200, 77}, {250, 240, 10}, {30, 60, 90}};
  struct Case {
    ImageFilter filter;
    float k;
    // out[i] belongs to inputs[i], so the two lists must stay in the same order. Posterize shows
    // how a row arises: 100 / 255 x 4 = 1.57 rounds to level 2, which is 127.5 and is stored as
    // 127. At k = 0.5 it is 100 + 27.5 x 0.5 = 113.75, stored as 113.
    std::array<Px, 5> out;
  } cases[] = {
      {ImageFilter::Noir, 1.0f, {{{52, 52, 52}, {87, 87, 87}, {130, 130, 130}, {255, 255, 255}, {21, 21, 21}}}},
      {ImageFilter::Noir, 0.5f, {{{153, 26, 26}, {93, 93, 93}, {71, 165, 103}, {252, 247, 132}, {25, 40, 55}}}},
      {ImageFilter::Tonal, 1.0f, {{{68, 68, 68}, {95, 95, 95}, {130, 130, 130}, {230, 230, 230}, {43, 43, 43}}}},
      {ImageFilter::Process, 1.0f, {{{250, 8, 24}, {108, 112, 109}, {27, 216, 89}, {246, 255, 32}, {43, 70, 100}}}},
      {ImageFilter::Process, 0.5f, {{{252, 4, 12}, {104, 106, 104}, {19, 208, 83}, {248, 247, 21}, {36, 65, 95}}}},
      {ImageFilter::Posterize, 1.0f, {{{255, 0, 0}, {127, 127, 127}, {0, 191, 63}, {255, 255, 0}, {0, 63, 63}}}},
      {ImageFilter::Posterize, 0.5f, {{{255, 0, 0}, {113, 113, 113}, {6, 195, 70}, {252, 247, 5}, {15, 61, 76}}}},
      {ImageFilter::Sepia, 1.0f, {{{100, 88, 69}, {135, 120, 93}, {173, 154, 120}, {255, 253, 197}, {74, 66, 51}}}},
      {ImageFilter::Sepia, 0.5f, {{{177, 44, 34}, {117, 110, 96}, {92, 177, 98}, {252, 246, 103}, {52, 63, 70}}}},
      {ImageFilter::Chrome, 1.0f, {{{255, 0, 0}, {94, 94, 94}, {0, 250, 39}, {255, 255, 0}, {0, 50, 102}}}},
      {ImageFilter::Instant, 1.0f, {{{255, 10, 9}, {116, 106, 91}, {35, 202, 72}, {254, 241, 17}, {52, 68, 82}}}},
      {ImageFilter::Bloom, 1.0f, {{{255, 10, 9}, {110, 110, 109}, {22, 210, 86}, {255, 255, 29}, {40, 70, 99}}}},
      {ImageFilter::Gloom, 1.0f, {{{177, 0, 0}, {70, 70, 70}, {11, 146, 58}, {196, 189, 23}, {12, 33, 55}}}},
      {ImageFilter::Gloom, 0.5f, {{{216, 0, 0}, {85, 85, 85}, {11, 173, 67}, {223, 214, 16}, {21, 46, 72}}}},
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < 5; ++i) {
      // One pixel has no differing neighbours, so only the colour formula counts. The alpha of 77
      // differs from solid's default, so a filter that resets alpha to 255 is caught.
      auto img = apply_named_filter(solid(1, 1, inputs[i], 77), c.filter, c.k);
      EXPECT_EQ(at(img, 0, 0), c.out[i]) << "filter " << static_cast<int>(c.filter) << " k " << c.k << " input " << i;
      EXPECT_EQ(img.pixels[3], 77);
    }
  }
}

TEST(NamedFilters, StrengthRules) {
  const RgbaBitmap img = busy(9, 9);
  // A strength of 0.001 still counts as none, while 0.002 below must already change something. NaN
  // has to leave the image alone too.
  for (float k : {0.0f, 0.0005f, 0.001f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(apply_named_filter(img, ImageFilter::Noir, k), img) << k;
  EXPECT_EQ(apply_named_filter(img, ImageFilter::None, 1.0f), img);
  // Strengths above 1 act as 1.
  EXPECT_EQ(apply_named_filter(img, ImageFilter::Sepia, 3.0f), apply_named_filter(img, ImageFilter::Sepia, 1.0f));
  EXPECT_NE(apply_named_filter(img, ImageFilter::Sepia, 0.002f), img);
  EXPECT_EQ(apply_named_filter(RgbaBitmap{}, ImageFilter::Comic, 1.0f), RgbaBitmap{});
}

TEST(NamedFilters, AlphaNeverChanges) {
  const RgbaBitmap img = busy(67, 41);
  // The numbers are cast straight to ImageFilter, so the range must follow the enum when filters
  // are added or renumbered.
  for (int f = 1; f <= 17; ++f) {
    for (float k : {0.3f, 1.0f}) {
      const RgbaBitmap out = apply_named_filter(img, static_cast<ImageFilter>(f), k);
      // Must stop the test on a mismatch, because the next loop indexes both buffers with the same
      // i.
      ASSERT_EQ(out.pixels.size(), img.pixels.size());
      for (std::size_t i = 3; i < img.pixels.size(); i += 4) ASSERT_EQ(out.pixels[i], img.pixels[i]) << "filter " << f;
      EXPECT_NE(out, img) << "filter " << f << " changed nothing";
    }
  }
}

// Both sizes have a minimum of 4. The larger block sizes here match the longer side divided by 64,
// rounded down: 2800 / 64 = 43.75 gives 43 and 6400 / 64 gives 100.
TEST(NamedFilters, CellAndBlockSizes) {
  EXPECT_EQ(halftone_cell_size(100, 100), 4u);
  EXPECT_EQ(pixellate_block_size(100, 100), 4u);
  EXPECT_EQ(halftone_cell_size(2800, 1000), 20u);
  EXPECT_EQ(pixellate_block_size(2800, 1000), 43u);
  EXPECT_EQ(halftone_cell_size(1, 1), 4u);
  EXPECT_EQ(pixellate_block_size(1000, 6400), 100u);
}

TEST(NamedFilters, SobelSamplers) {
  RgbaBitmap edge = solid(3, 3, {0, 0, 0});
  // Turns the right column white and leaves alpha as it was, so each row reads black, black,
  // white.
  for (std::uint32_t y = 0; y < 3; ++y) edge.row(y)[2 * 4] = edge.row(y)[2 * 4 + 1] = edge.row(y)[2 * 4 + 2] = 255;
  EXPECT_NEAR(sample_luma(edge, 2, 1), 255.0f, 1e-3f);
  EXPECT_EQ(sample_luma(edge, 99, -5), sample_luma(edge, 2, 0));  // coordinates clamp
  // The right side weighs 1 + 2 + 1 times 255, which is 1020, and the left side is 0. The rows are
  // equal, so the vertical part cancels.
  EXPECT_NEAR(sobel_magnitude(edge, 1, 1), 1020.0f, 0.01f);
  EXPECT_NEAR(sobel_magnitude(edge, 2, 0), 1020.0f, 0.01f);  // the edge column and row repeat outward
  // The missing left neighbour repeats column 0, and column 1 is black as well, so nothing
  // differs.
  EXPECT_EQ(sobel_magnitude(edge, 0, 2), 0.0f);
  EXPECT_EQ(sobel_magnitude(solid(1, 1, {9, 99, 199}), 0, 0), 0.0f);
}

TEST(NamedFilters, FlatImagesHaveNoEdges) {
  const RgbaBitmap flat = solid(6, 5, {100, 100, 100}, 200);
  // Comic has six steps above black: 100 / 255 x 6 = 2.35 rounds to 2, and 2 / 6 x 255 = 85.
  EXPECT_EQ(apply_named_filter(flat, ImageFilter::Comic, 1.0f), solid(6, 5, {85, 85, 85}, 200));
  EXPECT_EQ(apply_named_filter(flat, ImageFilter::LineArt, 1.0f), solid(6, 5, {252, 252, 252}, 200));
  EXPECT_EQ(apply_named_filter(flat, ImageFilter::EdgeWork, 1.0f), solid(6, 5, {0, 0, 0}, 200));
  const RgbaBitmap one = solid(1, 1, {40, 80, 120});
  EXPECT_EQ(at(apply_named_filter(one, ImageFilter::EdgeWork, 1.0f), 0, 0), (Px{0, 0, 0}));
}

TEST(NamedFilters, SobelFiltersMatchTheSampler) {
  // The in-place passes must read neighbours as they were before the filter.
  const RgbaBitmap img = busy(23, 17);
  const RgbaBitmap edge = apply_named_filter(img, ImageFilter::EdgeWork, 1.0f);
  const RgbaBitmap line = apply_named_filter(img, ImageFilter::LineArt, 1.0f);
  const RgbaBitmap comic = apply_named_filter(img, ImageFilter::Comic, 1.0f);
  for (std::uint32_t y = 0; y < img.height; ++y)
    for (std::uint32_t x = 0; x < img.width; ++x) {
      // Measured on the untouched input, so a filter that reads neighbours it has already
      // overwritten gives a different value.
      const float m = sobel_magnitude(img, x, y);
      const int e = static_cast<int>(std::fmin(m, 255.0f));
      ASSERT_EQ(at(edge, x, y), (Px{e, e, e})) << x << "," << y;
      // Flat areas are 252, but the ramp starts from 255 just above 40, so a faint edge can be
      // lighter than no edge. M = 100 gives 255 - 60 x 2.3 = 117, and the floor of 16 is reached
      // near M = 144.
      const int t =
          m <= 40.0f ? 252 : static_cast<int>(std::fmin(std::fmax(255.0f - (m - 40.0f) * 2.3f, 16.0f), 255.0f));
      ASSERT_EQ(at(line, x, y), (Px{t, t, t})) << x << "," << y;
      if (m > 152.0f) {
        // Strongest edges: each posterized level times 0.12.
        const Px in = at(img, x, y);
        for (int c = 0; c < 3; ++c) {
          // For example, 230 gives 5.41, rounds to level 5 or 212.5, and is darkened to 25.
          const float level = std::round(static_cast<float>(in[c]) / 255.0f * 6.0f) / 6.0f * 255.0f;
          ASSERT_EQ(at(comic, x, y)[c], static_cast<int>(level * (1.0f - 0.88f)));
        }
      }
    }
}

TEST(NamedFilters, ComicDarkensEdgesToATenthAndMore) {
  RgbaBitmap img = solid(4, 4, {255, 255, 255});
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 2; ++x) std::fill_n(img.row(y) + x * 4, 3, std::uint8_t{0});
  const RgbaBitmap out = apply_named_filter(img, ImageFilter::Comic, 1.0f);
  EXPECT_EQ(at(out, 2, 1), (Px{30, 30, 30}));  // 255 x 0.12 (M is far above 152)
  // Column 3 sees white on its left and its own repeated white on its right, so M is 0 and nothing
  // darkens.
  EXPECT_EQ(at(out, 3, 1), (Px{255, 255, 255}));
}

TEST(NamedFilters, PixellateAndCrystallize) {
  const RgbaBitmap img = busy(10, 9);  // blocks of 4, the last ones narrower
  const RgbaBitmap out = apply_named_filter(img, ImageFilter::Pixellate, 1.0f);
  EXPECT_EQ(out, apply_named_filter(img, ImageFilter::Crystallize, 1.0f));
  for (std::uint32_t y = 0; y < 9; ++y)
    for (std::uint32_t x = 0; x < 10; ++x) {
      // Each block takes the colour of one pixel, not an average. The clamp serves the cut-off
      // last blocks: x = 9 gives 8 + 2 = 10, which becomes 9.
      const std::uint32_t sx = std::min(x / 4 * 4 + 2, 9u), sy = std::min(y / 4 * 4 + 2, 8u);
      ASSERT_EQ(at(out, x, y), at(img, sx, sy)) << x << "," << y;
    }
  // Strength mixes with the pixel's own colour.
  const RgbaBitmap half = apply_named_filter(img, ImageFilter::Pixellate, 0.5f);
  const Px own = at(img, 0, 0), block = at(img, 2, 2);
  // At (0, 0) the own colour is (0, 10, 0) and the block colour is (96, 10, 4), so the half mix is
  // (48, 10, 2).
  for (int c = 0; c < 3; ++c) EXPECT_EQ(at(half, 0, 0)[c], static_cast<int>(own[c] + (block[c] - own[c]) * 0.5f));
  const RgbaBitmap big = busy(150, 20);
  EXPECT_EQ(apply_named_filter(big, ImageFilter::Pixellate, 0.7f),
            apply_named_filter(big, ImageFilter::Crystallize, 0.7f));
}

TEST(NamedFilters, HalftoneAndDotScreenCells) {
  // 100 x 100: cells of 4, centre offsets +-0.5 and +-1.5, 0.65 x 4 = 2.6 per unit.
  // The corner pixel of a cell is at 1.5 * sqrt(2) / 2.6 = 0.816 from the dot centre.
  const RgbaBitmap mid = solid(100, 100, {128, 128, 128});  // L = 0.502
  const RgbaBitmap h = apply_named_filter(mid, ImageFilter::Halftone, 1.0f);
  EXPECT_EQ(at(h, 1, 1), (Px{134, 134, 134}));  // inside: 128 x 1.05
  EXPECT_EQ(at(h, 0, 0), (Px{44, 44, 44}));     // outside: 128 x 0.35
  EXPECT_EQ(at(h, 4, 3), (Px{44, 44, 44}));     // (0, 3) of the next cell
  const RgbaBitmap d = apply_named_filter(mid, ImageFilter::DotScreen, 1.0f);
  EXPECT_EQ(at(d, 2, 2), (Px{246, 246, 246}));
  EXPECT_EQ(at(d, 3, 0), (Px{28, 28, 28}));
  // At full brightness the dot reaches even the corner at 0.816. 255 x 1.05 = 267.75 does not fit
  // a byte, so it has to be clamped before it is stored.
  const RgbaBitmap white = apply_named_filter(solid(8, 8, {255, 255, 255}), ImageFilter::Halftone, 1.0f);
  EXPECT_EQ(at(white, 0, 0), (Px{255, 255, 255}));  // a full dot, clamped at 255
}

TEST(NamedFilters, VignetteCornersAndCentre) {
  const RgbaBitmap img = solid(100, 100, {200, 100, 40});
  // Distances run from (50, 50) in whole pixel coordinates, so opposite corners differ slightly:
  // (0, 0) is at d = 1 and (99, 99) at 0.98.
  const RgbaBitmap out = apply_named_filter(img, ImageFilter::Vignette, 1.0f);
  EXPECT_EQ(at(out, 50, 50), (Px{200, 100, 40}));
  EXPECT_EQ(at(out, 60, 60), (Px{200, 100, 40}));  // d = 0.2 < 0.35
  EXPECT_EQ(at(out, 0, 0), (Px{50, 25, 10}));      // d = 1: v = 0.2525
  EXPECT_EQ(at(out, 99, 99), (Px{55, 27, 11}));    // d = 0.98: v = 0.2755
}

TEST(NamedFilters, ThreadedPassesMatchThePixelRules) {
  // Large enough to be split over threads; every pixel must still follow its own rule.
  const RgbaBitmap img = busy(700, 800);
  const RgbaBitmap sepia = apply_named_filter(img, ImageFilter::Sepia, 0.8f);
  const RgbaBitmap edges = apply_named_filter(img, ImageFilter::EdgeWork, 1.0f);
  const RgbaBitmap blocks = apply_named_filter(img, ImageFilter::Pixellate, 1.0f);
  const std::uint32_t s = pixellate_block_size(700, 800);
  ASSERT_EQ(s, 12u);
  // Steps of 7 and 13 share no factor with the block size 12, so the samples fall on varying
  // positions within the blocks.
  for (std::uint32_t y = 0; y < 800; y += 7) {
    for (std::uint32_t x = 0; x < 700; x += 13) {
      const Px in = at(img, x, y);
      // The reference pixel is opaque while busy varies its alpha, so this also requires that
      // alpha has no influence on the colour.
      ASSERT_EQ(at(sepia, x, y), at(apply_named_filter(solid(1, 1, in), ImageFilter::Sepia, 0.8f), 0, 0));
      const int e = static_cast<int>(std::fmin(sobel_magnitude(img, x, y), 255.0f));
      ASSERT_EQ(at(edges, x, y), (Px{e, e, e})) << x << "," << y;
      // The last column block starts at 696, and its sample at 702 is clamped to 699. The last row
      // block starts at 792 and samples 798, which needs no clamp.
      ASSERT_EQ(at(blocks, x, y), at(img, std::min(x / s * s + s / 2, 699u), std::min(y / s * s + s / 2, 799u)));
    }
  }
}

}  // namespace
}  // namespace vantrel
