// Feeds arbitrary bytes to the image decoder (PNG, JPEG, WebP, BMP and SVG).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/image_decode.h"
#include "lsan_suppressions.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Modest SVG targets keep each run quick; the raster decoders ignore them.
  auto bitmap = vantrel::decode_image_bytes(std::span<const std::uint8_t>(data, size), 64, 48);
  if (bitmap && bitmap->pixels.size() != static_cast<std::size_t>(bitmap->width) * bitmap->height * 4) std::abort();
  // The interface's reduced copies take another path through libjpeg (a scaled decode).
  auto reduced = vantrel::decode_image_reduced(std::span<const std::uint8_t>(data, size), 16, 64, 48);
  if (reduced && (reduced->width > 16 || reduced->height > 16 ||
                  reduced->pixels.size() != static_cast<std::size_t>(reduced->width) * reduced->height * 4))
    std::abort();
  return 0;
}
