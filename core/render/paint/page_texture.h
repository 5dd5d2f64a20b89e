// The paper textures of a page (newsprint, grunge, halftone, radial swirl) as layers
// of paths in page points, each layer filled once in its colour.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "model/color.h"
#include "model/records.h"
#include "render/paint/path.h"

namespace vantrel {

inline constexpr int kMaxSpeckles = 9000;
// A limit we chose: the halftone grid of an absurdly large page stops here.
inline constexpr long long kMaxHalftoneDots = 100'000;

struct TextureLayer {
  Path path;
  Rgba8 color;  // straight alpha
};

// Speckles per pass: min(⌊W × H ÷ 68⌋, 9000) in 32-bit floats; 0 for a negative or
// non-number product.
int speckle_count(float width, float height);

// The texture's layers in painting order: two speckle passes (dark, then light, one
// number sequence), one halftone layer, or twelve swirl wedges; none for no texture.
// Every position depends only on the page. `visible_width` and `visible_height` (page
// points covered by the target) only let shapes that cannot reach the target be left
// out, which bounds the work for huge pages without changing what shows.
std::vector<TextureLayer> page_texture_layers(const ComicPage& page,
                                              float visible_width = std::numeric_limits<float>::infinity(),
                                              float visible_height = std::numeric_limits<float>::infinity());

}  // namespace vantrel
