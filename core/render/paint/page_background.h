// The page's paper: colour, optional gradient and texture, painted before any element.
#pragma once

#include "model/records.h"
#include "render/paint/pixmap.h"

namespace vantrel {

// Paints the whole target: every pixel the opaque paper colour (the text's alpha is
// ignored), then the gradient from (0, 0) to (0.25 W, H) to the opaque end colour when
// the page has one, then the texture, all under a scale of `scale` pixels per point.
// Never fails; a scale that is not finite and positive leaves only the paper colour.
void render_page_background(Pixmap& target, const ComicPage& page, float scale);

}  // namespace vantrel
