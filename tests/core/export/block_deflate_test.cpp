/*
 * Checks that rows compressed in separate blocks, possibly on several threads, join into one valid
 * zlib stream. `deflate` feeds a byte buffer to `deflate_rows_in_blocks` through a row callback
 * and `joined` concatenates the pieces. `inflated` then unpacks them with zlib, and `in_one_go`
 * gives a single-call stream to compare sizes and headers with.
 */
#include "export/block_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "core/render/render_fixtures.h"
#include "model/sample_project.h"
#include "render/page_renderer.h"

namespace vantrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes joined(const std::vector<Bytes>& pieces) {
  Bytes out;
  for (const Bytes& p : pieces) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// zlib's own inflate, which checks the header and the Adler-32 at the end.
Bytes inflated(const Bytes& stream, std::size_t size) {
  // One byte more than expected, so a stream that holds too much data shows up as a longer result
  // instead of just filling the buffer.
  Bytes out(size + 1);
  uLongf length = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
  out.resize(length);
  return out;
}

Bytes in_one_go(const Bytes& data, int level) {
  Bytes out(compressBound(static_cast<uLong>(data.size())));
  uLongf length = static_cast<uLongf>(out.size());
  EXPECT_EQ(compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
  out.resize(length);
  return out;
}

Result<std::vector<Bytes>> deflate(const Bytes& data, std::size_t row_bytes, unsigned threads, std::size_t block,
                                   int level = 1) {
  // Guards the division when a row has no bytes. Otherwise the data must be a whole number of
  // rows, as a remainder is dropped.
  const auto rows = static_cast<std::uint32_t>(row_bytes == 0 ? 0 : data.size() / row_bytes);
  return deflate_rows_in_blocks(
      rows, row_bytes, level, threads,
      [&](std::uint32_t first, std::uint32_t end, std::uint8_t* out) {
        std::memcpy(out, data.data() + std::size_t{first} * row_bytes, std::size_t{end - first} * row_bytes);
      },
      block);
}

// Rows of a rendered page: what a PDF picture holds.
Bytes page_rows(std::uint32_t dpi, std::size_t& row_bytes) {
  auto pixmap = render_page(build_sample_page(), dpi, test::test_fonts(), false);
  EXPECT_TRUE(pixmap.ok());
  row_bytes = static_cast<std::size_t>(pixmap->width()) * 3;
  return pixmap_to_rgb(*pixmap);
}

TEST(BlockDeflate, BlocksJoinIntoOneStreamOfTheSameBytesOnAnyNumberOfThreads) {
  std::size_t row_bytes = 0;
  const Bytes page = page_rows(72, row_bytes);  // 612 x 792 RGB, about 1.45 MB
  const Bytes whole = in_one_go(page, 1);
  // A page of 612 * 792 * 3 = 1,454,112 bytes fits into one 8 MiB block. The 5000-byte case is
  // smaller than deflate's 32 KiB window, so a block's history has to reach back over several
  // blocks.
  struct Case {
    const char* name;
    std::size_t block;
  } cases[] = {{"one block", std::size_t{8} << 20}, {"64 KiB blocks", std::size_t{64} << 10},
               {"blocks smaller than the history", 5000}, {"a row a block", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes first;
    for (unsigned threads : {1u, 3u, 16u}) {
      auto pieces = deflate(page, row_bytes, threads, c.block);
      ASSERT_TRUE(pieces.ok()) << pieces.error();
      const Bytes stream = joined(*pieces);
      // The single-thread result is the reference for 3 and 16 threads.
      if (threads == 1) first = stream;
      EXPECT_EQ(stream, first) << threads << " threads";
      EXPECT_EQ(inflated(stream, page.size()), page);
    }
    if (c.block >= page.size()) {
      EXPECT_EQ(first, whole);  // a single block is what zlib writes in one go
    } else if (c.block >= (std::size_t{64} << 10)) {
      // The primed history keeps the ratio of one stream.
      EXPECT_LT(static_cast<double>(first.size()), static_cast<double>(whole.size()) * 1.02);
    }
  }
}

TEST(BlockDeflate, EdgeShapesAndLevels) {
  // 2100 bytes divide evenly both as 300 rows of 7 and as 7 rows of 300. The fixed start value
  // makes the same noise in every run.
  Bytes noise(300 * 7);
  std::uint32_t state = 12345;
  for (auto& b : noise) b = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* name;
    Bytes data;
    std::size_t row_bytes;
    int level;
  } cases[] = {
      {"no rows", {}, 9, 1},
      {"one row", Bytes(40000, 7), 40000, 1},
      {"incompressible rows", noise, 7, 1},
      {"level 6", noise, 300, 6},
      {"level 9", noise, 300, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = deflate(c.data, c.row_bytes, 4, 256, c.level);
    ASSERT_TRUE(pieces.ok()) << pieces.error();
    const Bytes stream = joined(*pieces);
    EXPECT_EQ(inflated(stream, c.data.size()), c.data);
    const Bytes reference = in_one_go(c.data, c.level);
    // The second byte of a zlib header carries a hint of the level, so the two bytes must match
    // those zlib writes for the same level.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 2), Bytes(reference.begin(), reference.begin() + 2));  // header
  }
}

TEST(BlockDeflate, AnUnknownLevelIsACompressionError) {
  // zlib accepts levels -1 to 9, so 42 must come back as an error instead of a stream.
  auto pieces = deflate(Bytes(100, 1), 10, 2, 20, 42);
  ASSERT_FALSE(pieces.ok());
  EXPECT_EQ(pieces.error().rfind("Compression error: ", 0), 0u) << pieces.error();
}

}  // namespace
}  // namespace vantrel
