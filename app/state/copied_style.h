// The style clipboard's record: what copy_style takes from an element and
// apply_style gives to another.
#pragma once

#include <optional>
#include <string>

#include "model/enums.h"
#include "model/records.h"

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
  std::optional<ComicArtwork> artwork;  // the whole record, when the source had one
  bool operator==(const CopiedStyle&) const = default;
};

}  // namespace vantrel
