// The rounded-rectangle path of panels, images, stickers and the page rectangle.
#pragma once

#include <optional>

#include "render/paint/path.h"

namespace vantrel {

// Cubic corners of radius r = max(min(radius, width ÷ 2, height ÷ 2), 0) (NaN terms
// skipped) when r > 0.5, else the plain rectangle. Computed in 32-bit floats, in the
// caller's units. None when the rectangle cannot be built: a non-finite value, or a
// negative width or height.
std::optional<Path> rounded_rect_bezier_path(float x, float y, float width, float height, float radius);

}  // namespace vantrel
