// PremultipliedPhoto: a photo in the rasterizer's own pixel form, so a page render draws it without
// converting it again. Premultiplying is the one rule of the pixmap: each channel floor(c x a / 255),
// rows of a large photo split over threads.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "image/rgba_bitmap.h"
#include "image/row_parallel.h"

namespace vantrel {

// One native 32-bit word per pixel, 0xAARRGGBB (on x86 the bytes B, G, R, A), rows `width` words
// apart, top row first: the layout of a cairo ARGB32 raster of that width. The words are held as
// bytes, so that a decoded bitmap's own buffer can become them without a copy.
struct PremultipliedPhoto {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width x height words, 4 bytes each
  std::size_t byte_size() const { return pixels.size(); }
  std::uint32_t word(std::size_t index) const {
    std::uint32_t w;
    std::memcpy(&w, pixels.data() + index * 4, 4);
    return w;
  }
};

inline std::uint32_t premultiplied_word(const std::uint8_t* rgba) {
  const unsigned a = rgba[3];
  if (a == 255) {
    return 0xFF000000u | (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) | std::uint32_t{rgba[2]};
  }
  return (std::uint32_t{a} << 24) | (std::uint32_t{rgba[0] * a / 255} << 16) | (std::uint32_t{rgba[1] * a / 255} << 8) |
         std::uint32_t{rgba[2] * a / 255};
}

// One row of straight RGBA bytes into premultiplied words.
inline void premultiply_row(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t* out) {
  for (std::uint32_t x = 0; x < width; ++x, rgba += 4) out[x] = premultiplied_word(rgba);
}

// The same as the words' bytes; `out` may be `rgba` itself (each pixel's four bytes become its word).
inline void premultiply_row_bytes(const std::uint8_t* rgba, std::uint32_t width, std::uint8_t* out) {
  for (std::uint32_t x = 0; x < width; ++x, rgba += 4, out += 4) {
    const std::uint32_t w = premultiplied_word(rgba);
    std::memcpy(out, &w, 4);
  }
}

// The whole bitmap; none for an empty or inconsistent bitmap. Throws std::bad_alloc.
inline std::optional<PremultipliedPhoto> premultiply(const RgbaBitmap& bitmap) {
  if (bitmap.empty() || !bitmap.consistent()) return std::nullopt;
  PremultipliedPhoto photo;
  photo.width = bitmap.width;
  photo.height = bitmap.height;
  photo.pixels.resize(bitmap.pixels.size());
  for_each_row_band(bitmap.height, bitmap.width, [&](std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t y = first; y < end; ++y)
      premultiply_row_bytes(bitmap.row(y), bitmap.width, photo.pixels.data() + static_cast<std::size_t>(y) * bitmap.width * 4);
  });
  return photo;
}

// The same words made in the bitmap's own buffer, which the photo takes over: no second copy of
// the pixels is ever held. None for an empty or inconsistent bitmap.
inline std::optional<PremultipliedPhoto> premultiply_in_place(RgbaBitmap&& bitmap) {
  if (bitmap.empty() || !bitmap.consistent()) return std::nullopt;
  for_each_row_band(bitmap.height, bitmap.width, [&](std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t y = first; y < end; ++y) premultiply_row_bytes(bitmap.row(y), bitmap.width, bitmap.row(y));
  });
  PremultipliedPhoto photo;
  photo.width = bitmap.width;
  photo.height = bitmap.height;
  photo.pixels = std::move(bitmap.pixels);
  bitmap = RgbaBitmap{};
  return photo;
}

}  // namespace vantrel
