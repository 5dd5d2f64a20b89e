// JPEG through the TurboJPEG API of libjpeg-turbo (no setjmp of our own, no exit()).
#include <turbojpeg.h>

#include <climits>

#include "image/raster_decoders.h"

namespace vantrel {
namespace {

struct TjHandle {
  tjhandle h = tjInitDecompress();
  ~TjHandle() {
    if (h) tjDestroy(h);
  }
};

// CMYK files from Adobe applications store inverted ink values; libjpeg hands them
// over as stored, so the colour is the product of each "ink" with the black channel.
void cmyk_to_rgba_in_place(RgbaBitmap& b) {
  std::uint8_t* p = b.pixels.data();
  const std::size_t n = b.pixels.size() / 4;
  for (std::size_t i = 0; i < n; ++i, p += 4) {
    const unsigned k = p[3];
    p[0] = static_cast<std::uint8_t>((p[0] * k + 127) / 255);
    p[1] = static_cast<std::uint8_t>((p[1] * k + 127) / 255);
    p[2] = static_cast<std::uint8_t>((p[2] * k + 127) / 255);
    p[3] = 255;
  }
}

}  // namespace

std::optional<RgbaBitmap> decode_jpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > ULONG_MAX) return std::nullopt;
  TjHandle tj;
  if (!tj.h) return std::nullopt;
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());  // TurboJPEG 2.x is not const-correct
  const auto size = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(tj.h, data, size, &width, &height, &subsamp, &colorspace) != 0) return std::nullopt;
  if (width <= 0 || height <= 0) return std::nullopt;
  auto bitmap = allocate_rgba_bitmap(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
  if (!bitmap) return std::nullopt;
  const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  // A warning (a truncated scan, corrupt data) counts as failure: the file is broken.
  // LIMITSCANS stops progressive files built to take endless scans.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(tj.h, data, size, bitmap->pixels.data(), width, 0, height, cmyk ? TJPF_CMYK : TJPF_RGBA,
                    flags) != 0)
    return std::nullopt;
  if (cmyk) cmyk_to_rgba_in_place(*bitmap);
  return bitmap;
}

}  // namespace vantrel
