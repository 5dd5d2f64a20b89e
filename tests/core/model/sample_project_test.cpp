#include "model/sample_project.h"

#include <gtest/gtest.h>

#include <cstring>

#include "assets/embedded_assets.h"

namespace vantrel {
namespace {

TEST(SamplePhotos, AreLossyWebPOfTheListedSizes) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1920, 1081}, {1440, 1800}, {1600, 1067}, {1920, 2400}};
  for (int i = 0; i < 4; ++i) {
    auto bytes = embedded_asset(kSamplePhotoAssets[i]);
    ASSERT_GT(bytes.size(), 200'000u) << i;
    EXPECT_LT(bytes.size(), 500'000u) << i;
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WEBPVP8 ", 8), 0);
    // The key frame header holds 14-bit width and height after the start code.
    const std::uint8_t* f = bytes.data() + 20;
    ASSERT_EQ(f[3], 0x9d);
    ASSERT_EQ(f[4], 0x01);
    ASSERT_EQ(f[5], 0x2a);
    EXPECT_EQ((f[6] | (f[7] << 8)) & 0x3fff, sizes[i].w);
    EXPECT_EQ((f[8] | (f[9] << 8)) & 0x3fff, sizes[i].h);
  }
}

TEST(SampleProject, OneClockReadAndTheSamplePage) {
  ComicProject p = create_sample_project();
  EXPECT_EQ(p.formatVersion, 2u);
  EXPECT_EQ(p.title, "Rooftop Express");
  EXPECT_EQ(p.createdAt, p.modifiedAt);
  EXPECT_FALSE(p.id.is_nil());
  ASSERT_EQ(p.pages.size(), 1u);
  EXPECT_EQ(p.pages[0].width, 792.0);
  EXPECT_EQ(p.pages[0].height, 612.0);
  EXPECT_NE(create_sample_project().id, p.id);
}

TEST(SamplePage, TenElementsInTableOrder) {
  ComicPage page = build_sample_page();
  EXPECT_EQ(page.name, "Rooftop Express");
  EXPECT_EQ(page.backgroundHex, "#FFFDF5");
  EXPECT_EQ(page.texture, PageTexture::None);
  EXPECT_EQ(page.bleed, 0.0);
  EXPECT_EQ(page.safeAreaInset, 18.0);
  struct Row {
    ElementKind kind;
    CanvasRect frame;
    const char* text;
    const char* fill;
  };
  const Row rows[] = {
      {ElementKind::Panel, {{28, 86}, {468, 256}}, "", "#E9EEF5"},
      {ElementKind::Panel, {{508, 86}, {256, 256}}, "", "#DDE7F5"},
      {ElementKind::Panel, {{28, 354}, {468, 230}}, "", "#F0E7DC"},
      {ElementKind::Panel, {{508, 354}, {256, 230}}, "", "#E5E7EB"},
      {ElementKind::Lettering, {{36, 14}, {420, 62}}, "ROOFTOP EXPRESS", "#FFE064"},
      {ElementKind::Caption, {{508, 22}, {256, 46}}, "ONE LAST DELIVERY.", "#D62828"},
      {ElementKind::Balloon, {{48, 102}, {160, 66}}, "MOVE, PIP!", "#FFFFFF"},
      {ElementKind::Lettering, {{340, 266}, {148, 68}}, "WHOOSH!", "#FFE064"},
      {ElementKind::Caption, {{42, 368}, {204, 44}}, "THE CITY WON'T WAIT.", "#147A64"},
      {ElementKind::Balloon, {{560, 366}, {152, 68}}, "WELCOME\nHOME.", "#FFFFFF"},
  };
  ASSERT_EQ(page.elements.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const ComicElement& e = page.elements[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.kind, rows[i].kind);
    EXPECT_EQ(e.frame, rows[i].frame);
    EXPECT_EQ(e.text, rows[i].text);
    EXPECT_EQ(e.fillHex, rows[i].fill);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const ComicElement& e = page.elements[i];
    auto asset = embedded_asset(kSamplePhotoAssets[i]);
    ASSERT_TRUE(e.imageData);
    EXPECT_TRUE(std::equal(asset.begin(), asset.end(), e.imageData->bytes().begin(), e.imageData->bytes().end()));
    EXPECT_FALSE(e.imageStoragePath);
    EXPECT_EQ(e.strokeWidth, 3.0);
    EXPECT_EQ(e.imageContentMode, ImageContentMode::Fill);
  }
  const auto& el = page.elements;
  EXPECT_EQ(el[4].strokeHex, "#101216");
  EXPECT_EQ(el[4].strokeWidth, 3.2);
  EXPECT_EQ(el[4].fontSize, 46.0);
  EXPECT_EQ(el[4].rotationDegrees, 0.0);
  EXPECT_EQ(el[4].letteringWarp, 0.12);
  EXPECT_EQ(el[4].letteringDepth, 4.0);
  EXPECT_EQ(el[4].letteringShear, 0.14);
  EXPECT_EQ(el[4].artwork->gradientEndHex, "#FF9F1C");
  EXPECT_EQ(el[7].rotationDegrees, -6.0);
  EXPECT_EQ(el[7].artwork->gradientEndHex, "#FF6B57");
  EXPECT_EQ(el[8].artwork->shape, BalloonShape::Slant);
  EXPECT_EQ(el[8].fontName, "BebasNeue-Regular");
  EXPECT_EQ(el[8].fontSize, 19.0);
  EXPECT_EQ(el[5].artwork->shape, BalloonShape::Box);
  EXPECT_EQ(el[9].text.size(), 13u);
  for (auto [i, tip, bend] : {std::tuple{6, CanvasPoint{1.12, 1.38}, 0.25}, std::tuple{9, CanvasPoint{0.42, 1.38}, -0.2}}) {
    const ComicElement& b = el[static_cast<std::size_t>(i)];
    ASSERT_EQ(b.balloonTails->size(), 1u);
    const ComicBalloonTail& t = (*b.balloonTails)[0];
    EXPECT_EQ(t.tip, tip);
    EXPECT_EQ(t.bend, bend);
    EXPECT_EQ(t.length, 0.28);
    EXPECT_EQ(t.style, TailStyle::Curved);
    EXPECT_EQ(b.balloonTailLength, 0.28);  // single-tail keys kept
    EXPECT_TRUE(b.artwork->shadow);
  }
  EXPECT_EQ(el[6].fontSize, 14.0);
  EXPECT_EQ(el[9].fontSize, 13.0);
}

}  // namespace
}  // namespace vantrel
