#include "image/image_decode.h"

#include "image/raster_decoders.h"
#include "image/svg_rasterize.h"

namespace vantrel {

std::optional<RgbaBitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                             std::uint32_t target_height) {
  if (looks_like_svg(bytes)) return rasterize_svg(bytes, target_width, target_height);
  return decode_raster_image(bytes);
}

}  // namespace vantrel
