#include <webp/decode.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/raster_decoders.h"

namespace vantrel {

RasterFormat sniff_raster_format(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return RasterFormat::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return RasterFormat::Jpeg;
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

namespace {

std::uint32_t be16(const std::uint8_t* p) { return std::uint32_t{p[0]} << 8 | p[1]; }
std::uint32_t be32(const std::uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The frame header (SOF0..SOF15 but DHT, JPG and DAC) of the first frame, found marker by marker.
std::optional<RasterSize> jpeg_size(std::span<const std::uint8_t> b) {
  std::size_t pos = 2;
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      pos += 2;
      continue;
    }
    const std::size_t length = be16(&b[pos + 2]);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || pos + 9 > b.size()) return std::nullopt;
      return RasterSize{be16(&b[pos + 7]), be16(&b[pos + 5])};
    }
    if (marker == 0xDA || length < 2) return std::nullopt;  // scan data before any frame header
    pos += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<RasterSize> raster_size_from_header(std::span<const std::uint8_t> b) {
  switch (sniff_raster_format(b)) {
    case RasterFormat::Png:
      if (b.size() < 24) return std::nullopt;
      return RasterSize{be32(&b[16]), be32(&b[20])};
    case RasterFormat::Jpeg: return jpeg_size(b);
    case RasterFormat::WebP: {
      int w = 0, h = 0;
      if (!WebPGetInfo(b.data(), b.size(), &w, &h) || w <= 0 || h <= 0) return std::nullopt;
      return RasterSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    }
    case RasterFormat::Bmp: {
      if (b.size() < 26) return std::nullopt;
      if (le32(&b[14]) == 12) {  // the old core header: 16-bit sizes
        const std::uint32_t w = b[18] | std::uint32_t{b[19]} << 8, h = b[20] | std::uint32_t{b[21]} << 8;
        if (w == 0 || h == 0) return std::nullopt;
        return RasterSize{w, h};
      }
      const auto w = static_cast<std::int32_t>(le32(&b[18])), h = static_cast<std::int32_t>(le32(&b[22]));
      if (w <= 0 || h == 0 || h == INT32_MIN) return std::nullopt;
      return RasterSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(std::abs(h))};
    }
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
      if (auto bitmap = decode_raster_image(bytes)) return premultiply_in_place(std::move(*bitmap));
      return std::nullopt;
    case RasterFormat::Unknown: break;
  }
  return std::nullopt;
}

}  // namespace vantrel
