/*
 * Turns pixels into JPEG bytes in memory through TurboJPEG. Both encoders check their input and
 * then share compress, which differs for them only in row pitch and pixel format. A caller with a
 * raster asks raster_is_opaque first, because encode_jpeg_opaque ignores alpha and does not check
 * it.
 */
#include "export/jpeg_encoder.h"

#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <turbojpeg.h>

namespace vantrel {

namespace {

// Pages carry lettering with sharp colour edges: keep full chroma resolution at these qualities.
constexpr int kJpegSubsampling = TJSAMP_444;

// Frees the compressor on every return path of compress.
struct CompressorHandle {
  tjhandle handle = tjInitCompress();
  ~CompressorHandle() {
    if (handle) tjDestroy(handle);
  }
};

constexpr std::uint32_t kMaxSide = 65500;  // the JPEG library's own limit

// The raster's bytes of a pixel, with alpha in the byte the encoder skips.
constexpr int kNativePixelFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;

Result<std::vector<std::uint8_t>> compress(const unsigned char* data, std::uint32_t width, std::size_t pitch,
                                           std::uint32_t height, int pixel_format, int quality) {
  CompressorHandle compressor;  // one per call: the export thread shares nothing
  if (!compressor.handle) return make_error(tjGetErrorStr2(nullptr));
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  int rc = tjCompress2(compressor.handle, data, static_cast<int>(width), static_cast<int>(pitch),
                       static_cast<int>(height), pixel_format, &out, &out_size, kJpegSubsampling, quality, 0);
  if (rc != 0) {
    // The text is copied into a string here, before the compressor that reported it is destroyed
    // on return.
    std::string message = tjGetErrorStr2(compressor.handle);
    if (out) tjFree(out);
    return make_error(message);
  }
  std::vector<std::uint8_t> bytes;
  try {
    // The library allocated the output buffer, so it must go back through tjFree, also when this
    // copy runs out of memory.
    bytes.assign(out, out + out_size);
  } catch (const std::bad_alloc&) {
    tjFree(out);
    return make_error("Out of memory");
  }
  tjFree(out);
  return bytes;
}

}  // namespace

Result<std::vector<std::uint8_t>> encode_jpeg_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                  std::uint32_t height, int quality) {
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    return make_error("Invalid image dimensions");
  }
  // Widening to size_t before multiplying matters: 40000 x 40000 x 3 is 4,800,000,000, which would
  // wrap in 32 bits. The exact match also keeps the encoder from reading past the span.
  if (rgb.size() != static_cast<std::size_t>(width) * height * 3) return make_error("Invalid image buffer");
  return compress(rgb.data(), width, std::size_t{width} * 3, height, TJPF_RGB, quality);
}

// Stops at the first pixel that is not fully opaque. A raster with no pixels counts as opaque;
// encode_jpeg_opaque then rejects it for its zero side.
bool raster_is_opaque(const PremultipliedPixels& pixels) {
  for (std::uint32_t y = 0; y < pixels.height; ++y) {
    const std::uint8_t* row = pixels.data + y * pixels.stride;
    for (std::uint32_t x = 0; x < pixels.width; ++x) {
      std::uint32_t word;
      // Read as a native word, the pixel has alpha in its top byte on either byte order, and
      // memcpy needs no alignment of the row.
      std::memcpy(&word, row + 4 * static_cast<std::size_t>(x), 4);
      if ((word >> 24) != 0xFF) return false;
    }
  }
  return true;
}

Result<std::vector<std::uint8_t>> encode_jpeg_opaque(const PremultipliedPixels& pixels, int quality) {
  if (pixels.width == 0 || pixels.height == 0 || pixels.width > kMaxSide || pixels.height > kMaxSide ||
      pixels.data == nullptr) {
    return make_error("Invalid image dimensions");
  }
  return compress(pixels.data, pixels.width, pixels.stride, pixels.height, kNativePixelFormat, quality);
}

}  // namespace vantrel
