/*
 * Sends image bytes to the decoder that fits their content, asking looks_like_svg first and
 * treating the rest as raster data. The decoding calls raise one of two process-wide counters
 * before looking at the bytes, so failed attempts count as well, while the header query decodes
 * nothing and counts nothing.
 */
#include "image/image_decode.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "image/image_header.h"
#include "image/image_reduce.h"
#include "image/raster_decoders.h"
#include "image/svg_rasterize.h"

namespace vantrel {

namespace {
std::atomic<std::uint64_t> full_decodes{0};
std::atomic<std::uint64_t> reduced_decodes{0};
}  // namespace

// Relaxed order is enough because the counters guard no other data; the two loads are separate, so
// a decode running meanwhile may show in one and not the other.
ImageDecodeCounts image_decode_counts() {
  return {full_decodes.load(std::memory_order_relaxed), reduced_decodes.load(std::memory_order_relaxed)};
}

std::optional<RgbaBitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                             std::uint32_t target_height) {
  full_decodes.fetch_add(1, std::memory_order_relaxed);
  if (looks_like_svg(bytes)) return rasterize_svg(bytes, target_width, target_height);
  return decode_raster_image(bytes);
}

std::optional<PremultipliedPhoto> decode_image_premultiplied(std::span<const std::uint8_t> bytes,
                                                             std::uint32_t target_width, std::uint32_t target_height) {
  full_decodes.fetch_add(1, std::memory_order_relaxed);
  if (looks_like_svg(bytes)) {
    auto bitmap = rasterize_svg(bytes, target_width, target_height);
    if (!bitmap) return std::nullopt;
    return premultiply_in_place(std::move(*bitmap));
  }
  return decode_raster_premultiplied(bytes);
}

std::optional<DecodedSize> decoded_size_from_header(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                                    std::uint32_t target_height) {
  // Sides below kMinSvgBoxSide are raised to it, so a target of 0 does not yield an empty size.
  if (looks_like_svg(bytes)) return DecodedSize{std::max(target_width, kMinSvgBoxSide), std::max(target_height, kMinSvgBoxSide)};
  if (auto size = declared_raster_size(bytes)) return DecodedSize{size->width, size->height};
  return std::nullopt;
}

std::optional<RgbaBitmap> decode_image_reduced(std::span<const std::uint8_t> bytes, std::uint32_t fit_side,
                                               std::uint32_t target_width, std::uint32_t target_height) {
  reduced_decodes.fetch_add(1, std::memory_order_relaxed);
  std::optional<RgbaBitmap> decoded;
  if (looks_like_svg(bytes)) decoded = rasterize_svg(bytes, target_width, target_height);
  else if (sniff_raster_format(bytes) == RasterFormat::Jpeg) decoded = decode_jpeg_reduced(bytes, fit_side);
  else decoded = decode_raster_image(bytes);
  if (!decoded) return std::nullopt;
  // Small images are returned as they are, never enlarged: at fit_side 256, 200 x 100 passes
  // through while 300 x 200 is reduced.
  if (decoded->width <= fit_side && decoded->height <= fit_side) return decoded;
  try {
    return reduce_to_fit(*decoded, fit_side);
  } catch (const std::bad_alloc&) {
    // Running out of memory while reducing is reported like a failed decode, not thrown to the
    // caller.
    return std::nullopt;
  }
}

}  // namespace vantrel
