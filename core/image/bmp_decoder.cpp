// BMP through stb_image, compiled here with only its BMP reader and kept file-local.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#include <stb/stb_image.h>

#include <climits>
#include <cstring>

#include "image/raster_decoders.h"

namespace vantrel {

std::optional<RgbaBitmap> decode_bmp(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int len = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), len, &width, &height, &channels)) return std::nullopt;
  if (width <= 0 || height <= 0 ||
      !image_size_allowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
    return std::nullopt;
  auto bitmap = allocate_rgba_bitmap(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
  if (!bitmap) return std::nullopt;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  const bool same_size = static_cast<std::uint32_t>(width) == bitmap->width &&
                         static_cast<std::uint32_t>(height) == bitmap->height;
  if (same_size) std::memcpy(bitmap->pixels.data(), pixels, bitmap->pixels.size());
  stbi_image_free(pixels);
  if (!same_size) return std::nullopt;
  return bitmap;
}

}  // namespace vantrel
