/*
 * Checks that the numeric helpers give a defined result for NaN, huge and fractional input.
 */
#include "util/numeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

TEST(Numeric, MinMaxIgnoreNan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(nmax(nan, 2.0), 2.0);
  EXPECT_EQ(nmin(3.0, nan), 3.0);
  // NaN comes out as the lower bound.
  EXPECT_EQ(nclamp(nan, 1.0, 5.0), 1.0);
}

TEST(Numeric, SaturatingConversions) {
  struct Case { double in; int out; } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e300, std::numeric_limits<int>::max()},
      {-1e300, std::numeric_limits<int>::min()},
      {-2.7, -2},
      {2.7, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(sat_cast<int>(c.in), c.out) << c.in;
  // Halves round away from zero, while sat_cast above and to_byte below drop the fraction, so
  // 255.9 gives 255.
  EXPECT_EQ(round_sat<int>(2.5), 3);
  EXPECT_EQ(round_sat<int>(-2.5), -3);
  EXPECT_EQ(to_byte(255.9), 255);
  EXPECT_EQ(to_byte(-3.0), 0);
  EXPECT_EQ(to_byte(12.99), 12);
}

}  // namespace
}  // namespace vantrel
