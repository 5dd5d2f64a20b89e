// The Windows clipboard's bitmap block, read by the platform layer's portable parser.
#include "platform/clipboard_dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vantrel::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BITMAPINFOHEADER block with `pixel_bytes` bytes of pixels after it.
Bytes dib(std::int32_t w, std::int32_t h, std::uint16_t bits, std::size_t pixel_bytes, std::uint32_t compression = 0,
          std::uint32_t colours = 0) {
  Bytes b(40 + colours * 4 + pixel_bytes);
  put32(b, 0, 40);
  put32(b, 4, static_cast<std::uint32_t>(w));
  put32(b, 8, static_cast<std::uint32_t>(h));
  b[12] = 1;
  b[14] = static_cast<std::uint8_t>(bits);
  put32(b, 16, compression);
  put32(b, 32, colours);
  for (std::size_t i = 0; i < pixel_bytes; ++i) b[40 + colours * 4 + i] = static_cast<std::uint8_t>(i);
  return b;
}

TEST(ClipboardDib, ReadsRowsInEitherDirectionThroughThePaddedStride) {
  // 24-bit, 2 wide: 6 bytes a row padded to 8. Bottom-up: the last row in the block is the top.
  auto px = dib(2, 2, 24, 16);
  auto got = dib_to_rgba(px);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 2u);
  EXPECT_EQ(got->height, 2u);
  EXPECT_EQ(got->rgba, (Bytes{10, 9, 8, 255, 13, 12, 11, 255, 2, 1, 0, 255, 5, 4, 3, 255}));
  // Top-down 32-bit with a colour table before the pixels.
  got = dib_to_rgba(dib(1, -2, 32, 8, 0, 3));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->rgba, (Bytes{2, 1, 0, 255, 6, 5, 4, 255}));
}

TEST(ClipboardDib, HostileHeadersGiveNothing) {
  struct Case {
    const char* name;
    Bytes block;
  };
  Bytes small_header = dib(1, 1, 32, 4);
  put32(small_header, 0, 12);
  Bytes huge_table = dib(1, 1, 32, 4);
  put32(huge_table, 32, 0xFFFFFFFFu);
  const Case cases[] = {
      {"empty", {}},
      {"short header", Bytes(39, 0)},
      {"header size below the struct", small_header},
      {"pixels shorter than claimed", dib(4, 4, 32, 63)},
      {"colour table past the block", huge_table},
      {"zero width", dib(0, 4, 32, 64)},
      {"zero height", dib(4, 0, 32, 64)},
      {"negative width", dib(-4, 4, 32, 64)},
      {"most negative height", dib(4, INT32_MIN, 32, 64)},
      {"past the pixel limit", dib(INT32_MAX, INT32_MAX, 32, 64)},
      {"8-bit", dib(4, 4, 8, 64)},
      {"compressed", dib(4, 4, 32, 64, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(dib_to_rgba(c.block));
  }
}

}  // namespace
}  // namespace vantrel::platform
