#include <gtest/gtest.h>

#include "model/color.h"
#include "model/page_themes.h"
#include "model/quick_styles.h"

namespace vantrel {
namespace {

const QuickStyle& style_named(std::string_view label) {
  for (const QuickStyle& s : kQuickStyles)
    if (s.label == label) return s;
  throw std::runtime_error("no such style");
}

TEST(QuickStyles, CreatesKindArtworkThenAppliesPreset) {
  struct Case {
    ElementKind kind;
    BalloonShape shape;
  };
  for (Case c : {Case{ElementKind::Panel, BalloonShape::Oval}, Case{ElementKind::Caption, BalloonShape::Box},
                 Case{ElementKind::Lettering, BalloonShape::Headline}, Case{ElementKind::Sticker, BalloonShape::Oval}}) {
    ComicElement e;
    e.kind = c.kind;
    e.cornerRadius = 7;
    apply_quick_style(e, style_named("Pulp Red"));
    ASSERT_TRUE(e.artwork);
    EXPECT_EQ(e.artwork->shape, c.shape);
    EXPECT_EQ(e.artwork->textHex, "#FFFFFF");
    EXPECT_EQ(e.artwork->gradientEndHex, "#D62828");
    EXPECT_TRUE(e.artwork->shadow);
    EXPECT_EQ(e.artwork->bridgeBend, 0.0);
    EXPECT_EQ(e.fillHex, "#FF6B57");
    EXPECT_EQ(e.strokeHex, "#1F2328");
    EXPECT_EQ(e.strokeWidth, 3.0);
    EXPECT_EQ(e.strokeStyle, StrokeStyle::Clean);
    EXPECT_EQ(e.cornerRadius, 7);
  }
}

TEST(QuickStyles, MangaRoughThenGoldenActionKeepsShapeAndLink) {
  ComicElement b = ComicElement::create(ElementKind::Balloon, {});
  b.artwork->shape = BalloonShape::Burst;
  b.artwork->gradientEndHex = "#123456";
  b.artwork->nextBalloonId = Uuid::random_v4();
  const auto link = b.artwork->nextBalloonId;
  apply_quick_style(b, style_named("Manga Rough"));
  EXPECT_EQ(b.strokeStyle, StrokeStyle::Rough);
  EXPECT_EQ(b.strokeWidth, 2.5);
  EXPECT_FALSE(b.artwork->gradientEndHex);
  EXPECT_FALSE(b.artwork->shadow);
  apply_quick_style(b, style_named("Golden Action"));
  EXPECT_EQ(b.artwork->gradientEndHex, "#FF9F1C");
  EXPECT_TRUE(b.artwork->shadow);
  EXPECT_EQ(b.artwork->shape, BalloonShape::Burst);
  EXPECT_EQ(b.artwork->nextBalloonId, link);
  EXPECT_EQ(b.artwork->bridgeBend, 0.15);
}

TEST(QuickStyles, TableHoldsEightNamedPresets) {
  const char* names[] = {"Classic Ink", "Golden Action", "Hero Blue",       "Pulp Red",
                         "Manga Rough", "Newsprint",     "Electric Violet", "Midnight Noir"};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(kQuickStyles[i].label, names[i]);
}

ComicElement element_of(ElementKind kind, const char* fill) {
  ComicElement e = ComicElement::create(kind, {});
  e.fillHex = fill;
  return e;
}

TEST(PageThemes, RecoloursByKindSkippingLockedLetteringAndPhotos) {
  ComicPage page = ComicPage::create(1);
  page.backgroundGradientEndHex = "#ED302D";
  page.texture = PageTexture::Grunge;
  ComicElement locked = element_of(ElementKind::Panel, "#010101");
  locked.isLocked = true;
  page.elements = {element_of(ElementKind::Panel, "#010101"),  element_of(ElementKind::Balloon, "#010101"),
                   element_of(ElementKind::Caption, "#010101"), element_of(ElementKind::Lettering, "#010101"),
                   element_of(ElementKind::Image, "#010101"),   element_of(ElementKind::Sticker, "#010101"),
                   locked};
  const ComicPage before = page;
  const PageTheme& ocean = kPageThemes[3];
  apply_page_theme(page, ocean);
  EXPECT_EQ(page.backgroundHex, "#EDF6FF");
  EXPECT_FALSE(page.backgroundGradientEndHex);
  EXPECT_EQ(page.texture, PageTexture::Grunge);
  const auto& el = page.elements;
  EXPECT_EQ(el[0].fillHex, "#D8EAFE");
  EXPECT_EQ(el[0].strokeHex, "#0347AA");
  EXPECT_EQ(el[1].fillHex, "#FFFFFF");
  EXPECT_EQ(el[1].strokeHex, "#0347AA");
  EXPECT_EQ(el[1].artwork->textHex, "#0B2545");
  EXPECT_EQ(el[2].fillHex, "#0B7261");
  EXPECT_EQ(el[2].strokeHex, "#0347AA");
  EXPECT_EQ(el[2].artwork->textHex, "#FFFFFF");
  for (std::size_t i = 3; i < el.size(); ++i) EXPECT_EQ(el[i], before.elements[i]) << i;
  EXPECT_EQ(el[1].strokeWidth, before.elements[1].strokeWidth);
  EXPECT_EQ(el[2].artwork->gradientEndHex, before.elements[2].artwork->gradientEndHex);
}

TEST(PageThemes, FramelessCaptionInkFollowsPaperLuma) {
  for (auto [theme, ink] : {std::pair{2, "#FFFFFF"}, std::pair{0, "#1F2328"}}) {
    ComicPage page = ComicPage::create(1);
    page.elements = {element_of(ElementKind::Caption, "#00000000")};
    const std::string stroke = page.elements[0].strokeHex;
    apply_page_theme(page, kPageThemes[static_cast<std::size_t>(theme)]);
    EXPECT_EQ(page.elements[0].fillHex, "#00000000");
    EXPECT_EQ(page.elements[0].strokeHex, stroke);
    EXPECT_EQ(page.elements[0].artwork->textHex, ink);
  }
  // Exactly 155 counts as dark, computed without fused multiply-add.
  EXPECT_EQ(color_luma(parse_hex_color("#9B9B9B")), 155.0f);
  PageTheme gray = kPageThemes[0];
  gray.paper_hex = "#9B9B9B";
  ComicPage page = ComicPage::create(1);
  page.elements = {element_of(ElementKind::Caption, "#00000000")};
  apply_page_theme(page, gray);
  EXPECT_EQ(page.elements[0].artwork->textHex, "#FFFFFF");
}

TEST(PageThemes, TableNamesInBothLanguages) {
  EXPECT_EQ(kPageThemes[0].label, "Classic Cream");
  EXPECT_EQ(kPageThemes[0].label_zh, "经典暖纸");
  EXPECT_EQ(kPageThemes[7].label, "Pastel Story");
  EXPECT_EQ(kPageThemes[7].label_zh, "温柔绘本");
}

}  // namespace
}  // namespace vantrel
