/*
 * Turns a clipboard bitmap block into top-first RGBA rows in one pass: header fields are read,
 * checked against the block's real length, and only then are pixels allocated and copied.
 */
#include "platform/clipboard_dib.h"

#include <new>

namespace vantrel::platform {

namespace {

constexpr std::uint64_t kMaxPixelBytes = 512ull << 20;
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kUncompressed = 0;     // BI_RGB

// Builds the value byte by byte, so neither the pointer's alignment nor the host's byte order
// matters.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

std::optional<ClipboardPixels> dib_to_rgba(std::span<const std::uint8_t> block) {
  if (block.size() < kInfoHeaderSize) return std::nullopt;
  const std::uint8_t* b = block.data();
  const std::uint32_t header_size = le32(b);
  const auto w = static_cast<std::int64_t>(static_cast<std::int32_t>(le32(b + 4)));
  const auto signed_h = static_cast<std::int64_t>(static_cast<std::int32_t>(le32(b + 8)));
  const std::uint32_t bit_count = std::uint32_t{b[14]} | std::uint32_t{b[15]} << 8;
  const std::uint32_t compression = le32(b + 16);
  const std::uint32_t colours_used = le32(b + 32);
  const bool bottom_up = signed_h > 0;
  const std::int64_t h = signed_h < 0 ? -signed_h : signed_h;  // 64-bit: INT32_MIN negates safely
  if (w <= 0 || h <= 0 || (bit_count != 32 && bit_count != 24) || compression != kUncompressed) return std::nullopt;
  const auto uw = static_cast<std::uint64_t>(w), uh = static_cast<std::uint64_t>(h);
  // The cap counts four output bytes a pixel, so 16384 x 8192 just passes, for 24-bit sources too.
  if (uw * uh > kMaxPixelBytes / 4) return std::nullopt;  // both below 2^31: no overflow
  const std::uint64_t bpp = bit_count / 8;
  // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
  const std::uint64_t stride = (uw * bpp + 3) & ~std::uint64_t{3};
  const std::uint64_t offset = std::uint64_t{header_size} + std::uint64_t{colours_used} * 4;
  // The offset is tested before the subtraction, which would otherwise wrap around.
  if (header_size < kInfoHeaderSize || offset > block.size() || stride * uh > block.size() - offset)
    return std::nullopt;
  ClipboardPixels px;
  px.width = static_cast<std::uint32_t>(uw);
  px.height = static_cast<std::uint32_t>(uh);
  try {
    px.rgba.resize(static_cast<std::size_t>(uw * uh * 4));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  const std::uint8_t* bits = b + offset;
  for (std::uint64_t y = 0; y < uh; ++y) {
    // Bottom-up blocks store the last row first: with 3 rows, output row 0 reads stored row 2.
    const std::uint8_t* src = bits + stride * (bottom_up ? uh - 1 - y : y);
    std::uint8_t* dst = px.rgba.data() + y * uw * 4;
    for (std::uint64_t x = 0; x < uw; ++x, src += bpp, dst += 4) {
      // Source pixels are stored blue, green, red.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 255;
    }
  }
  return px;
}

}  // namespace vantrel::platform
