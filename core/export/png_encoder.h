// PNG encoding of premultiplied rasters: 8-bit straight RGBA, un-premultiplied with rounding, rows
// streamed to the file so that no second full-size buffer is needed.
#pragma once

#include <cstdint>
#include <vector>

#include "export/output_file.h"
#include "render/pixel_conversion.h"
#include "util/result.h"

namespace vantrel {

// Encodes `pixels` into `file` (already created). The error is libpng's or the system's description.
Status write_png(const PremultipliedPixels& pixels, OutputFile& file);
// The same file bytes, into memory (an export's workers encode while the pages are written in order).
Result<std::vector<std::uint8_t>> encode_png(const PremultipliedPixels& pixels);

}  // namespace vantrel
