// The comic document's records: project, page, element, balloon tail and artwork.
// Plain values: copying a record is a deep copy (photo bytes are shared but
// immutable, so copies still behave as values). Field order is the JSON key order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/geometry.h"
#include "model/ids.h"
#include "model/image_data.h"

namespace vantrel {

// One tail of a balloon. Defaults here are the reader's missing-key values.
struct ComicBalloonTail {
  Uuid id;                            // missing key: a fresh random id at each read
  double anchor = 0.38;               // tip x in the unit frame when `tip` is absent
  double length = 0.22;               // tip y is 1 + length when `tip` is absent
  double width = 0.24;                // base width as a fraction
  bool isReversed = false;            // kept and written; geometry ignores it
  double bend = 0.0;                  // curvature, used clamped to -1..1
  std::optional<CanvasPoint> tip;     // unit-frame tip, replaces anchor/length
  std::optional<TailStyle> style;     // absent draws as pointed

  // The tail of "+ Add Tail" and of a new balloon: fresh id, 0.38 / 0.28 / 0.24, curved.
  static ComicBalloonTail create();
  bool operator==(const ComicBalloonTail&) const = default;
};

// The look of a balloon, caption or lettering. Defaults are the reader's missing-key values.
struct ComicArtwork {
  BalloonShape shape = BalloonShape::Oval;  // required when reading
  std::string textHex = "#1F2328";
  std::optional<std::string> gradientEndHex;
  bool shadow = false;
  std::optional<Uuid> nextBalloonId;        // link to a balloon on the same page
  double bridgeBend = 0.0;

  // The artwork given to an element that has none when a command needs one
  // (oval, "#10131D", no shadow); not the artwork of a new balloon.
  static ComicArtwork make_default();
  bool operator==(const ComicArtwork&) const = default;
};

// One record for every kind of page element: 47 keys in JSON order, plus the
// in-memory image bytes. Keys 1-11 always present (defaults are the reader's
// missing-key values); keys 12-47 optional.
struct ComicElement {
  // 1-11
  ElementId id;
  ElementKind kind = ElementKind::Panel;
  CanvasRect frame;
  std::string text;
  std::string fillHex = "#FFFFFF";
  std::string strokeHex = "#1F2328";
  double strokeWidth = 2.0;
  double cornerRadius = 12.0;
  double rotationDegrees = 0.0;
  double opacity = 1.0;
  bool isLocked = false;
  // 12-28: photo source, framing and adjustments
  std::optional<std::string> imageStoragePath;
  std::optional<std::string> assetIdentifier;
  std::optional<ImageContentMode> imageContentMode;
  std::optional<double> imageScale;
  std::optional<double> imageOffsetX;
  std::optional<double> imageOffsetY;
  std::optional<ImageFilter> imageFilter;
  std::optional<double> imageFilterIntensity;
  std::optional<bool> instantAlphaEnabled;
  std::optional<double> instantAlphaTolerance;
  std::optional<double> imageExposure;
  std::optional<double> imageContrast;
  std::optional<double> imageSaturation;
  std::optional<double> imageWarmth;
  std::optional<std::int32_t> imageRotationQuarterTurns;
  std::optional<bool> imageFlipHorizontal;
  std::optional<bool> imageFlipVertical;
  // 29-31: text
  std::optional<std::string> fontName;
  std::optional<double> fontSize;
  std::optional<double> lineHeightMultiplier;
  // 32-36: tails (single-tail form beside the list)
  std::optional<double> balloonTailAnchor;
  std::optional<double> balloonTailLength;
  std::optional<double> balloonTailWidth;
  std::optional<bool> balloonTailReversed;
  std::optional<std::vector<ComicBalloonTail>> balloonTails;
  // 37-47
  std::optional<bool> clipsToPanel;
  std::optional<ComicArtwork> artwork;
  std::optional<FillPattern> fillPattern;
  std::optional<StrokeStyle> strokeStyle;
  std::optional<bool> decorativeCapEnabled;
  std::optional<LetteringMode> letteringMode;
  std::optional<double> letteringWarp;
  std::optional<double> glyphTiltDegrees;
  std::optional<double> letteringShear;
  std::optional<double> letteringDepth;
  std::optional<std::vector<CanvasPoint>> freeformPoints;

  // Not a JSON key: the placed image's file bytes.
  std::optional<ImageData> imageData;

  // A new element of the kind with its insert defaults, its frame centred on the
  // point (not clamped: a centre near a corner gives a negative origin).
  static ComicElement create(ElementKind kind, CanvasPoint centre);
  // Places a photo: the bytes become the image bytes, the framing resets (scale 1,
  // offsets 0), mode and filter default when absent, the storage path goes.
  void set_image(ImageData bytes);

  // Deep copy (image bytes shared immutably).
  ComicElement clone() const { return *this; }
  bool operator==(const ComicElement&) const = default;
};

inline constexpr int kComicElementKeyCount = 47;

// One page. Defaults are the reader's missing-key values (a new page differs).
struct ComicPage {
  PageId id;                                       // required
  std::string name;                                // required
  double width = 612.0;                            // points
  double height = 792.0;
  std::string backgroundHex = "#FFFFFF";
  std::optional<std::string> backgroundGradientEndHex;
  std::optional<PageTexture> texture;              // absent differs from "none"
  std::vector<ComicElement> elements;              // stacking order, last on top
  std::optional<double> bleed;
  std::optional<double> safeAreaInset;

  // A blank US Letter page named "Page {number}".
  static ComicPage create(std::uint64_t number);
  // Fresh ids for the page and its elements (for a duplicated page); balloon
  // links follow their balloon or are cleared, storage paths are dropped.
  void regenerate_ids();

  ComicPage clone() const { return *this; }
  bool operator==(const ComicPage&) const = default;
};

// The document root.
struct ComicProject {
  std::uint32_t formatVersion = 2;
  Uuid id;
  std::string title;
  UtcTimestamp createdAt;
  UtcTimestamp modifiedAt;
  std::vector<ComicPage> pages;

  // Sets modifiedAt to the current UTC time.
  void touch();

  ComicProject clone() const { return *this; }
  bool operator==(const ComicProject&) const = default;
};

}  // namespace vantrel
