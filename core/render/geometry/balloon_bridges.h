// Connector bands between linked balloons of a page, filed under the balloon before
// which they are drawn.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/ids.h"
#include "model/records.h"

namespace vantrel {

// One band from the source balloon (whose artwork holds `nextBalloonId`) to its target.
struct BalloonBridge {
  std::string fill_hex;    // the source's fillHex
  std::string stroke_hex;  // the source's strokeHex
  CanvasPoint start;           // centre of the source's frame, page points
  CanvasPoint control;         // control point of the quadratic curve
  CanvasPoint end;             // centre of the target's frame
  double width = 0.0;          // band width, page points
  double stroke_width = 0.0;   // the source's strokeWidth
  double opacity = 0.0;        // the smaller of the two opacities
  bool operator==(const BalloonBridge&) const = default;
};

// Element id -> the bridges to draw just before that element, in the order found.
using BridgeMap = std::map<ElementId, std::vector<BalloonBridge>>;

// Every bridge of the page: a balloon linked to another balloon (by the last element
// of kind balloon holding that id) gives one band, filed under whichever of the two
// comes first in the element list. Links to a missing id, to a non-balloon or to the
// balloon itself give nothing.
BridgeMap balloon_bridges(const ComicPage& page);

}  // namespace vantrel
