/*
 * Recolours a bitmap in place with one of the named looks. The public calls lead to
 * run_named_filter, which settles the strength and picks one of three passes: point_pass for looks
 * that need only the pixel itself, sobel_pass for those that follow edges, and block_pass for
 * mosaics. All three write through store_mixed, whose mix clamps before blending, so a look's
 * formula may leave 0..255. Rows are processed in bands, so a look must not read pixels that
 * another band may be writing.
 */
#include "image/named_filters.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "image/pixel_math.h"
#include "image/row_parallel.h"

namespace vantrel {
namespace {

using pixel_math::clamp255;
using pixel_math::floor_nonneg;
using pixel_math::luma;
using pixel_math::round_nonneg;

constexpr float kMinStrength = 0.001f;

// mix(v, o): the filtered value clamped and truncated, blended with the original by k.
inline std::uint8_t mix(float v, float o, float k) {
  // The filtered value becomes a whole number before the blend, and the blend is truncated again:
  // v 200.7 over o 100 at k 0.5 gives 200, then 150. At k 1 the result is exactly that whole
  // number.
  const float vi = floor_nonneg(clamp255(v));
  return static_cast<std::uint8_t>(static_cast<int>(clamp255(o + (vi - o) * k)));
}

// p[3] is not written, so alpha survives every pass.
inline void store_mixed(std::uint8_t* p, float fr, float fg, float fb, float k) {
  const float r = p[0], g = p[1], b = p[2];
  p[0] = mix(fr, r, k);
  p[1] = mix(fg, g, k);
  p[2] = mix(fb, b, k);
}

// A filter that reads only the pixel it writes: f(x, y, r, g, b, out[3]).
template <class F>
void point_pass(RgbaBitmap& img, float k, F f) {
  const std::uint32_t w = img.width;
  // f sees the pixel's old colour and its position, nothing of its neighbours, so the split into
  // bands cannot change the result. One f serves all bands and must not change state of its own.
  for_each_row_band(img.height, w, [&](std::uint32_t y0, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
      std::uint8_t* p = img.row(y);
      for (std::uint32_t x = 0; x < w; ++x, p += 4) {
        float out[3];
        f(x, y, static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), out);
        store_mixed(p, out[0], out[1], out[2], k);
      }
    }
  });
}

// The luma of every pixel, taken before the filter writes: the "copy" that the
// Sobel filters read, so results never feed back.
std::vector<float> luma_plane(const RgbaBitmap& img) {
  // One float per pixel, as many bytes as the RGBA pixels themselves. Offsets into it are computed
  // in size_t, as y * width could pass 32 bits.
  std::vector<float> plane(static_cast<std::size_t>(img.width) * img.height);
  for_each_row_band(img.height, img.width, [&](std::uint32_t y0, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
      const std::uint8_t* p = img.row(y);
      float* out = plane.data() + static_cast<std::size_t>(y) * img.width;
      for (std::uint32_t x = 0; x < img.width; ++x, p += 4)
        out[x] = luma(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
    }
  });
  return plane;
}

// Sobel magnitude from three luma rows at columns xm, x, xp (already clamped), in
// exactly the sum order of sobel_magnitude.
inline float sobel_at(const float* up, const float* mid, const float* down, std::size_t xm, std::size_t x,
                      std::size_t xp) {
  // A straight vertical edge from 0 to 255 gives gx = 255 + 510 + 255 = 1020 and gy = 0.
  // Reordering the terms could change the float rounding and part this from sobel_magnitude.
  const float gx = up[xp] + 2.0f * mid[xp] + down[xp] - up[xm] - 2.0f * mid[xm] - down[xm];
  const float gy = down[xm] + 2.0f * down[x] + down[xp] - up[xm] - 2.0f * up[x] - up[xp];
  return std::sqrt(gx * gx + gy * gy);
}

// A filter that needs the Sobel magnitude M: f(M, r, g, b, out[3]).
template <class F>
void sobel_pass(RgbaBitmap& img, float k, F f) {
  // The plane must be complete before the bands start: they overwrite pixels whose old luma the
  // neighbouring rows still need.
  const std::vector<float> plane = luma_plane(img);
  const std::uint32_t w = img.width, h = img.height;
  for_each_row_band(h, w, [&](std::uint32_t y0, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
      const float* mid = plane.data() + static_cast<std::size_t>(y) * w;
      // Rows outside the image repeat the border row, as columns do below with xm and xp; in an
      // image of one row, up, mid and down are the same row.
      const float* up = plane.data() + static_cast<std::size_t>(y == 0 ? 0 : y - 1) * w;
      const float* down = plane.data() + static_cast<std::size_t>(y + 1 >= h ? h - 1 : y + 1) * w;
      std::uint8_t* p = img.row(y);
      for (std::uint32_t x = 0; x < w; ++x, p += 4) {
        const std::size_t xm = x == 0 ? 0 : x - 1;
        const std::size_t xp = x + 1 >= w ? w - 1 : x + 1;
        const float m = sobel_at(up, mid, down, xm, x, xp);
        float out[3];
        f(m, static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), out);
        store_mixed(p, out[0], out[1], out[2], k);
      }
    }
  });
}

// Each block takes the colour of its sample pixel, which lies inside the block, so
// the sample colours of a block row are read before any pixel of that row is written.
void block_pass(RgbaBitmap& img, float k) {
  const std::uint32_t w = img.width, h = img.height;
  const std::uint32_t s = pixellate_block_size(w, h);
  // Rounded up, so a partial block at the bottom or right counts: 1000 x 650 has s 15, 44 block
  // rows and 67 blocks across, the last only 10 pixels wide.
  const std::uint32_t block_rows = (h + s - 1) / s;
  const std::uint32_t blocks_across = (w + s - 1) / s;
  // Bands are cut between block rows, never inside one, so no other band writes the row that a
  // block samples from.
  for_each_row_band(block_rows, static_cast<std::uint64_t>(w) * s, [&](std::uint32_t b0, std::uint32_t b1) {
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(blocks_across) * 3);
    for (std::uint32_t by = b0; by < b1; ++by) {
      const std::uint32_t y0 = by * s;
      // The clamp keeps the sample inside a cut-off last block: for h 650 and s 15, y0 645 gives
      // 652, brought back to 649.
      const std::uint32_t sy = std::min(y0 + s / 2, h - 1);
      const std::uint8_t* srow = img.row(sy);
      for (std::uint32_t bx = 0; bx < blocks_across; ++bx) {
        const std::uint32_t sx = std::min(bx * s + s / 2, w - 1);
        for (int c = 0; c < 3; ++c) samples[bx * 3 + c] = srow[static_cast<std::size_t>(sx) * 4 + c];
      }
      const std::uint32_t y1 = std::min(y0 + s, h);
      for (std::uint32_t y = y0; y < y1; ++y) {
        std::uint8_t* p = img.row(y);
        for (std::uint32_t x = 0; x < w; ++x, p += 4) {
          const std::uint8_t* c = &samples[(x / s) * 3];
          store_mixed(p, c[0], c[1], c[2], k);
        }
      }
    }
  });
}

// Shared by noir and tonal: G = floor(clamp((Y - 128) * gain + 128, 0, 255)).
inline float contrast_grey(float r, float g, float b, float gain) {
  // Contrast is stretched about 128, which stays put: luma 100 gives 87 at gain 1.45 and 95 at
  // gain 1.15.
  return floor_nonneg(clamp255((luma(r, g, b) - 128.0f) * gain + 128.0f));
}

// Halftone and dotScreen: whether (x, y) lies inside its cell's light dot.
struct DotGrid {
  std::uint32_t s;
  float half, radius_unit;
  explicit DotGrid(const RgbaBitmap& img)
      : s(halftone_cell_size(img.width, img.height)),
        half(static_cast<float>(s) / 2.0f),
        radius_unit(0.65f * static_cast<float>(s)) {}
  // Compares the distance from the cell centre, in units of 0.65 cells, with the pixel's own
  // brightness. With s 10 a pixel next to the centre has d 0.11 and is inside from luma 28 up; a
  // corner pixel has d 0.98 and needs about 250. Light areas therefore close up, and dark ones
  // shrink to small dots.
  bool inside(std::uint32_t x, std::uint32_t y, float r, float g, float b) const {
    const float dx = static_cast<float>(x % s) + 0.5f - half;
    const float dy = static_cast<float>(y % s) + 0.5f - half;
    const float d = std::sqrt(dx * dx + dy * dy) / radius_unit;
    return d <= luma(r, g, b) / 255.0f;
  }
};

}  // namespace

// At least 4, so the divisions by s in DotGrid need no zero check. A longer side of 1400 gives 10;
// below 700 it stays 4.
std::uint32_t halftone_cell_size(std::uint32_t width, std::uint32_t height) {
  const float side = static_cast<float>(std::max(width, height)) / 140.0f;
  return static_cast<std::uint32_t>(std::floor(std::fmax(side, 4.0f)));
}

// A longer side of 1920 gives 30, and anything below 320 gives 4.
std::uint32_t pixellate_block_size(std::uint32_t width, std::uint32_t height) {
  const float side = static_cast<float>(std::max(width, height)) / 64.0f;
  return static_cast<std::uint32_t>(std::floor(std::fmax(side, 4.0f)));
}

// Signed 64-bit coordinates let a caller pass x - 1 at column 0: -1 is clamped to 0 instead of
// wrapping round. An empty or inconsistent image reads as 0.
float sample_luma(const RgbaBitmap& img, std::int64_t x, std::int64_t y) {
  if (img.empty() || !img.consistent()) return 0.0f;
  x = std::clamp<std::int64_t>(x, 0, static_cast<std::int64_t>(img.width) - 1);
  y = std::clamp<std::int64_t>(y, 0, static_cast<std::int64_t>(img.height) - 1);
  const std::uint8_t* p = img.row(static_cast<std::uint32_t>(y)) + x * 4;
  return luma(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
}

// Checks the image and clamps on every sample, where sobel_pass reads a prepared plane through
// sobel_at. The two must keep the same order of terms to agree to the last bit.
float sobel_magnitude(const RgbaBitmap& img, std::int64_t x, std::int64_t y) {
  auto L = [&](std::int64_t i, std::int64_t j) { return sample_luma(img, i, j); };
  const float gx =
      L(x + 1, y - 1) + 2.0f * L(x + 1, y) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2.0f * L(x - 1, y) - L(x - 1, y + 1);
  const float gy =
      L(x - 1, y + 1) + 2.0f * L(x, y + 1) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2.0f * L(x, y - 1) - L(x + 1, y - 1);
  return std::sqrt(gx * gx + gy * gy);
}

static void run_named_filter(RgbaBitmap& img, ImageFilter filter, float strength) {
  // NaN fails the comparison and counts as no strength.
  if (filter == ImageFilter::None || !(strength > kMinStrength) || img.empty() || !img.consistent()) return;
  const float k = strength > 1.0f ? 1.0f : strength;
  // There is no default case: a code outside the enum matches nothing and leaves the image as it
  // is.
  switch (filter) {
    case ImageFilter::None:
      return;
    case ImageFilter::Comic:
      sobel_pass(img, k, [](float m, float r, float g, float b, float* o) {
        float e = 1.0f;
        // Darkens along edges: up to M 52 nothing changes, M 102 gives 1 - 0.88 * 0.5 = 0.56, and
        // from 152 on the factor stays at 0.12.
        if (m > 52.0f) e = std::fmax(1.0f - 0.88f * std::fmin((m - 52.0f) / 100.0f, 1.0f), 0.1f);
        // Seven levels, 42.5 apart: 100 is 2.35 steps, rounds to 2 and becomes 85.
        auto q = [](float c) { return round_nonneg(c / 255.0f * 6.0f) / 6.0f * 255.0f; };
        o[0] = q(r) * e;
        o[1] = q(g) * e;
        o[2] = q(b) * e;
      });
      return;
    case ImageFilter::Noir:
    case ImageFilter::Tonal: {
      const float gain = filter == ImageFilter::Noir ? 1.45f : 1.15f;
      point_pass(img, k, [gain](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        o[0] = o[1] = o[2] = contrast_grey(r, g, b, gain);
      });
      return;
    }
    case ImageFilter::Process:
      point_pass(img, k, [](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        o[0] = std::fmin(r * 0.92f + 16.0f, 255.0f);
        o[1] = std::fmin(g * 1.04f + 8.0f, 255.0f);
        o[2] = std::fmin(b * 0.85f + 24.0f, 255.0f);
      });
      return;
    case ImageFilter::Posterize:
      point_pass(img, k, [](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        // Five levels, 63.75 apart: 100 rounds to step 2, which is 127.5, and mix cuts that to
        // 127.
        auto q = [](float c) { return round_nonneg(c / 255.0f * 4.0f) * 0.25f * 255.0f; };
        o[0] = q(r);
        o[1] = q(g);
        o[2] = q(b);
      });
      return;
    case ImageFilter::LineArt:
      sobel_pass(img, k, [](float m, float, float, float, float* o) {
        // Near-white paper up to M 40, then darker by 2.3 per unit: M 80 gives 163, and from about
        // 144 on the line stays at 16.
        o[0] = o[1] = o[2] =
            m <= 40.0f ? 252.0f : floor_nonneg(std::fmin(std::fmax(255.0f - (m - 40.0f) * 2.3f, 16.0f), 255.0f));
      });
      return;
    case ImageFilter::Halftone: {
      const DotGrid grid(img);
      point_pass(img, k, [&grid](std::uint32_t x, std::uint32_t y, float r, float g, float b, float* o) {
        const float factor = grid.inside(x, y, r, g, b) ? 1.05f : 0.35f;
        o[0] = std::fmin(r * factor, 255.0f);
        o[1] = std::fmin(g * factor, 255.0f);
        o[2] = std::fmin(b * factor, 255.0f);
      });
      return;
    }
    case ImageFilter::DotScreen: {
      const DotGrid grid(img);
      point_pass(img, k, [&grid](std::uint32_t x, std::uint32_t y, float r, float g, float b, float* o) {
        o[0] = o[1] = o[2] = grid.inside(x, y, r, g, b) ? 246.0f : 28.0f;
      });
      return;
    }
    case ImageFilter::Sepia:
      point_pass(img, k, [](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        o[0] = std::fmin(0.393f * r + 0.769f * g + 0.189f * b, 255.0f);
        o[1] = std::fmin(0.349f * r + 0.686f * g + 0.168f * b, 255.0f);
        o[2] = std::fmin(0.272f * r + 0.534f * g + 0.131f * b, 255.0f);
      });
      return;
    case ImageFilter::Chrome:
      point_pass(img, k, [](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        const float y = luma(r, g, b);
        // The distance from luma is widened first, then the contrast about 128. For a grey the
        // first step does nothing: 200 becomes 72 * 1.18 + 128, which is 212 after mix at full
        // strength.
        o[0] = ((r - y) * 1.45f + y - 128.0f) * 1.18f + 128.0f;
        o[1] = ((g - y) * 1.45f + y - 128.0f) * 1.18f + 128.0f;
        o[2] = ((b - y) * 1.45f + y - 128.0f) * 1.18f + 128.0f;
      });
      return;
    case ImageFilter::Instant:
      point_pass(img, k, [](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        // Fades the range: at full strength black comes out as 24, 10, 9 and white as 255, 255,
        // 218.
        o[0] = (r - 120.0f) * 0.92f + 135.0f;
        o[1] = (g - 120.0f) * 0.96f + 126.0f;
        o[2] = (b - 128.0f) * 0.82f + 114.0f;
      });
      return;
    case ImageFilter::Bloom:
      point_pass(img, k, [](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        const float y = luma(r, g, b);
        // Luma 200 adds 13.5 and white 38.25; at 170 or below the lift is a flat 10.
        const float boost = y > 170.0f ? (y - 170.0f) * 0.45f : 10.0f;
        o[0] = std::fmin(r + boost, 255.0f);
        o[1] = std::fmin(g + boost, 255.0f);
        o[2] = std::fmin(b + 0.95f * boost, 255.0f);
      });
      return;
    case ImageFilter::Gloom:
      point_pass(img, k, [](std::uint32_t, std::uint32_t, float r, float g, float b, float* o) {
        const float y = luma(r, g, b);
        // The weights sum to 0.88, so a grey of 100 gives 88 - 18 = 70. Near black the result is
        // negative and mix clamps it to 0.
        o[0] = 0.72f * r + 0.16f * y - 18.0f;
        o[1] = 0.72f * g + 0.16f * y - 18.0f;
        o[2] = 0.72f * b + 0.16f * y - 18.0f;
      });
      return;
    case ImageFilter::Pixellate:
    case ImageFilter::Crystallize:
      block_pass(img, k);
      return;
    case ImageFilter::EdgeWork:
      // The magnitude itself becomes the grey: flat areas go black, and an edge of 255 or more is
      // white.
      sobel_pass(img, k,
                 [](float m, float, float, float, float* o) { o[0] = o[1] = o[2] = floor_nonneg(clamp255(m)); });
      return;
    case ImageFilter::Vignette: {
      const float cx = static_cast<float>(img.width) / 2.0f;
      const float cy = static_cast<float>(img.height) / 2.0f;
      // Half the diagonal, so d is 1 at the top left pixel. The lower bound of 1 takes effect for
      // a 1 x 1 image, whose half diagonal is 0.71.
      const float radius = std::fmax(std::sqrt(cx * cx + cy * cy), 1.0f);
      point_pass(img, k, [=](std::uint32_t x, std::uint32_t y, float r, float g, float b, float* o) {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy) / radius;
        // Full brightness up to d 0.35, then a linear fall: at d 1 the factor is 1 - 1.15 * 0.65 =
        // 0.2525, so 200 becomes 50.
        const float v = std::fmin(std::fmax(1.0f - 1.15f * std::fmax(d - 0.35f, 0.0f), 0.22f), 1.0f);
        o[0] = r * v;
        o[1] = g * v;
        o[2] = b * v;
      });
      return;
    }
  }
}

// A skipped filter, whatever the reason, is not reported to the caller.
void apply_named_filter_in_place(RgbaBitmap& img, ImageFilter filter, float strength) {
  try {
    run_named_filter(img, filter, strength);
  } catch (const std::bad_alloc&) {
    // Only the luma plane is allocated, before any pixel is written: the image stays as it was.
  }
}

// Works on its own bitmap; a caller that moves one in pays for no pixel copy.
RgbaBitmap apply_named_filter(RgbaBitmap image, ImageFilter filter, float strength) {
  apply_named_filter_in_place(image, filter, strength);
  return image;
}

}  // namespace vantrel
