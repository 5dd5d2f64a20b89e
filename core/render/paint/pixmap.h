// Pixmap: the renderer's raster, a cairo image surface in premultiplied 8-bit RGBA,
// with direct pixel access for the hand-written compositing and conversion rules.
#pragma once

#include <cstdint>
#include <optional>

#include "image/premultiplied_photo.h"
#include "image/rgba_bitmap.h"
#include "model/color.h"
#include "util/result.h"

struct _cairo_surface;

namespace vantrel {

// Pixel memory layout: cairo ARGB32, premultiplied, one native-endian 32-bit word
// 0xAARRGGBB per pixel, rows `stride()` bytes apart, top row first. On x86 the bytes
// of a pixel are B, G, R, A. Use read_premul / write_premul to stay layout-agnostic.
class Pixmap {
 public:
  // A fully transparent pixmap. Fails with "Pixmap alloc failed" for a side of 0 or
  // beyond 32767 pixels, more than 2^31 − 1 bytes, or when cairo cannot allocate.
  static Result<Pixmap> create(int width, int height);
  // The straight-alpha bitmap premultiplied with each channel ⌊c × a ÷ 255⌋ (integer
  // arithmetic); none for an empty bitmap, a short pixel buffer or a failed allocation.
  static std::optional<Pixmap> from_straight_rgba(const RgbaBitmap& bitmap);
  // A read-only pixmap over the photo's words, without copying them: to draw from, never to draw
  // into. The photo must outlive the pixmap. None for an empty photo or a side beyond 32767.
  static std::optional<Pixmap> view_of(const PremultipliedPhoto& photo);

  // A pixel-for-pixel copy; none when the allocation fails.
  std::optional<Pixmap> clone() const;

  Pixmap(Pixmap&& other) noexcept;
  Pixmap& operator=(Pixmap&& other) noexcept;
  Pixmap(const Pixmap&) = delete;
  Pixmap& operator=(const Pixmap&) = delete;
  ~Pixmap();

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }  // bytes per row

  // Raw pixel memory. Call flush() before reading or writing it by hand and
  // mark_dirty() after writing, so cairo's view stays coherent.
  std::uint8_t* data();
  const std::uint8_t* data() const;
  void flush() const;
  void mark_dirty();

  // Premultiplied channels of one pixel in R, G, B, A order (no bounds check).
  Rgba8 read_premul(int x, int y) const;
  void write_premul(int x, int y, Rgba8 premultiplied);
  // Every pixel set to the premultiplied value (no blending); flushes and marks dirty.
  void fill_premul(Rgba8 premultiplied);

  // Premultiplied value <-> the native 32-bit word of the layout above.
  static std::uint32_t pack(Rgba8 premultiplied);
  static Rgba8 unpack(std::uint32_t word);

  _cairo_surface* cairo_surface() const { return surface_; }

 private:
  Pixmap(_cairo_surface* surface, int width, int height, int stride);
  _cairo_surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

}  // namespace vantrel
