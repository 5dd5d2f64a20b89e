// The style clipboard's record: what copy_style takes from an element and
// apply_style gives to another.
#pragma once

#include <optional>
#include <string>

#include "model/enums.h"
#include "model/ids.h"

namespace vantrel {

struct CopiedStyle {
  std::string fillHex;
  std::string strokeHex;
  double strokeWidth = 0.0;
  double cornerRadius = 0.0;
  double opacity = 1.0;
  std::optional<std::string> fontName;
  std::optional<double> fontSize;
  std::optional<double> lineHeightMultiplier;
  std::optional<FillPattern> fillPattern;
  std::optional<StrokeStyle> strokeStyle;
  // The artwork's look, when the source had an artwork.
  struct Artwork {
    BalloonShape shape = BalloonShape::Oval;
    std::string textHex;
    std::optional<std::string> gradientEndHex;
    bool shadow = false;
    std::optional<Uuid> nextBalloonId;
    double bridgeBend = 0.0;
    bool operator==(const Artwork&) const = default;
  };
  std::optional<Artwork> artwork;
  bool operator==(const CopiedStyle&) const = default;
};

}  // namespace vantrel
