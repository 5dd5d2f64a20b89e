#include "model/records.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(Enums, DebugNames) {
  EXPECT_EQ(format_page_texture_option_debug(std::nullopt), "None");
  EXPECT_EQ(format_page_texture_option_debug(PageTexture::None), "Some(None)");
  EXPECT_EQ(format_page_texture_option_debug(PageTexture::Newsprint), "Some(Newsprint)");
  EXPECT_EQ(format_image_filter_debug(ImageFilter::EdgeWork), "EdgeWork");
  EXPECT_EQ(format_page_texture_debug(PageTexture::RadialSwirl), "RadialSwirl");
}

TEST(Enums, SameTextDifferentCodesPerEnumeration) {
  EXPECT_EQ(enum_from_json_name<PageTexture>("halftone"), PageTexture::Halftone);
  EXPECT_EQ(static_cast<int>(*enum_from_json_name<PageTexture>("halftone")), 3);
  EXPECT_EQ(static_cast<int>(*enum_from_json_name<FillPattern>("halftone")), 1);
  EXPECT_EQ(static_cast<int>(*enum_from_json_name<ImageFilter>("halftone")), 6);
  EXPECT_FALSE(enum_from_json_name<BalloonShape>("Oval").has_value());
}

TEST(Uuid, RandomIsVersion4AndPrintsLowerHyphenated) {
  Uuid a = Uuid::random_v4(), b = Uuid::random_v4();
  EXPECT_NE(a, b);
  std::string s = a.to_string();
  ASSERT_EQ(s.size(), 36u);
  EXPECT_EQ(s[14], '4');
  EXPECT_TRUE(s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
  for (char c : s) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-');
}

TEST(Records, ProjectCopySharesPhotoBytesButBehavesAsValue) {
  ComicProject p;
  ComicPage page;
  ComicElement e;
  e.imageData = ImageData(std::vector<std::uint8_t>(1000, 7));
  page.elements.push_back(e);
  p.pages.push_back(page);

  ComicProject copy = p.clone();
  EXPECT_EQ(copy.pages[0].elements[0].imageData->identity(), p.pages[0].elements[0].imageData->identity());
  copy.pages[0].elements[0].imageData = ImageData(std::vector<std::uint8_t>(3, 1));
  copy.pages[0].elements[0].text = "changed";
  EXPECT_EQ(p.pages[0].elements[0].imageData->size(), 1000u);
  EXPECT_EQ(p.pages[0].elements[0].text, "");
}

}  // namespace
}  // namespace vantrel
