// WebP (still images) through libwebp; animated files give nothing.
#include <webp/decode.h>

#include "image/raster_decoders.h"

namespace vantrel {

std::optional<RgbaBitmap> decode_webp(std::span<const std::uint8_t> bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  if (features.has_animation || features.width <= 0 || features.height <= 0) return std::nullopt;
  auto bitmap = allocate_rgba_bitmap(static_cast<std::uint64_t>(features.width),
                                     static_cast<std::uint64_t>(features.height));
  if (!bitmap) return std::nullopt;
  const int stride = features.width * 4;
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), bitmap->pixels.data(), bitmap->pixels.size(), stride))
    return std::nullopt;
  return bitmap;
}

}  // namespace vantrel
