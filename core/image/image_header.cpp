#include "image/image_header.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "image/raster_decoders.h"
#include "image/rgba_bitmap.h"
#include "image/svg_rasterize.h"

namespace vantrel {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t be16(Bytes b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }
std::uint32_t be32(Bytes b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
std::uint32_t le16(Bytes b, std::size_t at) { return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8); }
std::uint32_t le24(Bytes b, std::size_t at) { return le16(b, at) | (std::uint32_t{b[at + 2]} << 16); }
std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

// A verdict, with the size the header declares when it was read.
struct Probe {
  ImageHeaderVerdict verdict = ImageHeaderVerdict::NoImage;
  std::uint64_t width = 0, height = 0;
  Probe(ImageHeaderVerdict v) : verdict(v) {}  // NOLINT: a verdict without a size
  Probe(ImageHeaderVerdict v, std::uint64_t w, std::uint64_t h) : verdict(v), width(w), height(h) {}
};

// A declared size judged against the decoded-image limit; zero sizes no decoder accepts.
Probe judge_size(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return ImageHeaderVerdict::NoImage;
  return {image_size_allowed(width, height) ? ImageHeaderVerdict::Plausible : ImageHeaderVerdict::OverLimit, width,
          height};
}

// When the bytes end before the field: a whole file that short is no image, a head is undecided.
ImageHeaderVerdict too_short(bool complete) {
  return complete ? ImageHeaderVerdict::NoImage : ImageHeaderVerdict::Undecided;
}

Probe probe_png(Bytes b, bool complete) {
  if (b.size() < 24) return too_short(complete);
  // libpng requires IHDR as the first chunk.
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return ImageHeaderVerdict::NoImage;
  return judge_size(be32(b, 16), be32(b, 20));
}

bool is_jpeg_frame_marker(std::uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the marker segments to the frame header. Anything unusual (stray bytes, a scan
// before the frame) is left to the decoder, which tolerates some of it.
Probe probe_jpeg(Bytes b, bool complete) {
  std::size_t pos = 2;
  for (;;) {
    while (pos < b.size() && b[pos] == 0xFF) ++pos;  // fill bytes before a marker code
    if (pos >= b.size()) return too_short(complete);
    if (b[pos - 1] != 0xFF) return ImageHeaderVerdict::Undecided;
    const std::uint8_t marker = b[pos++];
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
    if (marker == 0xDA || marker == 0xD9) return ImageHeaderVerdict::Undecided;
    if (pos + 2 > b.size()) return too_short(complete);
    const std::uint32_t length = be16(b, pos);
    if (length < 2) return ImageHeaderVerdict::Undecided;
    if (is_jpeg_frame_marker(marker)) {
      if (pos + 7 > b.size()) return too_short(complete);
      const std::uint32_t height = be16(b, pos + 3), width = be16(b, pos + 5);
      // A height of 0 is left for a later DNL marker, which the decoder refuses itself.
      if (height == 0) return ImageHeaderVerdict::Undecided;
      return judge_size(width, height);
    }
    pos += length;
  }
}

Probe probe_webp(Bytes b, bool complete) {
  if (b.size() < 16) return too_short(complete);
  if (std::memcmp(b.data() + 12, "VP8 ", 4) == 0) {
    if (b.size() < 30) return too_short(complete);
    if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return ImageHeaderVerdict::Undecided;
    return judge_size(le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF);
  }
  if (std::memcmp(b.data() + 12, "VP8L", 4) == 0) {
    if (b.size() < 25) return too_short(complete);
    if (b[20] != 0x2F) return ImageHeaderVerdict::Undecided;
    const std::uint32_t bits = le32(b, 21);
    return judge_size((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (std::memcmp(b.data() + 12, "VP8X", 4) == 0) {
    if (b.size() < 30) return too_short(complete);
    return judge_size(std::uint64_t{le24(b, 24)} + 1, std::uint64_t{le24(b, 27)} + 1);
  }
  return ImageHeaderVerdict::Undecided;
}

Probe probe_bmp(Bytes b, bool complete) {
  if (b.size() < 26) return too_short(complete);
  const std::uint32_t header_size = le32(b, 14);
  if (header_size == 12) return judge_size(le16(b, 18), le16(b, 20));
  if (header_size < 40) return ImageHeaderVerdict::Undecided;
  const auto width = static_cast<std::int32_t>(le32(b, 18));
  const auto height = static_cast<std::int32_t>(le32(b, 22));  // negative: rows top-down
  if (width < 0 || height == INT32_MIN) return ImageHeaderVerdict::Undecided;
  return judge_size(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -height : height));
}

Probe probe(std::span<const std::uint8_t> head, bool complete) {
  if (looks_like_svg(head)) return ImageHeaderVerdict::Plausible;
  switch (sniff_raster_format(head)) {
    case RasterFormat::Png: return probe_png(head, complete);
    case RasterFormat::Jpeg: return probe_jpeg(head, complete);
    case RasterFormat::WebP: return probe_webp(head, complete);
    case RasterFormat::Bmp: return probe_bmp(head, complete);
    case RasterFormat::Unknown: break;
  }
  // Too few bytes to hold any signature may still be the start of one.
  return head.size() < 12 && !complete ? ImageHeaderVerdict::Undecided : ImageHeaderVerdict::NoImage;
}

}  // namespace

ImageHeaderVerdict probe_image_header(std::span<const std::uint8_t> head, bool complete) {
  return probe(head, complete).verdict;
}

std::optional<RasterSize> declared_raster_size(std::span<const std::uint8_t> head) {
  const Probe p = probe(head, false);
  if (p.width == 0 || p.height == 0 || p.width > UINT32_MAX || p.height > UINT32_MAX) return std::nullopt;
  return RasterSize{static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height)};
}

}  // namespace vantrel
