// How a project archive's entries are deflated (raw deflate at level 6 with the parameters of
// libzip's own deflate, so an entry made here is the entry libzip would write), and the check that
// an entry already stored in an archive holds exactly those bytes, so that it may be copied as
// it stands instead of being deflated again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vantrel {

// One entry's data deflated ahead of libzip.
struct DeflatedEntry {
  std::vector<std::uint8_t> data;  // raw deflate stream
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  bool ok = false;  // false when zlib failed or memory ran out
};

DeflatedEntry deflate_entry(std::span<const std::uint8_t> content);

// Bytes of an entry's stored data that `deflates_as_stored` needs at most.
inline constexpr std::size_t kStoredPrefixChecked = 64 * 1024;

// True when deflating `content` as above gives a stream that begins with `stored`, the first bytes
// of an entry's stored data (`stored_size` bytes in all). Content whose stream fits in `stored` is
// compared whole; longer content through the blocks the deflater emits for its first part, which
// it settles before it sees the rest: a stream from another deflater, another level or other
// parameters differs there.
bool deflates_as_stored(std::span<const std::uint8_t> content, std::span<const std::uint8_t> stored,
                        std::uint64_t stored_size);

}  // namespace vantrel
