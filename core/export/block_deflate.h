// Deflating a long run of rows on several threads into one zlib stream: the rows are cut into
// blocks deflated apart and joined, as parallel gzip tools do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "util/result.h"

namespace vantrel {

// Our choice: about a mebibyte of input a block, so a 600-DPI page makes about a hundred blocks
// for the threads to share while each block stays long next to its 32 KiB of primed history.
inline constexpr std::size_t kDeflateBlockBytes = std::size_t{1} << 20;

// Writes rows [first, end) of the data, `row_bytes` each, one after the other into `out`.
using DeflateRowSource = std::function<void(std::uint32_t first, std::uint32_t end, std::uint8_t* out)>;

// The zlib stream (header, deflate data, Adler-32 of all rows) of `rows` rows at `level`, in
// pieces to be written one after the other. The rows are cut into blocks of whole rows of about
// `block_bytes`; each block after the first is primed with the 32 KiB before it as its dictionary
// (so the ratio stays that of one stream) and each before the last ends on a byte boundary (a sync
// flush), so that the blocks join into one valid stream. The bytes depend on the rows, the level
// and the block size alone, never on the number of threads, and a single block is exactly what
// zlib gives in one go. Up to `threads` threads (the calling one among them) deflate the blocks.
// Failures: "Compression error: {}" while deflating, "Compression finish error: {}" when ending the
// stream (out of memory: "Compression error: out of memory").
Result<std::vector<std::vector<std::uint8_t>>> deflate_rows_in_blocks(std::uint32_t rows, std::size_t row_bytes,
                                                                      int level, unsigned threads,
                                                                      const DeflateRowSource& source,
                                                                      std::size_t block_bytes = kDeflateBlockBytes);

}  // namespace vantrel
