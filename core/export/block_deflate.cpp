#include "export/block_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>

#include "util/parallel_for.h"

namespace vantrel {

namespace {

constexpr int kWindowBits = 15;           // zlib's largest window, as deflateInit uses
constexpr int kMemLevel = 8;              // deflateInit's own
constexpr std::size_t kHistoryBytes = std::size_t{1} << kWindowBits;  // what a block can refer back to
constexpr std::size_t kFlushSlack = 64;   // a sync flush's empty block and the last bits beside deflateBound

struct Block {
  std::uint32_t first_row = 0, end_row = 0;
  std::vector<std::uint8_t> out;
  uLong adler = 0;  // Adler-32 of the block's own rows
  std::size_t bytes = 0;
  std::string error;
};

std::string zlib_message(const z_stream& zs, int rc) { return zs.msg ? zs.msg : zError(rc); }

// Runs deflate with `flush` until it has taken all its input and written all it has, growing the
// output as needed; the error text is empty when it went well.
std::string run_deflate(z_stream& zs, Block& block, int flush) {
  for (;;) {
    if (zs.avail_out == 0) {
      const std::size_t done = block.out.size();
      block.out.resize(done + done / 2 + kFlushSlack);
      zs.next_out = block.out.data() + done;
      zs.avail_out = static_cast<uInt>(block.out.size() - done);
    }
    const int rc = deflate(&zs, flush);
    if (rc == Z_STREAM_END) return {};
    if (rc != Z_OK && rc != Z_BUF_ERROR) return zlib_message(zs, rc);
    if (zs.avail_in == 0 && zs.avail_out > 0) {
      if (flush != Z_FINISH) return {};
      if (rc == Z_BUF_ERROR) return zlib_message(zs, rc);  // room left, yet no progress
    }
  }
}

void deflate_block(Block& block, bool first, bool last, std::size_t row_bytes, int level,
                   const DeflateRowSource& source) {
  // The rows before the block that hold its dictionary come first in the buffer.
  const std::uint32_t history_rows =
      first ? 0 : std::min<std::uint32_t>(block.first_row, static_cast<std::uint32_t>((kHistoryBytes + row_bytes - 1) / row_bytes));
  const std::size_t history_bytes = std::size_t{history_rows} * row_bytes;
  block.bytes = std::size_t{block.end_row - block.first_row} * row_bytes;
  std::vector<std::uint8_t> rows(history_bytes + block.bytes);
  if (!rows.empty()) source(block.first_row - history_rows, block.end_row, rows.data());
  const std::uint8_t* input = rows.data() + history_bytes;
  block.adler = adler32(adler32(0, nullptr, 0), input, static_cast<uInt>(block.bytes));

  z_stream zs{};
  if (const int rc = deflateInit2(&zs, level, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY); rc != Z_OK) {
    block.error = "Compression error: " + zlib_message(zs, rc);
    return;
  }
  struct Ender {
    z_stream* zs;
    ~Ender() { deflateEnd(zs); }
  } ender{&zs};
  if (history_bytes > 0) {
    const std::size_t dictionary = std::min(history_bytes, kHistoryBytes);
    const int rc = deflateSetDictionary(&zs, input - dictionary, static_cast<uInt>(dictionary));
    if (rc != Z_OK) {
      block.error = "Compression error: " + zlib_message(zs, rc);
      return;
    }
  }
  block.out.resize(deflateBound(&zs, static_cast<uLong>(block.bytes)) + kFlushSlack);
  zs.next_out = block.out.data();
  zs.avail_out = static_cast<uInt>(block.out.size());
  zs.next_in = const_cast<Bytef*>(input);
  zs.avail_in = static_cast<uInt>(block.bytes);
  if (std::string e = run_deflate(zs, block, Z_NO_FLUSH); !e.empty()) {
    block.error = "Compression error: " + e;
    return;
  }
  // A sync flush ends the block on a byte boundary, so the next block's bytes follow on; only the
  // last block ends the stream.
  if (std::string e = run_deflate(zs, block, last ? Z_FINISH : Z_SYNC_FLUSH); !e.empty()) {
    block.error = (last ? "Compression finish error: " : "Compression error: ") + e;
    return;
  }
  block.out.resize(block.out.size() - zs.avail_out);
  block.out.shrink_to_fit();
}

// The two header bytes zlib writes for `level` and a 32 KiB window.
std::vector<std::uint8_t> zlib_header(int level) {
  if (level == Z_DEFAULT_COMPRESSION) level = 6;
  const unsigned level_flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (Z_DEFLATED + ((kWindowBits - 8) << 4)) << 8 | level_flags << 6;
  header += 31 - header % 31;
  return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header & 0xFF)};
}

}  // namespace

Result<std::vector<std::vector<std::uint8_t>>> deflate_rows_in_blocks(std::uint32_t rows, std::size_t row_bytes,
                                                                      int level, unsigned threads,
                                                                      const DeflateRowSource& source,
                                                                      std::size_t block_bytes) {
  try {
    const std::uint32_t rows_per_block = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(row_bytes == 0 ? rows : block_bytes / row_bytes, 1, std::max<std::uint32_t>(rows, 1)));
    std::vector<Block> blocks;
    for (std::uint32_t first = 0; first < rows || blocks.empty(); first += rows_per_block) {
      Block block;
      block.first_row = first;
      block.end_row = std::min(rows, first + rows_per_block);
      blocks.push_back(std::move(block));
    }
    parallel_for_each_index(blocks.size(), std::max(1u, threads), [&](std::size_t i) {
      try {
        deflate_block(blocks[i], i == 0, i + 1 == blocks.size(), row_bytes, level, source);
      } catch (const std::bad_alloc&) {
        blocks[i].out = {};
        blocks[i].error = "Compression error: out of memory";
      }
    });
    for (const Block& block : blocks)
      if (!block.error.empty()) return make_error(block.error);

    std::vector<std::vector<std::uint8_t>> pieces;
    pieces.reserve(blocks.size() + 2);
    pieces.push_back(zlib_header(level));
    uLong adler = blocks.front().adler;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (i > 0) adler = adler32_combine(adler, blocks[i].adler, static_cast<z_off_t>(blocks[i].bytes));
      pieces.push_back(std::move(blocks[i].out));
    }
    pieces.push_back({static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
                      static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)});
    return pieces;
  } catch (const std::bad_alloc&) {
    return make_error("Compression error: out of memory");
  }
}

}  // namespace vantrel
