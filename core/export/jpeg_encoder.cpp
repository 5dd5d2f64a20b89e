#include "export/jpeg_encoder.h"

#include <limits>
#include <new>
#include <string>
#include <turbojpeg.h>

namespace vantrel {

namespace {

// Pages carry lettering with sharp colour edges: keep full chroma resolution at these qualities.
constexpr int kJpegSubsampling = TJSAMP_444;

struct CompressorHandle {
  tjhandle handle = tjInitCompress();
  ~CompressorHandle() {
    if (handle) tjDestroy(handle);
  }
};

}  // namespace

Result<std::vector<std::uint8_t>> encode_jpeg_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                  std::uint32_t height, int quality) {
  constexpr std::uint32_t kMaxSide = 65500;  // the JPEG library's own limit
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    return make_error("Invalid image dimensions");
  }
  if (rgb.size() != static_cast<std::size_t>(width) * height * 3) return make_error("Invalid image buffer");
  CompressorHandle compressor;  // one per call: the export thread shares nothing
  if (!compressor.handle) return make_error(tjGetErrorStr2(nullptr));
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  int rc = tjCompress2(compressor.handle, rgb.data(), static_cast<int>(width), 0, static_cast<int>(height), TJPF_RGB,
                       &out, &out_size, kJpegSubsampling, quality, 0);
  if (rc != 0) {
    std::string message = tjGetErrorStr2(compressor.handle);
    if (out) tjFree(out);
    return make_error(message);
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes.assign(out, out + out_size);
  } catch (const std::bad_alloc&) {
    tjFree(out);
    return make_error("Out of memory");
  }
  tjFree(out);
  return bytes;
}

}  // namespace vantrel
