// PremultipliedPhoto: a photo in the rasterizer's own pixel form, so a page render draws it without
// converting it again. Premultiplying is the one rule of the pixmap: each channel floor(c x a / 255),
// rows of a large photo split over threads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "image/rgba_bitmap.h"
#include "image/row_parallel.h"

namespace vantrel {

// One native 32-bit word per pixel, 0xAARRGGBB (on x86 the bytes B, G, R, A), rows `width` words
// apart, top row first: the layout of a cairo ARGB32 raster of that width.
struct PremultipliedPhoto {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> words;
  std::size_t byte_size() const { return words.size() * sizeof(std::uint32_t); }
};

// One row of straight RGBA bytes into premultiplied words.
inline void premultiply_row(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t* out) {
  for (std::uint32_t x = 0; x < width; ++x, rgba += 4) {
    const unsigned a = rgba[3];
    out[x] = (std::uint32_t{a} << 24) | (std::uint32_t{rgba[0] * a / 255} << 16) |
             (std::uint32_t{rgba[1] * a / 255} << 8) | std::uint32_t{rgba[2] * a / 255};
  }
}

// The whole bitmap; none for an empty or inconsistent bitmap. Throws std::bad_alloc.
inline std::optional<PremultipliedPhoto> premultiply(const RgbaBitmap& bitmap) {
  if (bitmap.empty() || !bitmap.consistent()) return std::nullopt;
  PremultipliedPhoto photo;
  photo.width = bitmap.width;
  photo.height = bitmap.height;
  photo.words.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
  for_each_row_band(bitmap.height, bitmap.width, [&](std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t y = first; y < end; ++y)
      premultiply_row(bitmap.row(y), bitmap.width, photo.words.data() + static_cast<std::size_t>(y) * bitmap.width);
  });
  return photo;
}

}  // namespace vantrel
