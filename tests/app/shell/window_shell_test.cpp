#include "app/shell/window_shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/support/app_fixture.h"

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

// Characters typed into the script or the template search, which are not the
// document's, still reach the font atlas (else they show as "?").
TEST(WindowShell, TypedTextsOutsideTheDocumentReachTheFontAtlas) {
  test::AppFixture f;
  EditorApp& app = f.app;
  app.script_text = "Hero: 猫";
  app.template_search = "网格 咪";
  std::string typed = typed_interface_texts(app);
  EXPECT_NE(typed.find("猫"), std::string::npos);
  EXPECT_NE(typed.find("咪"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
