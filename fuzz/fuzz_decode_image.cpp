// Feeds arbitrary bytes to the image decoder (PNG, JPEG, WebP, BMP and SVG), the straight and the
// premultiplied way, and reduced (the interface's copies), and to the header reader that sizes a photo
// before it is decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/image_decode.h"
#include "lsan_suppressions.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // Modest SVG targets keep each run quick; the raster decoders ignore them.
  auto bitmap = vantrel::decode_image_bytes(bytes, 64, 48);
  if (bitmap && bitmap->pixels.size() != static_cast<std::size_t>(bitmap->width) * bitmap->height * 4) std::abort();
  auto photo = vantrel::decode_image_premultiplied(bytes, 64, 48);
  if (static_cast<bool>(photo) != static_cast<bool>(bitmap)) std::abort();
  if (photo && (photo->width != bitmap->width || photo->height != bitmap->height ||
                photo->pixels.size() != bitmap->pixels.size()))
    std::abort();
  if (photo && vantrel::premultiply(*bitmap)->pixels != photo->pixels) std::abort();
  (void)vantrel::decoded_size_from_header(bytes, 64, 48);
  // The interface's reduced copies take another path through libjpeg (a scaled decode).
  auto reduced = vantrel::decode_image_reduced(std::span<const std::uint8_t>(data, size), 16, 64, 48);
  if (reduced && (reduced->width > 16 || reduced->height > 16 ||
                  reduced->pixels.size() != static_cast<std::size_t>(reduced->width) * reduced->height * 4))
    std::abort();
  return 0;
}
