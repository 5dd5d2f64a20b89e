/*
 * Pins the exact text written for doubles, from signed zero to the largest finite value, and
 * checks that appending leaves earlier text alone.
 */
#include "json/json_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

// A number keeps a ".0" or an exponent, so it still reads as floating point. Plain notation runs
// from 0.00001 to just below 1e16: 1e15 is written out in full, while 1e16 becomes "1e+16". NaN
// and the infinities have no JSON form and become null.
TEST(JsonNumber, TextTable) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {612.0, "612.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {2.0, "2.0"},
      {12.34, "12.34"},
      {0.38, "0.38"},
      {-12.5, "-12.5"},
      {1.5e-7, "1.5e-7"},
      {2.5e300, "2.5e+300"},
      {1e20, "1e+20"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {9999999999999998.0, "9999999999999998.0"},
      {0.000012345, "0.000012345"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-1e-7, "-1e-7"},
      {100.0, "100.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_json_number(c.value), c.text) << c.text;
}

TEST(JsonNumber, AppendsToExistingText) {
  std::string out = "[";
  append_json_number(out, 1.0);
  out += ",";
  append_json_number(out, -3.25);
  EXPECT_EQ(out, "[1.0,-3.25");
}

}  // namespace
}  // namespace vantrel
