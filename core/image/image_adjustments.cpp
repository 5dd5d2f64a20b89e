/*
 * Turns an element's optional image keys into a plain settings record and runs the passes it asks
 * for over an RGBA bitmap. Both apply_image_adjustments overloads lead to run_adjustments, where a
 * quarter turn fills a new buffer and the later passes rewrite that buffer in place. The order of
 * the passes matters, because instant alpha takes its key colour from whichever pixel is top left
 * after the turn and flips, and compares colours before the tone pass changes them. Work handed to
 * for_each_row_band is split so that no band writes a pixel that another band touches.
 */
#include "image/image_adjustments.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "image/named_filters.h"
#include "image/pixel_math.h"
#include "image/row_parallel.h"
#include "model/records.h"

namespace vantrel {
namespace {

using pixel_math::clamp255;
using pixel_math::floor_nonneg;

constexpr float kNeutralEpsilon = 0.001f;
constexpr std::uint8_t kInstantAlphaMinKeyAlpha = 20;
// Width of the ramp above the tolerance, in the same 0..1 distance: with tolerance 0.18, alpha is
// back to its full value at 0.26.
constexpr float kInstantAlphaFade = 0.08f;
constexpr float kMaxColourDistance = 1.7320508f;  // sqrt(3): distance of black to white

// clamp that maps NaN to the lower bound, as every clamp of the photo rules does.
inline float clampf(float v, float lo, float hi) { return std::fmin(std::fmax(v, lo), hi); }

// A double key as the 32-bit field: out-of-range values become infinities (the steps
// clamp them), NaN stays NaN.
float to_f32(double v) {
  // The range is tested in double because casting a value beyond float's range is undefined; NaN
  // fails both tests and goes through the cast.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// Blocked so both the read and the write side stay in cache on large photos.
constexpr std::uint32_t kTurnTile = 64;

}  // namespace

ImageAdjustments image_adjustments_from_element(const ComicElement& e) {
  ImageAdjustments a;
  a.filter_intensity = to_f32(e.imageFilterIntensity.value_or(1.0));
  a.instant_alpha_tolerance = to_f32(e.instantAlphaTolerance.value_or(0.18));
  a.exposure = to_f32(e.imageExposure.value_or(0.0));
  a.contrast = to_f32(e.imageContrast.value_or(1.0));
  a.saturation = to_f32(e.imageSaturation.value_or(1.0));
  a.warmth = to_f32(e.imageWarmth.value_or(0.0));
  a.quarter_turns = static_cast<std::uint32_t>(e.imageRotationQuarterTurns.value_or(0));
  a.filter = e.imageFilter.value_or(ImageFilter::None);
  a.instant_alpha = e.instantAlphaEnabled.value_or(false);
  a.flip_horizontal = e.imageFlipHorizontal.value_or(false);
  a.flip_vertical = e.imageFlipVertical.value_or(false);
  return a;
}

RgbaBitmap rotate_quarter_turns(const RgbaBitmap& src, std::uint32_t quarter_turns) {
  // Counts are taken modulo 4: 5 turns once, and a wrapped -1 (0xFFFFFFFF) gives 3.
  const std::uint32_t turns = quarter_turns & 3u;
  // The loops below index by width and height alone, so a bitmap that fails consistent() is handed
  // back as it is.
  if (turns == 0 || src.empty() || !src.consistent()) return src;
  const std::uint32_t w = src.width, h = src.height;
  RgbaBitmap out;
  out.width = turns == 2 ? w : h;
  out.height = turns == 2 ? h : w;
  try {
    out.pixels.resize(src.pixels.size());
  } catch (const std::bad_alloc&) {
    return {};
  }
  // Pixels move as whole 32-bit words, so the order of the channels inside them plays no part.
  const auto* in = reinterpret_cast<const std::uint32_t*>(src.pixels.data());
  auto* dst = reinterpret_cast<std::uint32_t*>(out.pixels.data());
  if (turns == 2) {
    // A half turn sends row y, reversed, to row h - 1 - y, so bands of source rows write separate
    // destination rows.
    for_each_row_band(h, w, [&](std::uint32_t y0, std::uint32_t y1) {
      for (std::uint32_t y = y0; y < y1; ++y) {
        const std::uint32_t* s = in + static_cast<std::size_t>(y) * w;
        std::uint32_t* d = dst + static_cast<std::size_t>(h - 1 - y) * w;
        for (std::uint32_t x = 0; x < w; ++x) d[w - 1 - x] = s[x];
      }
    });
    return out;
  }
  // Turn 1 (clockwise): (x, y) goes to (h - 1 - y, x). Turn 3: (x, y) goes to (y, w - 1 - x).
  const std::uint32_t ow = out.width;
  // Rows of tiles, rounded up: a height of 130 gives 3, the last holding only rows 128 and 129.
  const std::uint32_t tiles = (h + kTurnTile - 1) / kTurnTile;
  // The unit of work is a row of tiles. Source rows become destination columns, so bands
  // interleave within a destination row but never share a pixel.
  for_each_row_band(tiles, static_cast<std::uint64_t>(w) * kTurnTile, [&](std::uint32_t t0, std::uint32_t t1) {
    for (std::uint32_t ty = t0 * kTurnTile; ty < std::min(h, t1 * kTurnTile); ty += kTurnTile) {
      const std::uint32_t ye = std::min(h, ty + kTurnTile);
      for (std::uint32_t tx = 0; tx < w; tx += kTurnTile) {
        const std::uint32_t xe = std::min(w, tx + kTurnTile);
        for (std::uint32_t y = ty; y < ye; ++y) {
          const std::uint32_t* s = in + static_cast<std::size_t>(y) * w;
          for (std::uint32_t x = tx; x < xe; ++x) {
            // For a 3 x 2 source ow is 2: pixel (0, 0) lands at index 1, top right, for turn 1,
            // and at index 4, bottom left, for turn 3.
            const std::size_t at = turns == 1 ? static_cast<std::size_t>(x) * ow + (h - 1 - y)
                                              : static_cast<std::size_t>(w - 1 - x) * ow + y;
            dst[at] = s[x];
          }
        }
      }
    }
  });
  return out;
}

void flip_in_place(RgbaBitmap& img, bool horizontal, bool vertical) {
  if (img.empty() || !img.consistent()) return;
  auto* px = reinterpret_cast<std::uint32_t*>(img.pixels.data());
  const std::uint32_t w = img.width, h = img.height;
  if (horizontal) {
    for_each_row_band(h, w, [&](std::uint32_t y0, std::uint32_t y1) {
      for (std::uint32_t y = y0; y < y1; ++y) {
        std::uint32_t* r = px + static_cast<std::size_t>(y) * w;
        std::reverse(r, r + w);
      }
    });
  }
  if (vertical) {
    // Stopping at h / 2 swaps each pair of rows once; going on to h would undo the flip. With 5
    // rows, 0 and 4 then 1 and 3 change places and row 2 stays.
    for (std::uint32_t y = 0; y < h / 2; ++y)
      std::swap_ranges(px + static_cast<std::size_t>(y) * w, px + static_cast<std::size_t>(y + 1) * w,
                       px + static_cast<std::size_t>(h - 1 - y) * w);
  }
}

// Fades out pixels whose colour is close to that of the top-left pixel, wherever they are in the
// image, connected to it or not. Nothing changes when that pixel's own alpha is below 20.
void apply_instant_alpha(RgbaBitmap& img, float tolerance) {
  if (img.empty() || !img.consistent() || img.pixels[3] < kInstantAlphaMinKeyAlpha) return;
  const float kr = static_cast<float>(img.pixels[0]) / 255.0f;
  const float kg = static_cast<float>(img.pixels[1]) / 255.0f;
  const float kb = static_cast<float>(img.pixels[2]) / 255.0f;
  // The lower bound, which NaN also gets, keeps the tolerance above zero, so the key colour itself
  // always ends at alpha 0. The upper bound ends the ramp at 0.93, inside the 0..1 range of
  // distances.
  const float tol = clampf(tolerance, 0.01f, 0.85f);
  const std::uint32_t w = img.width;
  for_each_row_band(img.height, w, [&](std::uint32_t y0, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
      std::uint8_t* p = img.row(y);
      for (std::uint32_t x = 0; x < w; ++x, p += 4) {
        const float dr = static_cast<float>(p[0]) / 255.0f - kr;
        const float dg = static_cast<float>(p[1]) / 255.0f - kg;
        const float db = static_cast<float>(p[2]) / 255.0f - kb;
        const float d = std::sqrt(dr * dr + dg * dg + db * db) / kMaxColourDistance;
        // At tolerance 0.18 a distance of 0.22 gives 0.5, so alpha 200 becomes 100. The factor
        // never exceeds 1, so existing transparency is never reduced.
        const float f = clampf((d - tol) / kInstantAlphaFade, 0.0f, 1.0f);
        p[3] = static_cast<std::uint8_t>(pixel_math::round_nonneg(static_cast<float>(p[3]) * f));
      }
    }
  });
}

bool tone_is_neutral(float exposure, float contrast, float saturation, float warmth) {
  // Written as "at most" so that NaN counts as not neutral, and the clamps take it.
  return std::fabs(exposure) <= kNeutralEpsilon && std::fabs(contrast - 1.0f) <= kNeutralEpsilon &&
         std::fabs(saturation - 1.0f) <= kNeutralEpsilon && std::fabs(warmth) <= kNeutralEpsilon;
}

void apply_tone(RgbaBitmap& img, float exposure, float contrast, float saturation, float warmth) {
  if (!img.consistent()) return;
  // Each stop doubles or halves the light, so the clamped range gives factors from 0.25 to 4.
  const float e = std::exp2(clampf(exposure, -2.0f, 2.0f));
  const float c = clampf(contrast, 0.5f, 1.5f);
  const float s = clampf(saturation, 0.0f, 2.0f);
  const float w = clampf(warmth, -1.0f, 1.0f);
  const float warm_red = 1.0f + 0.1f * w;
  const float warm_blue = 1.0f - 0.1f * w;
  const std::uint32_t width = img.width;
  for_each_row_band(img.height, width, [&](std::uint32_t y0, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
      std::uint8_t* p = img.row(y);
      for (std::uint32_t x = 0; x < width; ++x, p += 4) {
        // Contrast pivots on 128 after exposure: 100 at one stop and contrast 1.5 becomes (200 -
        // 128) * 1.5 + 128 = 236. Results outside 0..255 are carried on unclamped into the luma
        // and saturation steps.
        const float r1 = (static_cast<float>(p[0]) * e - 128.0f) * c + 128.0f;
        const float g1 = (static_cast<float>(p[1]) * e - 128.0f) * c + 128.0f;
        const float b1 = (static_cast<float>(p[2]) * e - 128.0f) * c + 128.0f;
        const float luma = pixel_math::luma(r1, g1, b1);
        // Saturation 0 leaves just the luma and 2 doubles the distance from it. Warmth then scales
        // red and blue in opposite directions, by 1.1 and 0.9 at full warmth, and leaves green
        // alone.
        const float r2 = ((r1 - luma) * s + luma) * warm_red;
        const float g2 = (g1 - luma) * s + luma;
        const float b2 = ((b1 - luma) * s + luma) * warm_blue;
        // Clamping has to come before the conversion, since casting a float outside the byte's
        // range is undefined. Alpha is not touched.
        p[0] = static_cast<std::uint8_t>(floor_nonneg(clamp255(r2)));
        p[1] = static_cast<std::uint8_t>(floor_nonneg(clamp255(g2)));
        p[2] = static_cast<std::uint8_t>(floor_nonneg(clamp255(b2)));
      }
    }
  });
}

namespace {

RgbaBitmap run_adjustments(RgbaBitmap&& image, const ImageAdjustments& a) {
  // Testing the bits here lets an unturned image be moved; rotate_quarter_turns would return a
  // copy of it.
  RgbaBitmap img = (a.quarter_turns & 3u) ? rotate_quarter_turns(image, a.quarter_turns) : std::move(image);
  flip_in_place(img, a.flip_horizontal, a.flip_vertical);
  // With a horizontal flip set, the key colour is the one that stood at the top right before the
  // flip.
  if (a.instant_alpha) apply_instant_alpha(img, a.instant_alpha_tolerance);
  if (!tone_is_neutral(a.exposure, a.contrast, a.saturation, a.warmth))
    apply_tone(img, a.exposure, a.contrast, a.saturation, a.warmth);
  apply_named_filter_in_place(img, a.filter, a.filter_intensity);
  return img;
}

}  // namespace

// Out of memory for the copy or the turn gives an empty image (nothing to draw),
// never an exception out of the core.
RgbaBitmap apply_image_adjustments(RgbaBitmap&& image, const ImageAdjustments& a) {
  try {
    return run_adjustments(std::move(image), a);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

RgbaBitmap apply_image_adjustments(const RgbaBitmap& image, const ImageAdjustments& a) {
  try {
    if (a.quarter_turns & 3u) {
      // The turn makes the one new copy; the later passes work on it in place.
      RgbaBitmap turned = rotate_quarter_turns(image, a.quarter_turns);
      ImageAdjustments rest = a;
      // Without this reset run_adjustments would turn the image a second time, making one quarter
      // turn into two.
      rest.quarter_turns = 0;
      return run_adjustments(std::move(turned), rest);
    }
    // The explicit copy is what the passes overwrite, which keeps the caller's bitmap unchanged.
    return run_adjustments(RgbaBitmap(image), a);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace vantrel
