// Filling a shape with an element's fill colour or its two-stop vertical gradient.
#pragma once

#include <optional>

#include "model/records.h"
#include "render/paint/canvas.h"
#include "render/paint/path.h"
#include "render/paint/transform.h"

namespace vantrel {

// The gradient an element's fill takes over a path's bounds: from the top-left to the
// bottom-left of the bounds (in path units), `fillHex` to the artwork's
// `gradientEndHex`, each at the alpha rule with `opacity`. None without artwork, without
// an end colour, or when the bounds give no gradient (zero height, non-finite).
std::optional<LinearGradient> element_fill_gradient(const PathBounds& bounds, const ComicElement& element,
                                                     double opacity);

// Fills the path under `transform` with the gradient when there is one, else with
// the solid fill colour at the alpha rule. Sets the canvas transform.
void fill_shape(Canvas& target, const Path& path, const ComicElement& element, double opacity,
                const Transform& transform);

}  // namespace vantrel
