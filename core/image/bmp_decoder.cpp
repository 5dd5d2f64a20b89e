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
#include <vector>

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

// stb reads a palette image's colours from the bytes between the header and the pixels and leaves
// the entries past them unset (of a file with the old 12-byte header it misses the last four as
// well; of one whose pixels begin inside the header it reads none), so an index past them would give
// whatever its stack held. Such a file goes to stb as a copy whose palette holds 256 entries: the
// file's own, then black. Nothing to do for other files (`copy` stays empty); false for a palette
// image without a palette, which is corrupt.
bool palette_for_stb(std::span<const std::uint8_t> b, std::vector<std::uint8_t>& copy) {
  if (b.size() < 30) return true;
  const std::uint32_t header_size = read_le32(b.data() + 14);
  const bool core = header_size == 12;
  const unsigned bits = core ? (b[24] | b[25] << 8) : (b[28] | b[29] << 8);
  // stb reads a palette for every compression code of such an image that it does not refuse (0, and
  // the codes past 2^31, which it takes as negative).
  if (bits > 8 || header_size > 124 || (!core && (b.size() < 34 || read_le32(b.data() + 30) - 1 < 2))) return true;
  const std::size_t entry = core ? 3 : 4;
  const std::uint64_t palette_start = 14ull + header_size, offset = read_le32(b.data() + 10);
  if (offset < palette_start + entry || offset > b.size()) return false;
  constexpr std::size_t kEntries = 256;
  const std::size_t count = std::min<std::uint64_t>(kEntries, (offset - palette_start) / entry);
  // The offset at which stb's own reckoning of the palette's size gives 256 entries.
  const std::size_t full_offset = core ? 38 + 3 * kEntries : palette_start + 4 * kEntries;
  if (count == kEntries && offset == full_offset) return true;  // stb reads the whole palette as it stands
  copy.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(palette_start + count * entry));
  copy.resize(full_offset, 0);
  copy.insert(copy.end(), b.begin() + static_cast<std::ptrdiff_t>(offset), b.end());
  for (int i = 0; i < 4; ++i) copy[10 + i] = static_cast<std::uint8_t>(full_offset >> (8 * i));
  return true;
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
  std::vector<std::uint8_t> padded;
  if (!palette_for_stb(bytes, padded)) return std::nullopt;
  const std::span<const std::uint8_t> file = padded.empty() ? bytes : std::span<const std::uint8_t>(padded);
  if (file.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  const bool same_size = static_cast<std::uint32_t>(width) == bitmap->width &&
                         static_cast<std::uint32_t>(height) == bitmap->height;
  if (same_size) std::memcpy(bitmap->pixels.data(), pixels, bitmap->pixels.size());
  stbi_image_free(pixels);
  if (!same_size) return std::nullopt;
  return bitmap;
}

}  // namespace vantrel
