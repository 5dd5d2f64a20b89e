/*
 * Parses hex color text into channels and checks the light or dark verdict on two colors.
 */
#include "model/color.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Damage stays local where it can: a pair that is not hex gives 255 for its channel alone, while a
// wrong digit count gives opaque white. Without a fourth pair alpha is 255.
TEST(ParseHexColor, Table) {
  struct Case { const char* text; Rgba8 want; } cases[] = {
      {"#1F2328", {31, 35, 40, 255}},
      {"  #1f2328\n", {31, 35, 40, 255}},
      {"1f2328", {31, 35, 40, 255}},
      {"##1F232880", {31, 35, 40, 128}},
      {"#FFFFFF00", {255, 255, 255, 0}},
      {"#GG0000", {255, 0, 0, 255}},
      {"#12345", {255, 255, 255, 255}},
      {"", {255, 255, 255, 255}},
      {"#+F0000", {15, 0, 0, 255}},
      {"\xE3\x80\x80#00FF00\xE3\x80\x80", {0, 255, 0, 255}},  // ideographic spaces trimmed
      {"#\xC3\xA9" "0000", {255, 0, 0, 255}},                  // non-ASCII pair gives 255
  };
  for (const auto& c : cases) EXPECT_EQ(parse_hex_color(c.text), c.want) << c.text;
}

TEST(ColorLuma, ExactlyOneFiftyFiveIsDark) {
  EXPECT_TRUE(color_is_light(parse_hex_color("#FFFDF5")));
  EXPECT_FALSE(color_is_light(parse_hex_color("#161920")));
}

}  // namespace
}  // namespace vantrel
