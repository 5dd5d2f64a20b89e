/*
 * Blends a glyph's coverage cells one by one into a premultiplied pixmap, moving each cell to its
 * target pixel first.
 */
#include "render/text/glyph_coverage.h"

#include <algorithm>
#include <cmath>

#include "util/numeric.h"

namespace vantrel {

void composite_glyph_coverage(std::span<const float> coverage, std::uint32_t grid_width,
                              const GlyphPlacement& pl, std::span<std::uint32_t> target) {
  if (grid_width == 0) return;
  // Widened to 64 bits before multiplying so that large dimensions cannot wrap; a target shorter
  // than this is left untouched.
  const std::uint64_t pixel_count = static_cast<std::uint64_t>(pl.target_width) * pl.target_height;
  if (pixel_count == 0 || target.size() < pixel_count) return;
  const float colour_alpha = static_cast<float>(pl.color.a);
  const std::uint32_t sr = pl.color.r, sg = pl.color.g, sb = pl.color.b;

  for (std::size_t i = 0; i < coverage.size(); ++i) {
    const float cov = coverage[i];
    // Written as a negation so that NaN coverage is skipped too.
    if (!(cov > kMinGlyphCoverage)) continue;
    // In a grid 5 cells wide, cell 7 is column 2 of row 1.
    float x = static_cast<float>(i % grid_width) + pl.left;
    float y = static_cast<float>(i / grid_width) + pl.top;
    if (pl.rotate) {
      const float dx = x - pl.pivot_x;
      const float dy = y - pl.pivot_y;
      x = dx * pl.cos - dy * pl.sin + pl.pivot_x;
      y = dx * pl.sin + dy * pl.cos + pl.pivot_y;
    }
    const auto px = round_sat<std::int32_t>(x);
    const auto py = round_sat<std::int32_t>(y);
    if (px < 0 || py < 0 || static_cast<std::uint32_t>(px) >= pl.target_width ||
        static_cast<std::uint32_t>(py) >= pl.target_height)
      continue;

    // Coverage may exceed 1: 255 * 1.2 rounds to 306 and is held at 255, which also keeps `inv`
    // from wrapping below zero.
    const auto a_src = static_cast<std::uint32_t>(std::clamp(round_sat<std::int32_t>(colour_alpha * cov), 0, 255));
    const std::uint32_t inv = 255 - a_src;
    std::uint32_t& pixel = target[static_cast<std::size_t>(py) * pl.target_width + static_cast<std::size_t>(px)];
    const std::uint32_t d = pixel;
    // Only the source is multiplied by its alpha, as the pixel already is. Source red 200 at alpha
    // 128 over red 100 gives (25600 + 12700) / 255, truncated to 150.
    const std::uint32_t r = std::min<std::uint32_t>((a_src * sr + inv * argb32_red(d)) / 255, 255);
    const std::uint32_t g = std::min<std::uint32_t>((a_src * sg + inv * argb32_green(d)) / 255, 255);
    const std::uint32_t b = std::min<std::uint32_t>((a_src * sb + inv * argb32_blue(d)) / 255, 255);
    const std::uint32_t a = std::min<std::uint32_t>(a_src + inv * argb32_alpha(d) / 255, 255);
    // Straight source colour over a premultiplied pixel can exceed the alpha; such a
    // pixel is not a colour the pixmap can hold, so the old one stays.
    if (r <= a && g <= a && b <= a) pixel = pack_argb32(r, g, b, a);
  }
}

}  // namespace vantrel
