// Snapping a moved element to guides: the page's centre lines, its safe-area
// margins and the edges and centre lines of the other elements. Pure.
#pragma once

#include <vector>

#include "model/records.h"

namespace vantrel {

inline constexpr double kSnapReach = 5.0;       // page points: a line this close or closer snaps
inline constexpr double kSnapFirstBest = 6.0;   // the best distance a search starts from
inline constexpr double kDefaultSafeMargin = 18.0;  // without a safeAreaInset

struct SnapResult {
  std::vector<double> guide_x;  // 0 or 1 line: the vertical line snapped to
  std::vector<double> guide_y;  // 0 or 1 line: the horizontal line snapped to
  double dx = 0.0, dy = 0.0;    // corrections to add to the proposed origin
  bool operator==(const SnapResult&) const = default;
};

// The snap of element `moving` proposed at (x, y). Left, centre and right edges are
// tried in that order against the page centre, the near and far margins, then every
// other element's start, centre and end; the first strictly nearest wins, within 5.
// Rotation is ignored. An element not on the page gives no snap.
SnapResult snap_to_guides(const ComicPage& page, const ElementId& moving, double x, double y);

}  // namespace vantrel
