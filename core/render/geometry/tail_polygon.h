// Tail polygons of a balloon by tail style, in page points relative to the frame's
// top-left corner.
#pragma once

#include <vector>

#include "model/geometry.h"
#include "model/records.h"

namespace vantrel {

using Polygon = std::vector<CanvasPoint>;

// Points per polygon of each style; dots gives kDotTailCount circles of kDotSides sides.
inline constexpr int kPointedTailPoints = 3;
inline constexpr int kCurvedTailPoints = 49;
inline constexpr int kLightningTailPoints = 7;
inline constexpr int kDotTailCount = 4;
inline constexpr int kDotSides = 24;

// The tail's polygons for an effective frame size w′ × h′: empty when the tip lies
// within 0.001 point of the frame centre (or the direction is not a number); one
// polygon for pointed (also an absent style), curved and lightning; four for dots.
// `isReversed` plays no part.
std::vector<Polygon> tail_polygon(const ComicBalloonTail& tail, double width, double height);

// The four dot circles of a dots tail, from the body outward, the last centred on the
// tip; each dot at least 2.5 points in radius.
std::vector<Polygon> dot_tail_circles(const ComicBalloonTail& tail, double width, double height);

}  // namespace vantrel
