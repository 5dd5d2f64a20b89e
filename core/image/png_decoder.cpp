// PNG through libpng. libpng reports errors by longjmp, so the C++ objects live in
// the caller's frame and the function holding setjmp touches them only by reference.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "image/raster_decoders.h"

namespace vantrel {
namespace {

// Deflate cannot compress better than 1032 to 1, so a file this many times smaller
// than its raw rows cannot hold them: refused before the bitmap is allocated.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Ancillary chunks (ICC profiles, text) above this size are dropped, not buffered.
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024 * 1024;

struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngSource source;
  std::optional<RgbaBitmap> bitmap;
  std::vector<png_bytep> rows;
};

void png_read_from_span(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > src->bytes.size() - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->bytes.data() + src->pos, length);
  src->pos += length;
}

[[noreturn]] void png_quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_quiet_warning(png_structp, png_const_charp) {}

// Runs every libpng call; returns false when libpng failed or the image is too large.
bool run_png_decode(PngState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s.source, png_read_from_span);
  png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
  png_read_info(s.png, s.info);

  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  if (!image_size_allowed(width, height)) return false;
  const std::uint64_t raw_bytes = static_cast<std::uint64_t>(png_get_rowbytes(s.png, s.info)) * height;
  if (raw_bytes > static_cast<std::uint64_t>(s.source.bytes.size()) * kMaxDeflateRatio) return false;
  // Everything to 8-bit RGBA: palette and low bit depths expanded, tRNS to alpha,
  // 16 bits scaled, grey copied to all three channels, missing alpha opaque.
  png_set_expand(s.png);
  png_set_scale_16(s.png);
  png_set_gray_to_rgb(s.png);
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != static_cast<png_size_t>(width) * 4) return false;

  s.bitmap = allocate_rgba_bitmap(width, height);
  if (!s.bitmap) return false;
  s.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = s.bitmap->row(y);
  png_read_image(s.png, s.rows.data());
  // Read on to IEND so that a file cut after its pixel data still counts as truncated.
  png_read_end(s.png, nullptr);
  return true;
}

}  // namespace

std::optional<RgbaBitmap> decode_png(std::span<const std::uint8_t> bytes) {
  PngState s;
  s.source.bytes = bytes;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
  if (!s.png) return std::nullopt;
  s.info = png_create_info_struct(s.png);
  bool ok = false;
  if (s.info) {
    try {
      ok = run_png_decode(s);
    } catch (const std::bad_alloc&) {
      note_allocation_failure();
      ok = false;
    }
  }
  png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
  if (!ok) return std::nullopt;
  return std::move(s.bitmap);
}

}  // namespace vantrel
