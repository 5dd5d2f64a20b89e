#include "image/image_decode.h"

#include <atomic>

#include "image/raster_decoders.h"
#include "image/svg_rasterize.h"

namespace vantrel {

namespace {
std::atomic<std::uint64_t> decodes_begun{0};
}  // namespace

std::optional<RgbaBitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                             std::uint32_t target_height) {
  decodes_begun.fetch_add(1, std::memory_order_relaxed);
  if (looks_like_svg(bytes)) return rasterize_svg(bytes, target_width, target_height);
  return decode_raster_image(bytes);
}

std::uint64_t image_decode_count() { return decodes_begun.load(std::memory_order_relaxed); }

}  // namespace vantrel
