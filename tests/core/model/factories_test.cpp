#include <gtest/gtest.h>

#include "model/document_json.h"
#include "model/records.h"

namespace vantrel {
namespace {

// The fifteen photo keys, present or absent together.
std::vector<bool> photo_keys_present(const ComicElement& e) {
  return {e.imageContentMode.has_value(),   e.imageScale.has_value(),           e.imageOffsetX.has_value(),
          e.imageOffsetY.has_value(),       e.imageFilter.has_value(),          e.imageFilterIntensity.has_value(),
          e.instantAlphaEnabled.has_value(), e.instantAlphaTolerance.has_value(), e.imageExposure.has_value(),
          e.imageContrast.has_value(),      e.imageSaturation.has_value(),      e.imageWarmth.has_value(),
          e.imageRotationQuarterTurns.has_value(), e.imageFlipHorizontal.has_value(),
          e.imageFlipVertical.has_value()};
}

TEST(ComicElementCreate, KindDefaultsTable) {
  struct Case {
    ElementKind kind;
    double w, h;
    const char* text;
    const char* fill;
    double stroke, radius, rotation;
    const char* font;  // nullptr: absent
    double font_size;
    bool photo;
    bool art;
  };
  const Case cases[] = {
      {ElementKind::Panel, 220, 160, "", "#E9EEF5", 3, 0, 0, nullptr, 0, true, false},
      {ElementKind::Balloon, 190, 104, "Your words here!", "#FFFFFF", 2.5, 18, 0, "RedHatText", 15, false, true},
      {ElementKind::Caption, 240, 68, "MEANWHILE...", "#155BD0", 2.5, 4, 0, "BebasNeue-Regular", 18, false, true},
      {ElementKind::Lettering, 280, 120, "BAM!", "#FFE064", 3.5, 0, -6, "Bangers-Regular", 58, false, true},
      {ElementKind::Image, 200, 160, "", "#DDE7F5", 2, 0, 0, nullptr, 0, true, false},
      {ElementKind::Sticker, 200, 160, "", "#FFFFFF00", 0, 0, 0, nullptr, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ComicElement e = ComicElement::create(c.kind, {300, 200});
    EXPECT_FALSE(e.id.is_nil());
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.frame, (CanvasRect{{300 - c.w / 2, 200 - c.h / 2}, {c.w, c.h}}));
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.fillHex, c.fill);
    EXPECT_EQ(e.strokeHex, "#1F2328");
    EXPECT_EQ(e.strokeWidth, c.stroke);
    EXPECT_EQ(e.cornerRadius, c.radius);
    EXPECT_EQ(e.rotationDegrees, c.rotation);
    EXPECT_EQ(e.opacity, 1.0);
    EXPECT_FALSE(e.isLocked);
    EXPECT_EQ(e.strokeStyle, StrokeStyle::Clean);
    EXPECT_EQ(e.fontName.has_value(), c.font != nullptr);
    if (c.font) {
      EXPECT_EQ(*e.fontName, c.font);
      EXPECT_EQ(e.fontSize, c.font_size);
    } else {
      EXPECT_FALSE(e.fontSize.has_value());
    }
    EXPECT_EQ(photo_keys_present(e), std::vector<bool>(15, c.photo));
    EXPECT_EQ(e.artwork.has_value(), c.art);
    EXPECT_EQ(e.fillPattern.has_value(), c.kind == ElementKind::Panel);
    EXPECT_EQ(e.balloonTails.has_value(), c.kind == ElementKind::Balloon);
    EXPECT_FALSE(e.imageStoragePath || e.assetIdentifier || e.lineHeightMultiplier || e.freeformPoints ||
                 e.imageData);
  }
}

TEST(ComicElementCreate, EdgeOfPageAndPerKindDetails) {
  ComicElement balloon = ComicElement::create(ElementKind::Balloon, {0, 0});
  EXPECT_EQ(balloon.frame.origin, (CanvasPoint{-95, -52}));
  // The tail is carried in both forms with the new-tail values.
  EXPECT_EQ(balloon.balloonTailAnchor, 0.38);
  EXPECT_EQ(balloon.balloonTailLength, 0.28);
  EXPECT_EQ(balloon.balloonTailWidth, 0.24);
  EXPECT_EQ(balloon.balloonTailReversed, false);
  ASSERT_EQ(balloon.balloonTails->size(), 1u);
  EXPECT_EQ((*balloon.balloonTails)[0].length, 0.28);
  EXPECT_EQ(balloon.clipsToPanel, false);
  EXPECT_EQ(balloon.artwork->shape, BalloonShape::Oval);
  EXPECT_EQ(balloon.artwork->textHex, "#10131D");
  EXPECT_TRUE(balloon.artwork->shadow);
  EXPECT_EQ(balloon.artwork->bridgeBend, 0.15);

  ComicElement caption = ComicElement::create(ElementKind::Caption, {0, 0});
  EXPECT_EQ(caption.artwork, (ComicArtwork{BalloonShape::Box, "#FFFFFF", std::nullopt, true, std::nullopt, 0.0}));
  EXPECT_EQ(caption.decorativeCapEnabled, true);

  ComicElement lettering = ComicElement::create(ElementKind::Lettering, {0, 0});
  EXPECT_EQ(lettering.artwork,
            (ComicArtwork{BalloonShape::Headline, "#FFFFFF", "#FF6B57", true, std::nullopt, 0.0}));
  EXPECT_EQ(lettering.letteringMode, LetteringMode::Path);
  EXPECT_EQ(lettering.letteringWarp, 0.32);
  EXPECT_EQ(lettering.glyphTiltDegrees, 0.0);
  EXPECT_EQ(lettering.letteringShear, 0.14);
  EXPECT_EQ(lettering.letteringDepth, 6.0);

  ComicElement panel = ComicElement::create(ElementKind::Panel, {0, 0});
  EXPECT_EQ(panel.imageContentMode, ImageContentMode::Fill);
  EXPECT_EQ(panel.fillPattern, FillPattern::None);
  EXPECT_EQ(panel.instantAlphaTolerance, 0.18);
  EXPECT_EQ(ComicElement::create(ElementKind::Sticker, {0, 0}).imageContentMode, ImageContentMode::Fit);
}

TEST(ComicElementCreate, WrittenPanelCarriesThePhotoKeysABalloonNone) {
  const char* photo_keys[] = {"imageContentMode", "imageScale", "imageOffsetX", "imageOffsetY", "imageFilter",
                              "imageFilterIntensity", "instantAlphaEnabled", "instantAlphaTolerance",
                              "imageExposure", "imageContrast", "imageSaturation", "imageWarmth",
                              "imageRotationQuarterTurns", "imageFlipHorizontal", "imageFlipVertical"};
  std::string panel, balloon;
  write_element_compact_json(ComicElement::create(ElementKind::Panel, {}), panel);
  write_element_compact_json(ComicElement::create(ElementKind::Balloon, {}), balloon);
  for (const char* key : photo_keys) {
    const std::string quoted = std::string("\"") + key + "\":";
    EXPECT_NE(panel.find(quoted), std::string::npos) << key;
    EXPECT_EQ(balloon.find(quoted), std::string::npos) << key;
  }
  EXPECT_NE(panel.find("\"imageContentMode\":\"fill\""), std::string::npos);
  EXPECT_NE(panel.find("\"fillPattern\":\"none\""), std::string::npos);
  EXPECT_EQ(balloon.find("fillPattern"), std::string::npos);
  EXPECT_NE(balloon.find("\"balloonTailLength\":0.28"), std::string::npos);
}

TEST(Factories, FreshIdsEveryCall) {
  EXPECT_NE(ComicElement::create(ElementKind::Panel, {}).id, ComicElement::create(ElementKind::Panel, {}).id);
  EXPECT_NE(ComicPage::create(1).id, ComicPage::create(1).id);
  EXPECT_NE(ComicBalloonTail::create().id, ComicBalloonTail::create().id);
  ComicElement a = ComicElement::create(ElementKind::Balloon, {}), b = ComicElement::create(ElementKind::Balloon, {});
  EXPECT_NE((*a.balloonTails)[0].id, (*b.balloonTails)[0].id);
}

TEST(Factories, PageArtworkAndTailDefaults) {
  ComicPage p = ComicPage::create(12);
  EXPECT_EQ(p.name, "Page 12");
  EXPECT_EQ(ComicPage::create(0).name, "Page 0");
  EXPECT_EQ(p.width, 612.0);
  EXPECT_EQ(p.height, 792.0);
  EXPECT_EQ(p.backgroundHex, "#FFFDF9");
  EXPECT_FALSE(p.backgroundGradientEndHex);
  EXPECT_EQ(p.texture, PageTexture::None);
  EXPECT_EQ(p.bleed, 0.0);
  EXPECT_EQ(p.safeAreaInset, 18.0);
  EXPECT_TRUE(p.elements.empty());

  EXPECT_EQ(ComicArtwork::make_default(),
            (ComicArtwork{BalloonShape::Oval, "#10131D", std::nullopt, false, std::nullopt, 0.0}));

  ComicBalloonTail t = ComicBalloonTail::create();
  EXPECT_EQ(t.anchor, 0.38);
  EXPECT_EQ(t.length, 0.28);
  EXPECT_EQ(t.width, 0.24);
  EXPECT_EQ(t.bend, 0.0);
  EXPECT_FALSE(t.isReversed);
  EXPECT_FALSE(t.tip);
  EXPECT_EQ(t.style, TailStyle::Curved);
}

}  // namespace
}  // namespace vantrel
