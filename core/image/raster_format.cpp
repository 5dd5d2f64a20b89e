/*
 * Looks at the leading bytes of an image to choose its decoder, and passes the whole input on to
 * it. Both entry points switch over the same sniffed format, so a new format needs a case in each.
 */
#include <cstring>

#include "image/raster_decoders.h"

namespace vantrel {

RasterFormat sniff_raster_format(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return RasterFormat::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return RasterFormat::Jpeg;
  // RIFF is a container shared with other formats, so the tag at bytes 8 to 11 is checked too; the
  // four bytes between them are ignored.
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0)
    return RasterFormat::WebP;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return RasterFormat::Bmp;
  return RasterFormat::Unknown;
}

std::optional<RgbaBitmap> decode_raster_image(std::span<const std::uint8_t> bytes) {
  switch (sniff_raster_format(bytes)) {
    case RasterFormat::Png: return decode_png(bytes);
    case RasterFormat::Jpeg: return decode_jpeg(bytes);
    case RasterFormat::WebP: return decode_webp(bytes);
    case RasterFormat::Bmp: return decode_bmp(bytes);
    case RasterFormat::Unknown: break;
  }
  return std::nullopt;
}

std::optional<PremultipliedPhoto> decode_raster_premultiplied(std::span<const std::uint8_t> bytes) {
  switch (sniff_raster_format(bytes)) {
    case RasterFormat::Jpeg: return decode_jpeg_premultiplied(bytes);
    case RasterFormat::WebP: return decode_webp_premultiplied(bytes);
    case RasterFormat::Png:
    case RasterFormat::Bmp:
      // This sniffs again and reaches the same decoder; the bitmap is then given up to the
      // conversion.
      if (auto bitmap = decode_raster_image(bytes)) return premultiply_in_place(std::move(*bitmap));
      return std::nullopt;
    case RasterFormat::Unknown: break;
  }
  return std::nullopt;
}

}  // namespace vantrel
