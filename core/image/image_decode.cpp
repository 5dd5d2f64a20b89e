#include "image/image_decode.h"

#include <algorithm>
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

std::optional<PremultipliedPhoto> decode_image_premultiplied(std::span<const std::uint8_t> bytes,
                                                             std::uint32_t target_width, std::uint32_t target_height) {
  decodes_begun.fetch_add(1, std::memory_order_relaxed);
  if (looks_like_svg(bytes)) {
    auto bitmap = rasterize_svg(bytes, target_width, target_height);
    if (!bitmap) return std::nullopt;
    return premultiply_in_place(std::move(*bitmap));
  }
  return decode_raster_premultiplied(bytes);
}

std::optional<DecodedSize> decoded_size_from_header(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                                    std::uint32_t target_height) {
  if (looks_like_svg(bytes)) return DecodedSize{std::max(target_width, kMinSvgBoxSide), std::max(target_height, kMinSvgBoxSide)};
  if (auto size = raster_size_from_header(bytes)) return DecodedSize{size->width, size->height};
  return std::nullopt;
}

std::uint64_t image_decode_count() { return decodes_begun.load(std::memory_order_relaxed); }

}  // namespace vantrel
