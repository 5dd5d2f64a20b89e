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
  // libwebp's second thread filters rows while the first decodes the next ones: the same pixels,
  // sooner (a large photo decodes while a page waits for it). libwebp fails a decode whose thread
  // cannot be started, so a failure is tried again on this thread alone.
  VP8StatusCode status = VP8_STATUS_OK;
  for (const int use_threads : {1, 0}) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return std::nullopt;
    config.options.use_threads = use_threads;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = bitmap->pixels.data();
    config.output.u.RGBA.stride = features.width * 4;
    config.output.u.RGBA.size = bitmap->pixels.size();
    status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);  // external memory: frees nothing of ours
    if (status == VP8_STATUS_OK) return bitmap;
  }
  if (status == VP8_STATUS_OUT_OF_MEMORY) note_allocation_failure();
  return std::nullopt;
}

}  // namespace vantrel
