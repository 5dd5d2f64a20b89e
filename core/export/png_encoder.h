// PNG encoding: premultiplied rasters un-premultiplied with rounding (to a file or into memory),
// and straight RGBA pictures into memory as they are; always 8-bit RGBA.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "export/output_file.h"
#include "render/pixel_conversion.h"
#include "util/result.h"

namespace vantrel {

// Encodes `pixels` into `file` (already created). The error is libpng's or the system's description.
Status write_png(const PremultipliedPixels& pixels, OutputFile& file);
// The same file bytes, into memory (an export's workers encode while the pages are written in order).
Result<std::vector<std::uint8_t>> encode_png(const PremultipliedPixels& pixels);

// A whole PNG file in memory from straight RGBA rows (top first, no padding) written
// as they are; `rgba` must hold at least width x height x 4 bytes.
Result<std::vector<std::uint8_t>> encode_png_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                  std::uint32_t height);

}  // namespace vantrel
