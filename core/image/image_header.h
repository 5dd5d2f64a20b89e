// What the first bytes of an image file tell before anything is decoded: whether they can be
// an image at all, and for the raster formats the pixel size their header declares, so that a
// reader can refuse a file without inflating or decoding it whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/raster_decoders.h"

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

// The pixel size a raster header declares, read the same way (for planning memory: the decoders
// still check everything); none for SVG, unknown formats, and headers cut short or refused.
std::optional<RasterSize> declared_raster_size(std::span<const std::uint8_t> head);

}  // namespace vantrel
