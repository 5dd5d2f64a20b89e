#include "image/image_decode.h"

#include <atomic>
#include <new>

#include "image/image_reduce.h"
#include "image/raster_decoders.h"
#include "image/svg_rasterize.h"

namespace vantrel {

namespace {
std::atomic<std::uint64_t> full_decodes{0};
std::atomic<std::uint64_t> reduced_decodes{0};
}  // namespace

ImageDecodeCounts image_decode_counts() {
  return {full_decodes.load(std::memory_order_relaxed), reduced_decodes.load(std::memory_order_relaxed)};
}

std::optional<RgbaBitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                             std::uint32_t target_height) {
  full_decodes.fetch_add(1, std::memory_order_relaxed);
  if (looks_like_svg(bytes)) return rasterize_svg(bytes, target_width, target_height);
  return decode_raster_image(bytes);
}

std::optional<RgbaBitmap> decode_image_reduced(std::span<const std::uint8_t> bytes, std::uint32_t fit_side,
                                               std::uint32_t target_width, std::uint32_t target_height) {
  reduced_decodes.fetch_add(1, std::memory_order_relaxed);
  std::optional<RgbaBitmap> decoded;
  if (looks_like_svg(bytes)) decoded = rasterize_svg(bytes, target_width, target_height);
  else if (sniff_raster_format(bytes) == RasterFormat::Jpeg) decoded = decode_jpeg_reduced(bytes, fit_side);
  else decoded = decode_raster_image(bytes);
  if (!decoded) return std::nullopt;
  if (decoded->width <= fit_side && decoded->height <= fit_side) return decoded;
  try {
    return reduce_to_fit(*decoded, fit_side);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace vantrel
