// BMP through stb_image, compiled here with only its BMP reader and kept file-local.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "image/raster_decoders.h"

namespace vantrel {
namespace {

std::uint32_t read_le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// stb_image reads zeros past the end of a BMP instead of failing, and reads rows as
// uncompressed for every compression code but the two RLE ones, which it refuses. So a
// file too short for its pixel rows is refused here; this also bounds the allocation
// by the file's size.
bool bmp_pixels_present(std::span<const std::uint8_t> b, std::uint64_t width, std::uint64_t height) {
  if (b.size() < 26) return false;
  const std::uint32_t header_size = read_le32(b.data() + 14);
  std::uint16_t bits = 0;
  if (header_size == 12) {
    bits = static_cast<std::uint16_t>(b[24] | b[25] << 8);
  } else {
    if (b.size() < 34) return false;
    bits = static_cast<std::uint16_t>(b[28] | b[29] << 8);
    const std::uint32_t compression = read_le32(b.data() + 30);
    if (compression == 1 || compression == 2) return true;  // RLE: stb refuses it on its own
  }
  const std::uint64_t row_bytes = (static_cast<std::uint64_t>(bits) * width + 31) / 32 * 4;
  const std::uint64_t offset = std::max<std::uint64_t>(read_le32(b.data() + 10), 14ull + header_size);
  return offset + row_bytes * height <= b.size();
}

}  // namespace

std::optional<RgbaBitmap> decode_bmp(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int len = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), len, &width, &height, &channels)) return std::nullopt;
  // A top-down BMP stores a negative height, and stb's header query passes it on as is.
  if (height < 0 && height != INT_MIN) height = -height;
  if (width <= 0 || height <= 0 ||
      !image_size_allowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
    return std::nullopt;
  if (!bmp_pixels_present(bytes, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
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
