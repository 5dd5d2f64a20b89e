// Small fixtures shared by the renderer and export tests: one font set, solid photos, pixel reads.
#pragma once

#include <png.h>

#include <span>
#include <vector>

#include "model/records.h"
#include "render/paint/pixmap.h"
#include "render/text/font_set.h"

namespace vantrel::test {

// The embedded faces only: deterministic and quick (no system fallbacks).
inline const FontSet& test_fonts() {
  static const FontSet fonts = load_font_set(std::span<const FallbackGroup>{}).value();
  return fonts;
}

// A PNG file of one opaque colour.
inline std::vector<std::uint8_t> solid_png(std::uint32_t w, std::uint32_t h, Rgba8 c) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<std::uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// A premultiplied pixel at page point (x, y) for a pixmap rendered at `scale` pixels per point.
inline Rgba8 pixel_at(const Pixmap& pixmap, double x, double y, double scale) {
  pixmap.flush();
  return pixmap.read_premul(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

// A bare element of the kind with the given frame, no artwork, opaque white fill, no stroke.
inline ComicElement plain_element(ElementKind kind, CanvasRect frame) {
  ComicElement e;
  e.id = Uuid::random_v4();
  e.kind = kind;
  e.frame = frame;
  e.fillHex = "#FFFFFF";
  e.strokeHex = "#00000000";
  e.strokeWidth = 0.0;
  e.cornerRadius = 0.0;
  return e;
}

}  // namespace vantrel::test
