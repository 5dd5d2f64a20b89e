// Body outlines of the balloon and caption shapes in the unit frame, and the closed
// polygon paths made from point lists.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/enums.h"
#include "model/geometry.h"
#include "render/paint/path.h"

namespace vantrel {

// Number of radial points of the round shapes and of burst.
inline constexpr int kRoundOutlinePoints = 144;
inline constexpr int kBurstOutlinePoints = 36;

// The outline in the unit frame ((0, 0) top-left, (1, 1) bottom-right, y down).
// Radial shapes start at the right-hand middle and run clockwise on the page;
// headline has no points.
std::vector<CanvasPoint> shape_outline(BalloonShape shape);

// Move to the first point, lines to the rest, close. None for fewer than 3 points or
// when the path builder refuses a point. Coordinates enter the path as 32-bit floats,
// so values beyond the float range are refused too.
std::optional<Path> polygon_path(std::span<const CanvasPoint> points);

}  // namespace vantrel
