/*
 * Checks the conversions from premultiplied pixels to straight RGBA and RGB, first on single
 * pixels and then on a raster with padded rows. Input is built as native 32-bit words by a helper,
 * and the results are compared byte for byte. Two RGBA conversions are told apart, one that
 * truncates the divided channel and one that rounds it.
 */
#include "render/pixel_conversion.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// One pixel in the rasterizer's native word layout.
std::array<std::uint8_t, 4> native(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // Alpha takes the top byte, then red, green and blue. Copying the whole word keeps the machine's
  // own byte order; on a little-endian one the bytes in memory are b, g, r, a.
  std::uint32_t v = (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  std::array<std::uint8_t, 4> out;
  std::memcpy(out.data(), &v, 4);
  return out;
}

TEST(PixelConversion, ThreeRulesPerPixel) {
  struct Case {
    std::array<std::uint8_t, 4> premul;  // r g b a
    std::array<std::uint8_t, 4> rgba;
    std::array<std::uint8_t, 3> rgb;
    std::array<std::uint8_t, 4> rounded;
  };
  // First row: 64 / (128 / 255) = 127.5, which truncates to 127 and rounds to 128. In RGB a fully
  // transparent pixel turns white, but black at alpha 7 stays black, so RGB drops alpha and does
  // not blend over white.
  const Case cases[] = {
      {{64, 0, 0, 128}, {127, 0, 0, 128}, {127, 0, 0}, {128, 0, 0, 128}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255}, {0, 0, 0, 0}},
      {{10, 20, 30, 255}, {10, 20, 30, 255}, {10, 20, 30}, {10, 20, 30, 255}},
      // 1 / (1 / 255) is 254.99998 in 32-bit floats: the truncating rule gives 254.
      {{1, 1, 1, 1}, {254, 254, 254, 1}, {254, 254, 254}, {255, 255, 255, 1}},
      {{128, 128, 128, 128}, {254, 254, 254, 128}, {254, 254, 254}, {255, 255, 255, 128}},
      {{127, 0, 0, 254}, {127, 0, 0, 254}, {127, 0, 0}, {128, 0, 0, 254}},
      {{200, 0, 0, 100}, {255, 0, 0, 100}, {255, 0, 0}, {255, 0, 0, 100}},  // invalid premultiplied: clamped
      {{0, 0, 0, 7}, {0, 0, 0, 7}, {0, 0, 0}, {0, 0, 0, 7}},
  };
  for (const Case& c : cases) {
    auto px = native(c.premul[0], c.premul[1], c.premul[2], c.premul[3]);
    std::array<std::uint8_t, 4> rgba{}, rounded{};
    std::array<std::uint8_t, 3> rgb{};
    premultiplied_row_to_rgba(px.data(), 1, rgba.data());
    premultiplied_row_to_rgb(px.data(), 1, rgb.data());
    premultiplied_row_to_rgba_rounded(px.data(), 1, rounded.data());
    EXPECT_EQ(rgba, c.rgba) << int(c.premul[0]) << "," << int(c.premul[3]);
    EXPECT_EQ(rgb, c.rgb) << int(c.premul[0]) << "," << int(c.premul[3]);
    EXPECT_EQ(rounded, c.rounded) << int(c.premul[0]) << "," << int(c.premul[3]);
  }
}

TEST(PixelConversion, TruncationMatchesTheFloatRuleEverywhere) {
  for (int a = 1; a < 255; ++a) {
    // Colour never exceeds alpha in valid premultiplied data, so c stops at a. Alpha 0 and 255 are
    // left to the table above.
    for (int c = 0; c <= a; ++c) {
      auto px = native(static_cast<std::uint8_t>(c), 0, 0, static_cast<std::uint8_t>(a));
      std::array<std::uint8_t, 4> out{};
      premultiplied_row_to_rgba(px.data(), 1, out.data());
      // The order of operations matters: alpha is divided by 255 first. For 1/1 this gives 254,
      // where c * 255 / a would give 255.
      float q = static_cast<float>(c) / (static_cast<float>(a) / 255.0f);
      int expected = q >= 255.0f ? 255 : static_cast<int>(q);
      ASSERT_EQ(out[0], expected) << c << "/" << a;
    }
  }
}

TEST(PixelConversion, WholeRasterHonoursStride) {
  // 2 x 2 pixels with 4 bytes of padding per row.
  std::vector<std::uint8_t> data(2 * 12, 0xEE);
  // Rows start 12 bytes apart, so pixel (1, 1) sits at 12 + 4 = 16. Padding keeps its 0xEE filler,
  // and reading it as a pixel would spoil the expected output.
  auto put = [&](int x, int y, std::array<std::uint8_t, 4> p) { std::memcpy(&data[y * 12 + x * 4], p.data(), 4); };
  put(0, 0, native(255, 0, 0, 255));
  put(1, 0, native(0, 0, 0, 0));
  put(0, 1, native(0, 128, 0, 128));
  put(1, 1, native(0, 0, 255, 255));
  PremultipliedPixels view{data.data(), 2, 2, 12};
  EXPECT_EQ(premultiplied_to_rgba(view),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0, 0, 254, 0, 128, 0, 0, 255, 255}));
  EXPECT_EQ(premultiplied_to_rgb(view), (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255, 0, 254, 0, 0, 0, 255}));
}

}  // namespace
}  // namespace vantrel
