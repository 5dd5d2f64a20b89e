// RgbaBitmap: width, height and straight-alpha RGBA rows (8 bits a channel, no
// padding). The form in which decoded photos travel and rendered rasters leave
// the renderer for the interface.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "util/huge_pages.h"
#include "util/out_of_memory.h"

namespace vantrel {

struct RgbaBitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, row after row, R G B A

  bool empty() const { return width == 0 || height == 0; }
  // True when the pixel buffer holds exactly width x height pixels.
  bool consistent() const { return pixels.size() == static_cast<std::size_t>(width) * height * 4; }
  std::uint8_t* row(std::uint32_t y) { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
  const std::uint8_t* row(std::uint32_t y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width * 4;
  }
  bool operator==(const RgbaBitmap&) const = default;
};

// The largest decoded or rendered image we allocate: 512 MiB of pixels.
inline constexpr std::uint64_t kMaxImageBytes = 512ull * 1024 * 1024;

// True when width x height x 4 fits the limit (checked in 64-bit arithmetic).
constexpr bool image_size_allowed(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return false;
  if (width > kMaxImageBytes || height > kMaxImageBytes) return false;
  return width * height <= kMaxImageBytes / 4;
}

// A zeroed bitmap of the given size, or nothing when the size is over the limit or
// memory runs out. Decoders call it after reading a header and before decoding.
inline std::optional<RgbaBitmap> allocate_rgba_bitmap(std::uint64_t width, std::uint64_t height) {
  if (!image_size_allowed(width, height)) return std::nullopt;
  try {
    RgbaBitmap bitmap;
    bitmap.width = static_cast<std::uint32_t>(width);
    bitmap.height = static_cast<std::uint32_t>(height);
    const auto bytes = static_cast<std::size_t>(width * height * 4);
    if (bytes >= 2 * kHugePageBytes) {  // a photo: decoded into it whole right away
      bitmap.pixels.reserve(bytes);
      advise_huge_pages(bitmap.pixels.data(), bytes);
    }
    bitmap.pixels.resize(bytes);
    return bitmap;
  } catch (const std::bad_alloc&) {
    note_allocation_failure();
    return std::nullopt;
  }
}

}  // namespace vantrel
