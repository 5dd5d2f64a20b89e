/*
 * Turns a page's texture setting into filled paths: scattered circles, a staggered dot grid or
 * wedges round the centre. page_texture_layers picks the generator, which gathers shapes in a
 * PathBuilder and appends a layer when finish() yields a path. The visible size limits which
 * speckles and dots are kept, while their positions and radii are worked out without it.
 */
#include "render/paint/page_texture.h"

#include <cmath>

#include "render/paint/speckle_sequence.h"
#include "util/numeric.h"

namespace vantrel {

namespace {

constexpr float kSpeckleArea = 68.0f;  // square points per speckle
constexpr float kHalftoneStep = 18.0f;
constexpr float kHalftoneMaxRadius = 6.5f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kSwirlSlices = 24;

const Rgba8 kDarkSpeckle{0, 0, 0, 38};
const Rgba8 kLightSpeckle{255, 255, 255, 24};

bool reaches(float x, float y, float r, float vis_w, float vis_h) {
  return x + r >= 0.0f && y + r >= 0.0f && x - r <= vis_w && y - r <= vis_h;
}

void speckle_layers(const ComicPage& page, float w, float h, float vis_w, float vis_h,
                    std::vector<TextureLayer>& out) {
  const bool grunge = page.texture == PageTexture::Grunge;
  const int n = speckle_count(w, h);
  SpeckleSequence seq;
  for (const Rgba8 color : {kDarkSpeckle, kLightSpeckle}) {
    // One path holds the whole pass, so where speckles overlap the translucent colour is laid
    // once, not twice.
    PathBuilder pb;
    for (int i = 0; i < n; ++i) {
      // All three numbers are drawn even for a speckle that is then left out; skipping a draw
      // would shift every later speckle.
      const float u1 = seq.next();
      const float r = grunge ? u1 * 2.4f + 0.6f : u1 + 0.6f;
      const float x = seq.next() * w;
      const float y = seq.next() * h;
      if (reaches(x, y, r, vis_w, vis_h)) pb.add_circle(x, y, r);
    }
    if (auto path = pb.finish()) out.push_back({std::move(*path), color});
  }
}

// Row or column count of the grid from `start` in steps of 18 while ≤ limit, capped.
long long grid_count(float start, float limit, long long cap) {
  if (!(limit >= start)) return 0;
  if (cap <= 0) return 0;
  const float steps = std::floor((limit - start) / kHalftoneStep);
  // The cap is applied before adding one, so a saturated count cannot overflow. From 6 to 60 there
  // are 3 steps and so 4 places: 6, 24, 42, 60.
  return std::min(sat_cast<long long>(steps), cap - 1) + 1;
}

void halftone_layer(const ComicPage& page, float w, float h, float vis_w, float vis_h,
                    std::vector<TextureLayer>& out) {
  const Rgba8 paper = parse_hex_color(page.backgroundHex);
  const Rgba8 color = color_is_light(paper) ? Rgba8{0, 0, 0, 28} : Rgba8{255, 255, 255, 34};
  // Widened by the largest radius, so a dot centred just outside the visible area still shows its
  // edge.
  const long long rows = grid_count(6.0f, nminf(h, vis_h + kHalftoneMaxRadius), kMaxHalftoneDots);
  PathBuilder pb;
  long long dots = 0;
  for (long long k = 0; k < rows && dots < kMaxHalftoneDots; ++k) {
    const float y = 6.0f + kHalftoneStep * static_cast<float>(k);
    const float x0 = (k % 2 == 0) ? 6.0f : 15.0f;
    const long long cols = grid_count(x0, nminf(w, vis_w + kHalftoneMaxRadius), kMaxHalftoneDots - dots);
    for (long long j = 0; j < cols; ++j, ++dots) {
      const float x = x0 + kHalftoneStep * static_cast<float>(j);
      // Dots grow away from the centre: t is 0 there, clamped to 0.25, giving radius 3.125; at a
      // corner 1.4 is clamped to 1, giving 6.5.
      const float t = 1.4f * std::fabs(x / w - 0.5f) + 1.4f * std::fabs(y / h - 0.5f);
      const float r = static_cast<float>(nclamp(t, 0.25, 1.0)) * 4.5f + 2.0f;
      pb.add_circle(x, y, r);
    }
  }
  if (auto path = pb.finish()) out.push_back({std::move(*path), color});
}

void swirl_layers(float w, float h, std::vector<TextureLayer>& out) {
  const float cx = w / 2.0f, cy = h / 2.0f;
  // The whole diagonal, twice the distance from centre to corner, so the straight outer edge of a
  // wedge stays off the page.
  const float r = std::hypot(w, h);
  // Odd i only: each wedge spans 15 degrees and the next 15 stay bare.
  for (int i = 1; i < kSwirlSlices; i += 2) {
    const float a0 = static_cast<float>(i - 1) / static_cast<float>(kSwirlSlices) * kTwoPi;
    const float a1 = static_cast<float>(i) / static_cast<float>(kSwirlSlices) * kTwoPi;
    PathBuilder pb;
    pb.move_to(cx, cy);
    pb.line_to(cx + r * std::cos(a0), cy + r * std::sin(a0));
    pb.line_to(cx + r * std::cos(a1), cy + r * std::sin(a1));
    pb.close();
    if (auto path = pb.finish()) out.push_back({std::move(*path), Rgba8{255, 255, 255, 24}});
  }
}

}  // namespace

int speckle_count(float width, float height) {
  const float n = std::floor(width * height / kSpeckleArea);
  if (!(n > 0.0f)) return 0;
  // Limited while still a float, so an infinite or huge count becomes 9000 before the cast to int.
  return static_cast<int>(nminf(n, static_cast<float>(kMaxSpeckles)));
}

std::vector<TextureLayer> page_texture_layers(const ComicPage& page, float vis_w, float vis_h) {
  std::vector<TextureLayer> out;
  if (!page.texture) return out;
  const float w = static_cast<float>(page.width);
  const float h = static_cast<float>(page.height);
  switch (*page.texture) {
    case PageTexture::None:
      break;
    case PageTexture::Newsprint:
    case PageTexture::Grunge:
      speckle_layers(page, w, h, vis_w, vis_h, out);
      break;
    case PageTexture::Halftone:
      halftone_layer(page, w, h, vis_w, vis_h, out);
      break;
    case PageTexture::RadialSwirl:
      swirl_layers(w, h, out);
      break;
  }
  return out;
}

}  // namespace vantrel
