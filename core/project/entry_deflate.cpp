/*
 * Compresses a buffer to a raw deflate stream with its checksum and length, and tests whether an
 * existing stream starts the way that same compression would. Both functions begin through one
 * helper, because the comparison means something only when the settings are identical. Once a
 * stream has started, each exit ends it, and a failed output allocation is reported in the result
 * instead of thrown.
 */
#include "project/entry_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace vantrel {
namespace {

constexpr int kDeflateLevel = 6;

// Negative window bits make zlib leave out its own header and trailer, which is the form ZIP
// entries hold.
bool start_deflate(z_stream& zs) {
  return deflateInit2(&zs, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
}

// How much of the stream `deflates_as_stored` compares at least, and how much content it feeds
// at most to get there (highly compressible content yields few bytes per block).
constexpr std::size_t kComparedAtLeast = 16 * 1024;
constexpr std::size_t kFedAtMost = 4u << 20;
// The 4 MiB cap is exactly 256 of these steps, so no more than the cap is ever fed and the output
// buffer sized for it suffices.
constexpr std::size_t kFeedStep = 16 * 1024;

}  // namespace

DeflatedEntry deflate_entry(std::span<const std::uint8_t> content) {
  DeflatedEntry out;
  const std::uint8_t* bytes = content.data();
  const std::size_t size = content.size();
  out.size = size;
  out.crc = static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), bytes, size));
  z_stream zs{};
  // The result starts as not ok, so an early return still carries the checksum and size but no
  // usable stream.
  if (!start_deflate(zs)) return out;
  try {
    out.data.resize(deflateBound(&zs, static_cast<uLong>(size)));
  } catch (const std::bad_alloc&) {
    deflateEnd(&zs);
    return out;
  }
  zs.next_in = const_cast<Bytef*>(bytes);
  zs.next_out = out.data.data();
  // zlib counts in 32 bits: feed and drain in pieces.
  constexpr std::size_t kPiece = 1u << 30;
  std::size_t in_left = size, out_left = out.data.size();
  int rc = Z_OK;
  while (rc == Z_OK) {
    const std::size_t in_now = std::min(in_left, kPiece), out_now = std::min(out_left, kPiece);
    zs.avail_in = static_cast<uInt>(in_now);
    zs.avail_out = static_cast<uInt>(out_now);
    // Finish is asked for once the piece covers all remaining input, at once for empty content. As
    // the remainder only shrinks, this never reverts to an ordinary flush, which zlib forbids
    // after a finish.
    rc = deflate(&zs, in_now == in_left ? Z_FINISH : Z_NO_FLUSH);
    in_left -= in_now - zs.avail_in;
    out_left -= out_now - zs.avail_out;
    // This code means no progress was possible with the counts given, not a broken stream, so
    // another round renews them while output space remains.
    if (rc == Z_BUF_ERROR && out_left > 0) rc = Z_OK;
  }
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) return out;
  out.data.resize(out.data.size() - out_left);
  out.ok = true;
  return out;
}

bool deflates_as_stored(std::span<const std::uint8_t> content, std::span<const std::uint8_t> stored,
                        std::uint64_t stored_size) {
  z_stream zs{};
  if (!start_deflate(zs)) return false;
  std::vector<std::uint8_t> out;
  try {
    out.resize(deflateBound(&zs, static_cast<uLong>(std::min(content.size(), kFedAtMost))));
  } catch (const std::bad_alloc&) {
    deflateEnd(&zs);
    return false;
  }
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  std::size_t fed = 0;
  bool same = false;
  for (;;) {
    const std::size_t step = std::min(kFeedStep, content.size() - fed);
    const bool last = fed + step == content.size();
    zs.next_in = const_cast<Bytef*>(content.data() + fed);
    zs.avail_in = static_cast<uInt>(step);
    const int rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
    fed += step;
    const std::size_t made = out.size() - zs.avail_out;
    const std::size_t compared = std::min(made, stored.size());
    if (std::memcmp(out.data(), stored.data(), compared) != 0) break;
    if (last) {
      // The whole stream, so its length must match too.
      same = rc == Z_STREAM_END && made == stored_size;
      break;
    }
    if (rc != Z_OK) break;
    // A verdict before the content ends needs 16 KiB of equal bytes. With 5000 stored bytes and
    // 9000 made, only 5000 can be compared, so the answer is no.
    if (made >= kComparedAtLeast || made > stored.size()) {
      same = compared >= kComparedAtLeast && made <= stored_size;
      break;
    }
    if (fed >= kFedAtMost) break;
  }
  deflateEnd(&zs);
  return same;
}

}  // namespace vantrel
