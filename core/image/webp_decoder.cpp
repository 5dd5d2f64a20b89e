// WebP (still images) through libwebp; animated files give nothing.
#include <webp/decode.h>

#include <bit>

#include "image/premultiplied_photo.h"
#include "image/raster_decoders.h"

namespace vantrel {

namespace {

// The pixels in libwebp's output `mode`, 4 bytes a pixel, into a bitmap of the image's size.
std::optional<RgbaBitmap> decode_webp_as(std::span<const std::uint8_t> bytes, const WebPBitstreamFeatures& features,
                                         WEBP_CSP_MODE mode) {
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
    config.output.colorspace = mode;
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

bool still_image_features(std::span<const std::uint8_t> bytes, WebPBitstreamFeatures& features) {
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return false;
  return !features.has_animation && features.width > 0 && features.height > 0;
}

}  // namespace

std::optional<RgbaBitmap> decode_webp(std::span<const std::uint8_t> bytes) {
  WebPBitstreamFeatures features;
  if (!still_image_features(bytes, features)) return std::nullopt;
  return decode_webp_as(bytes, features, MODE_RGBA);
}

std::optional<PremultipliedPhoto> decode_webp_premultiplied(std::span<const std::uint8_t> bytes) {
  WebPBitstreamFeatures features;
  if (!still_image_features(bytes, features)) return std::nullopt;
  constexpr int kLossy = 1;  // WebPBitstreamFeatures::format of a VP8 file
  if (features.has_alpha || features.format != kLossy) {
    // libwebp's own premultiplied modes round differently from the rasterizer's rule, and a
    // lossless file's alpha is only hinted at in its header.
    auto bitmap = decode_webp_as(bytes, features, MODE_RGBA);
    if (!bitmap) return std::nullopt;
    return premultiply_in_place(std::move(*bitmap));
  }
  // A lossy file without alpha is opaque, and premultiplying an opaque pixel changes nothing:
  // libwebp writes the native words' byte order directly.
  constexpr WEBP_CSP_MODE kNativeWords = std::endian::native == std::endian::little ? MODE_BGRA : MODE_ARGB;
  auto bitmap = decode_webp_as(bytes, features, kNativeWords);
  if (!bitmap) return std::nullopt;
  PremultipliedPhoto photo;
  photo.width = bitmap->width;
  photo.height = bitmap->height;
  photo.pixels = std::move(bitmap->pixels);
  return photo;
}

}  // namespace vantrel
