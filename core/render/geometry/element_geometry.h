// The closed paths of a balloon or caption: its body outline and its tails, in page points.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/enums.h"
#include "model/records.h"
#include "render/paint/path.h"

namespace vantrel {

// At most this many tails of a balloon are drawn; later ones are ignored.
inline constexpr std::size_t kMaxDrawnTails = 12;

struct ElementGeometry {
  std::optional<Path> body;  // absent for headline, or when the outline cannot be built
  std::vector<Path> tails;   // tail order; a dots tail gives its four circles in turn
};

// Effective frame size: each side at least 1, a side that is not a number counts as 1.
CanvasSize effective_frame_size(const CanvasRect& frame);

// The element's outline shape: its artwork's shape, else box for a caption and oval
// for every other kind.
BalloonShape outline_shape(const ComicElement& element);

// Body and (for a balloon) tails, the tails taken from the element's effective tail
// list. Nothing is reported: a polygon the path builder refuses is left out.
ElementGeometry element_geometry(const ComicElement& element);

// The same with the tail list given by the caller (the first 12 are used); tails are
// only built for elements of kind balloon.
ElementGeometry element_geometry(const ComicElement& element, std::span<const ComicBalloonTail> tails);

}  // namespace vantrel
