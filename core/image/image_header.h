// What the first bytes of an image file tell before anything is decoded: whether they can be
// an image at all, and for the raster formats the pixel size their header declares, so that a
// reader can refuse a file without inflating or decoding it whole.
#pragma once

#include <cstdint>
#include <span>

namespace vantrel {

enum class ImageHeaderVerdict : std::uint8_t {
  NoImage,      // neither SVG text nor a raster signature, or a raster header the decoders refuse
  OverLimit,    // a raster size over the decoded-image limit (image_size_allowed)
  Plausible,    // SVG text, or a raster header of an allowed size
  Undecided,    // a raster signature whose size lies beyond the bytes given
};

// Judges the leading bytes of a file (all of it when `complete`). The same tests come first as
// in decode_image_bytes: SVG text, then the raster signatures.
ImageHeaderVerdict probe_image_header(std::span<const std::uint8_t> head, bool complete);

}  // namespace vantrel
