#include "app/shell/window_shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

// The minimum window size is given in logical points; on a scaled screen whose
// units are pixels it must grow with the scale, as the initial size does.
TEST(WindowShell, LogicalPointsBecomeScreenUnits) {
  struct Case {
    int points;
    float scale;
    bool pixels;
    int expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {1080, 1.0f, true, 1080},  {1080, 2.0f, true, 2160},  {700, 1.25f, true, 875},
      {1080, 2.0f, false, 1080}, {1080, 0.0f, true, 1080},  {1080, nan, true, 1080},
      {1080, 1e30f, true, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(points_to_screen_units(c.points, c.scale, c.pixels), c.expected) << c.points << " x " << c.scale;
}

}  // namespace
}  // namespace vantrel
