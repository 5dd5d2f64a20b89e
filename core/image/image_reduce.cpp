/*
 * Shrinks a bitmap in one pass over the source rows, adding each pixel to the running sums of the
 * target pixel it maps to and writing a target row once the source moves past it. Only one target
 * row of sums is held at a time.
 */
#include "image/image_reduce.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel {

RgbaBitmap reduce_to_fit(const RgbaBitmap& image, std::uint32_t max_side) {
  if (image.empty() || !image.consistent() || (image.width <= max_side && image.height <= max_side)) return image;
  double k = std::fmin(static_cast<double>(max_side) / image.width, static_cast<double>(max_side) / image.height);
  auto tw = static_cast<std::uint32_t>(std::fmax(1.0, std::round(image.width * k)));
  auto th = static_cast<std::uint32_t>(std::fmax(1.0, std::round(image.height * k)));
  RgbaBitmap out;
  out.width = tw;
  out.height = th;
  out.pixels.assign(static_cast<std::size_t>(tw) * th * 4, 0);
  // Sums of alpha-weighted colour, alpha and pixel count per target pixel of one target row.
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(tw) * 5);
  // Source column to target column, worked out once for all rows: 5 columns onto 2 give 0, 0, 0,
  // 1, 1. The product is 64-bit because x * tw can pass 32 bits.
  std::vector<std::uint32_t> column(image.width);
  for (std::uint32_t x = 0; x < image.width; ++x)
    column[x] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(x) * tw / image.width);
  auto flush = [&](std::uint32_t ty) {
    std::uint8_t* dst = out.row(ty);
    for (std::uint32_t tx = 0; tx < tw; ++tx) {
      const std::uint64_t* s = &sums[static_cast<std::size_t>(tx) * 5];
      if (s[4] == 0) continue;
      std::uint8_t* p = dst + static_cast<std::size_t>(tx) * 4;
      // Alpha averages over the pixel count, colour over the alpha sum, so clear pixels do not
      // tint the result: red 200 at alpha 255 beside a fully clear pixel gives red 200 at alpha
      // 128.
      p[3] = static_cast<std::uint8_t>((s[3] + s[4] / 2) / s[4]);
      for (int c = 0; c < 3; ++c)
        p[c] = s[3] == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (s[c] + s[3] / 2) / s[3]));
    }
    std::fill(sums.begin(), sums.end(), 0);
  };
  std::uint32_t current = 0;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    auto ty = static_cast<std::uint32_t>(static_cast<std::uint64_t>(y) * th / image.height);
    if (ty != current) {
      flush(current);
      current = ty;
    }
    const std::uint8_t* src = image.row(y);
    for (std::uint32_t x = 0; x < image.width; ++x, src += 4) {
      std::uint64_t* s = &sums[static_cast<std::size_t>(column[x]) * 5];
      s[0] += static_cast<std::uint64_t>(src[0]) * src[3];
      s[1] += static_cast<std::uint64_t>(src[1]) * src[3];
      s[2] += static_cast<std::uint64_t>(src[2]) * src[3];
      s[3] += src[3];
      s[4] += 1;
    }
  }
  // The loop flushes only when ty changes, so the last target row is still in the sums here.
  flush(current);
  return out;
}

}  // namespace vantrel
