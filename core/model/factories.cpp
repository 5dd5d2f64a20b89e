// The factories of new records: every insert button, template and imported page
// starts from these values, which differ from the reader's missing-key values.
#include <string>

#include "model/records.h"

namespace vantrel {
namespace {

// One row of insert values for a kind. create copies the fields to the element; a null font_name
// leaves both fontName and fontSize absent, so the 0 sizes in such rows are not used.
struct KindDefaults {
  double width, height;
  const char* text;
  const char* fill_hex;
  double stroke_width;
  double corner_radius;
  double rotation_degrees;
  const char* font_name;  // nullptr: absent
  double font_size;       // used only with a font
};

// Indexed by ElementKind code.
constexpr KindDefaults kKindDefaults[] = {
    {220, 160, "", "#E9EEF5", 3.0, 0, 0, nullptr, 0},                           // panel
    {190, 104, "Your words here!", "#FFFFFF", 2.5, 18, 0, "RedHatText", 15},     // balloon
    {240, 68, "MEANWHILE...", "#155BD0", 2.5, 4, 0, "BebasNeue-Regular", 18},    // caption
    {280, 120, "BAM!", "#FFE064", 3.5, 0, -6, "Bangers-Regular", 58},            // lettering
    {200, 160, "", "#DDE7F5", 2.0, 0, 0, nullptr, 0},                           // image
    {200, 160, "", "#FFFFFF00", 0.0, 0, 0, nullptr, 0},                         // sticker
};
// A kind added to the enumeration without a row here stops the build instead of indexing past the
// table. The check covers the count only, so rows must be kept in enumerator order by hand.
static_assert(std::size(kKindDefaults) == enum_count<ElementKind>());

// Shared by all kinds, which is why the table has a stroke width column but no stroke colour.
constexpr const char* kNewStrokeHex = "#1F2328";

// The fifteen photo keys of a new panel, image or sticker.
void set_photo_keys(ComicElement& e, ImageContentMode mode) {
  // Only the mode depends on the kind. Each assignment turns an absent optional into a present
  // one, even where the value changes nothing; imageStoragePath and assetIdentifier stay absent.
  e.imageContentMode = mode;
  e.imageScale = 1.0;
  e.imageOffsetX = 0.0;
  e.imageOffsetY = 0.0;
  e.imageFilter = ImageFilter::None;
  e.imageFilterIntensity = 1.0;
  e.instantAlphaEnabled = false;
  e.instantAlphaTolerance = 0.18;
  e.imageExposure = 0.0;
  e.imageContrast = 1.0;
  e.imageSaturation = 1.0;
  e.imageWarmth = 0.0;
  e.imageRotationQuarterTurns = 0;
  e.imageFlipHorizontal = false;
  e.imageFlipVertical = false;
}

// gradientEndHex and nextBalloonId are not set, so new artwork has no gradient and no link until
// the caller adds one.
ComicArtwork new_artwork(BalloonShape shape, const char* text_hex, bool shadow, double bridge_bend) {
  ComicArtwork a;
  a.shape = shape;
  a.textHex = text_hex;
  a.shadow = shadow;
  a.bridgeBend = bridge_bend;
  return a;
}

}  // namespace

ComicBalloonTail ComicBalloonTail::create() {
  ComicBalloonTail t;
  t.id = Uuid::random_v4();
  t.anchor = 0.38;
  // Longer than the 0.22 a reader assumes for a missing key. With no tip set, the tail ends at x
  // 0.38 and y 1 + 0.28 = 1.28 in the unit frame, below the balloon's bottom edge.
  t.length = 0.28;
  t.width = 0.24;
  t.bend = 0.0;
  t.isReversed = false;
  // Must stay absent here, because a present tip would replace anchor and length.
  t.tip.reset();
  t.style = TailStyle::Curved;
  return t;
}

ComicArtwork ComicArtwork::make_default() { return new_artwork(BalloonShape::Oval, "#10131D", false, 0.0); }

ComicElement ComicElement::create(ElementKind kind, CanvasPoint centre) {
  // The kind's code is the row index and is not range-checked, so callers must pass a declared
  // enumerator.
  const KindDefaults& d = kKindDefaults[static_cast<std::size_t>(kind)];
  ComicElement e;
  e.id = Uuid::random_v4();
  e.kind = kind;
  // The origin is the centre less half the size. A balloon (190 by 104) centred on (100, 40) gets
  // origin (5, -12).
  e.frame = CanvasRect{{centre.x - d.width / 2, centre.y - d.height / 2}, {d.width, d.height}};
  e.text = d.text;
  e.fillHex = d.fill_hex;
  e.strokeHex = kNewStrokeHex;
  e.strokeWidth = d.stroke_width;
  e.cornerRadius = d.corner_radius;
  e.rotationDegrees = d.rotation_degrees;
  e.opacity = 1.0;
  e.isLocked = false;
  e.strokeStyle = StrokeStyle::Clean;
  if (d.font_name) {
    e.fontName = d.font_name;
    e.fontSize = d.font_size;
  }
  // Adds the optional fields that belong to one kind; those left unset stay absent. There is no
  // default branch, so a new kind would get the common fields alone.
  switch (kind) {
    case ElementKind::Panel:
      // A panel's photo starts in Fill mode, while images and stickers start in Fit.
      set_photo_keys(e, ImageContentMode::Fill);
      e.fillPattern = FillPattern::None;
      break;
    case ElementKind::Image:
    case ElementKind::Sticker:
      set_photo_keys(e, ImageContentMode::Fit);
      break;
    case ElementKind::Balloon: {
      // The tail is carried twice: the list wins; the single keys serve readers of old files.
      ComicBalloonTail tail = ComicBalloonTail::create();
      // Copied from the tail rather than typed again, so the single keys and the list cannot
      // disagree. Bend and style have no single key and live in the list only.
      e.balloonTailAnchor = tail.anchor;
      e.balloonTailLength = tail.length;
      e.balloonTailWidth = tail.width;
      e.balloonTailReversed = false;
      e.balloonTails = std::vector<ComicBalloonTail>{tail};
      e.clipsToPanel = false;
      e.artwork = new_artwork(BalloonShape::Oval, "#10131D", true, 0.15);
      break;
    }
    case ElementKind::Caption:
      e.artwork = new_artwork(BalloonShape::Box, "#FFFFFF", true, 0.0);
      e.decorativeCapEnabled = true;
      break;
    case ElementKind::Lettering:
      e.artwork = new_artwork(BalloonShape::Headline, "#FFFFFF", true, 0.0);
      // Relies on the assignment just above: artwork is optional and must hold a value before it
      // is dereferenced.
      e.artwork->gradientEndHex = "#FF6B57";
      e.letteringMode = LetteringMode::Path;
      e.letteringWarp = 0.32;
      e.glyphTiltDegrees = 0.0;
      e.letteringShear = 0.14;
      e.letteringDepth = 6.0;
      break;
  }
  return e;
}

ComicPage ComicPage::create(std::uint64_t number) {
  ComicPage p;
  p.id = Uuid::random_v4();
  p.name = "Page " + std::to_string(number);
  // At 72 points to the inch this is 8.5 by 11 inches, and the 18-point safe area inset is a
  // quarter inch.
  p.width = 612.0;
  p.height = 792.0;
  p.backgroundHex = "#FFFDF9";
  // Stored as an explicit None, which compares unequal to an absent texture.
  p.texture = PageTexture::None;
  p.bleed = 0.0;
  p.safeAreaInset = 18.0;
  return p;
}

}  // namespace vantrel
