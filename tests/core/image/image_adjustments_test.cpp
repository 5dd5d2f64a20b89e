/*
 * Pins down how an element's image settings become an ImageAdjustments value and what each step
 * then does to pixels. The tests show the order of steps: quarter turns come before flips and
 * before the instant-alpha key is picked, and the named filter follows the tone pass. Most tests
 * paint a tiny bitmap, run apply_image_adjustments() and compare single pixels with at(). The
 * expected numbers depend on rounding and clamping, so a change to either shows up here.
 */
#include "image/image_adjustments.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "image/named_filters.h"
#include "model/records.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using Px = std::array<int, 4>;

// A w x h image whose pixel (x, y) is (x, y, 10 x + y, 255).
RgbaBitmap numbered(std::uint32_t w, std::uint32_t h) {
  // The casts wrap at 256, so in the large photo below pixel (250, 7) has blue 2507 mod 256 = 203.
  return test::painted_bitmap(w, h, [](std::uint32_t x, std::uint32_t y) {
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                       static_cast<std::uint8_t>(10 * x + y), 255};
  });
}

RgbaBitmap solid(std::uint32_t w, std::uint32_t h, Px c) {
  RgbaBitmap b;
  b.width = w;
  b.height = h;
  for (std::size_t i = 0; i < std::size_t{w} * h; ++i)
    for (int v : c) b.pixels.push_back(static_cast<std::uint8_t>(v));
  return b;
}

// Returns ints so that a failed comparison prints numbers. There is no bounds check; x and y must
// lie inside the bitmap.
Px at(const RgbaBitmap& b, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = b.row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(ImageAdjustments, FromElementKeys) {
  ComicElement e;
  // An untouched element must map to the default adjustments.
  EXPECT_EQ(image_adjustments_from_element(e), ImageAdjustments{});
  e.imageFilter = ImageFilter::Sepia;
  e.imageFilterIntensity = 0.25;
  e.instantAlphaEnabled = true;
  e.instantAlphaTolerance = 0.3;
  e.imageExposure = 1e300;  // beyond float: acts as +infinity, which the step clamps
  e.imageContrast = 1.2;
  e.imageSaturation = 0.5;
  e.imageWarmth = -0.4;
  e.imageRotationQuarterTurns = -1;
  e.imageFlipHorizontal = true;
  e.imageFlipVertical = false;
  const ImageAdjustments a = image_adjustments_from_element(e);
  EXPECT_EQ(a.filter, ImageFilter::Sepia);
  EXPECT_EQ(a.filter_intensity, 0.25f);
  EXPECT_TRUE(a.instant_alpha);
  // The element holds doubles, and 0.3 differs from 0.3f until it is narrowed to float.
  EXPECT_EQ(a.instant_alpha_tolerance, 0.3f);
  EXPECT_EQ(a.exposure, std::numeric_limits<float>::infinity());
  EXPECT_EQ(a.contrast, 1.2f);
  EXPECT_EQ(a.saturation, 0.5f);
  EXPECT_EQ(a.warmth, -0.4f);
  // Only the low two bits are compared, as turns repeat every four; -1 has all bits set, which
  // leaves 3.
  EXPECT_EQ(a.quarter_turns & 3u, 3u);  // -1: a quarter turn counter-clockwise
  EXPECT_TRUE(a.flip_horizontal);
  EXPECT_FALSE(a.flip_vertical);
}

TEST(ImageAdjustments, QuarterTurnsAndFlips) {
  const RgbaBitmap img = numbered(3, 2);
  ImageAdjustments a;
  a.quarter_turns = 1;
  const RgbaBitmap cw = apply_image_adjustments(img, a);
  ASSERT_EQ(cw.width, 2u);
  ASSERT_EQ(cw.height, 3u);
  // A clockwise turn sends (x, y) to (height - 1 - y, x). With height 2, the corner (0, 0) lands
  // at (1, 0) and (2, 1) lands at (0, 2).
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(at(cw, 2 - 1 - y, x), at(img, x, y));
  // 5 turns equal 1, and 4 equal none.
  a.quarter_turns = 5;
  EXPECT_EQ(apply_image_adjustments(img, a), cw);
  a.quarter_turns = 4;
  EXPECT_EQ(apply_image_adjustments(img, a), img);
  a.quarter_turns = 2;
  const RgbaBitmap half = apply_image_adjustments(img, a);
  EXPECT_EQ(at(half, 0, 0), at(img, 2, 1));
  a.quarter_turns = 3;
  const RgbaBitmap ccw = apply_image_adjustments(img, a);
  EXPECT_EQ(at(ccw, 0, 0), at(img, 2, 0));  // the top-right corner comes to the top left
  // Counter-clockwise sends (x, y) to (y, width - 1 - x), so (0, 1) lands at (1, 2).
  EXPECT_EQ(at(ccw, 1, 2), at(img, 0, 1));

  ImageAdjustments f;
  f.flip_horizontal = true;
  EXPECT_EQ(at(apply_image_adjustments(img, f), 0, 0), at(img, 2, 0));
  f.flip_vertical = true;
  EXPECT_EQ(at(apply_image_adjustments(img, f), 0, 0), at(img, 2, 1));
  // Turn first, then flip.
  f.quarter_turns = 1;
  EXPECT_EQ(at(apply_image_adjustments(img, f), 0, 0), at(cw, 1, 2));

  // A large photo goes through the tiled, threaded turn the same way.
  const RgbaBitmap big = numbered(300, 1000);
  ImageAdjustments t;
  t.quarter_turns = 1;
  const RgbaBitmap bt = apply_image_adjustments(big, t);
  // With height 1000, (250, 7) lands at (992, 250); counter-clockwise with width 300 it lands at
  // (7, 49).
  EXPECT_EQ(at(bt, 999 - 7, 250), at(big, 250, 7));
  t.quarter_turns = 3;
  EXPECT_EQ(at(apply_image_adjustments(big, t), 7, 299 - 250), at(big, 250, 7));
}

TEST(ImageAdjustments, InstantAlphaFadesByDistance) {
  // Key black (top-left); grey v lies at distance v / 255 from it.
  struct Case {
    // The rows fit alpha = 200 x (distance - tolerance) / 0.08, rounded and held to 0..200. Grey
    // 56 at 0.18: 0.2196 - 0.18 = 0.0396, which is 0.495 of the ramp, so 99. The rows for
    // tolerance 0 fit an effective 0.01, and those for 1 fit 0.85: grey 230 gives (0.902 - 0.85) /
    // 0.08 x 200 = 130.
    int grey;
    float tolerance;
    int alpha;
  } cases[] = {
      {0, 0.18f, 0},    {45, 0.18f, 0},    {46, 0.18f, 1},    {56, 0.18f, 99},   {60, 0.18f, 138},
      {66, 0.18f, 197}, {67, 0.18f, 200},  {120, 0.18f, 200}, {2, 0.0f, 0},      {3, 0.0f, 4},
      {5, 0.0f, 24},    {216, 1.0f, 0},    {230, 1.0f, 130},  {237, 1.0f, 199},
  };
  for (const auto& c : cases) {
    RgbaBitmap img = solid(2, 1, {0, 0, 0, 255});
    std::uint8_t* p = img.row(0) + 4;
    p[0] = p[1] = p[2] = static_cast<std::uint8_t>(c.grey);
    // Starting at 200 rather than 255 shows that the fade scales the pixel's own alpha and never
    // raises it.
    p[3] = 200;
    ImageAdjustments a;
    a.instant_alpha = true;
    a.instant_alpha_tolerance = c.tolerance;
    const RgbaBitmap out = apply_image_adjustments(img, a);
    EXPECT_EQ(at(out, 1, 0), (Px{c.grey, c.grey, c.grey, c.alpha})) << c.grey << " at tolerance " << c.tolerance;
    EXPECT_EQ(at(out, 0, 0)[3], 0);  // the key pixel itself goes
  }
}

TEST(ImageAdjustments, InstantAlphaKeyRules) {
  // Alpha 19 is just under the limit of 20 for a usable key.
  RgbaBitmap img = solid(2, 2, {10, 20, 30, 19});
  ImageAdjustments a;
  a.instant_alpha = true;
  EXPECT_EQ(apply_image_adjustments(img, a), img);  // top-left alpha below 20: unchanged
  // The key is taken after the turn: with one clockwise turn the old bottom-left leads.
  RgbaBitmap two = solid(1, 2, {0, 0, 0, 255});
  // Black on top, white below. Were the key taken before the turn, black would vanish instead of
  // white.
  std::uint8_t* bottom = two.row(1);
  bottom[0] = bottom[1] = bottom[2] = 255;
  a.quarter_turns = 1;
  const RgbaBitmap out = apply_image_adjustments(two, a);
  ASSERT_EQ(out.width, 2u);
  EXPECT_EQ(at(out, 0, 0), (Px{255, 255, 255, 0}));
  EXPECT_EQ(at(out, 1, 0), (Px{0, 0, 0, 255}));
}

TEST(ImageAdjustments, ToneTable) {
  struct Case {
    Px in;
    // Neutral values are 0 for exposure and warmth, 1 for contrast and saturation.
    float exposure, contrast, saturation, warmth;
    Px out;
  } cases[] = {
      {{255, 255, 255, 90}, 0, 1, 1, 1, {255, 255, 229, 90}},   // warmth 1: red x 1.1, blue x 0.9
      {{50, 50, 50, 255}, 3, 1, 1, 0, {200, 200, 200, 255}},    // exposure 3 acts as 2 stops
      {{200, 200, 200, 255}, -3, 1, 1, 0, {50, 50, 50, 255}},
      {{10, 10, 10, 255}, 0, 1.002f, 1, 0, {9, 9, 9, 255}},     // the pass runs
      {{10, 10, 10, 255}, 0, 1.0004f, 1, 0, {10, 10, 10, 255}}, // within 0.001: skipped
      {{10, 10, 10, 255}, 0, 9, 1, 0, {0, 0, 0, 255}},          // contrast 1.5 at most
      {{250, 240, 10, 255}, 0, 0.5f, 2, 0, {205, 195, 0, 255}},
      {{0, 0, 0, 7}, std::numeric_limits<float>::quiet_NaN(), 1, 1, 0, {0, 0, 0, 7}},
  };
  // Results are cut, not rounded: 255 x 0.9 = 229.5 gives 229. Contrast 1.002 moves 10 away from
  // mid-grey to about 9.8, hence 9; at 1.0004 an unskipped pass would also give 9, so the expected
  // 10 proves the skip. In the row with contrast 0.5 and saturation 2, contrast gives about
  // (188.75, 183.75, 68.75) with a grey near 172; doubling the distance from that grey gives 205,
  // 195 and a negative value held at 0.
  for (const auto& c : cases) {
    ImageAdjustments a;
    a.exposure = c.exposure;
    a.contrast = c.contrast;
    a.saturation = c.saturation;
    a.warmth = c.warmth;
    EXPECT_EQ(at(apply_image_adjustments(solid(1, 1, c.in), a), 0, 0), c.out)
        << c.exposure << " " << c.contrast << " " << c.saturation << " " << c.warmth;
  }
  EXPECT_TRUE(tone_is_neutral(0.0009f, 1.0009f, 0.9991f, -0.0009f));
  EXPECT_FALSE(tone_is_neutral(0.0f, 1.0f, 1.0f, 0.002f));
  // NaN does not count as neutral, so the NaN row in the table above goes through the tone pass
  // and must still come out black with its alpha kept.
  EXPECT_FALSE(tone_is_neutral(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 0.0f));
}

TEST(ImageAdjustments, FilterIsLastAndNeedsStrength) {
  const RgbaBitmap red = solid(1, 1, {255, 0, 0, 255});
  ImageAdjustments a;
  a.filter = ImageFilter::Comic;
  // Below 0.001 the strength counts as none, so even a chosen filter leaves the image as it was.
  a.filter_intensity = 0.0005f;
  EXPECT_EQ(apply_image_adjustments(red, a), red);
  a.filter_intensity = 0.0f;
  EXPECT_EQ(apply_image_adjustments(red, a), red);
  a.filter = ImageFilter::Noir;
  a.filter_intensity = 0.5f;
  // The numbers fit a half-way mix of red with a grey near 51: (255 + 51) / 2 = 153, and 51 / 2 =
  // 25.5 rounds to 26.
  EXPECT_EQ(at(apply_image_adjustments(red, a), 0, 0), (Px{153, 26, 26, 255}));
  // After the tone: exposure -1 halves red to 127 first; then noir on (127, 0, 0).
  a.exposure = -1.0f;
  a.filter_intensity = 1.0f;
  const RgbaBitmap toned = apply_image_adjustments(red, a);
  // Calling the filter directly on the toned colour gives the expected result without repeating
  // the filter's arithmetic.
  EXPECT_EQ(toned, apply_named_filter(solid(1, 1, {127, 0, 0, 255}), ImageFilter::Noir, 1.0f));
}

TEST(ImageAdjustments, InputIsNotChangedAndMoveFormMatches) {
  const RgbaBitmap img = numbered(20, 15);
  RgbaBitmap copy = img;
  ImageAdjustments a;
  a.quarter_turns = 1;
  a.flip_vertical = true;
  a.instant_alpha = true;
  a.saturation = 1.5f;
  a.filter = ImageFilter::Vignette;
  const RgbaBitmap out = apply_image_adjustments(img, a);
  EXPECT_EQ(copy, img);
  // The bitmap is handed over here, so copy must not be read afterwards; its comparison with img
  // therefore comes first.
  EXPECT_EQ(apply_image_adjustments(std::move(copy), a), out);
  EXPECT_EQ(apply_image_adjustments(RgbaBitmap{}, a), RgbaBitmap{});
  // A bitmap whose buffer does not match its size is passed through, never overrun.
  RgbaBitmap bad;
  bad.width = 3;
  bad.height = 3;
  // 4 bytes, where 3 x 3 pixels need 36. The adjustments still ask for a turn, a flip and a
  // filter, yet the bitmap must come back as it is.
  bad.pixels = {1, 2, 3, 255};
  EXPECT_EQ(apply_image_adjustments(bad, a), bad);
}

}  // namespace
}  // namespace vantrel
