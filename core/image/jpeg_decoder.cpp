// JPEG through the libjpeg API of libjpeg-turbo, for its message hook: every warning but
// one is refused. libjpeg reports errors by longjmp, so the C++ objects live in the
// caller's frame and the function holding setjmp touches them only by reference.
#include <cstdio>  // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include <bit>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <new>
#include <vector>

#include "image/premultiplied_photo.h"
#include "image/raster_decoders.h"

namespace vantrel {
namespace {

// Progressive files can be built to take endless scans; no real photo comes near this.
constexpr int kMaxScans = 500;

struct JpegErrors {
  jpeg_error_mgr mgr;  // first, so that cinfo->err casts back to this
  std::jmp_buf jump;
};

[[noreturn]] void jpeg_quiet_error(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Stray bytes between markers are common in photos from cameras and editors and
// leave the picture intact: that one warning is accepted. Any other warning (a
// truncated scan, corrupt data) means the file is broken.
void jpeg_message(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code != JWRN_EXTRANEOUS_DATA) jpeg_quiet_error(cinfo);
}

void jpeg_no_output(j_common_ptr) {}

void jpeg_scan_limit(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    jpeg_quiet_error(cinfo);
}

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

struct JpegState {
  std::uint32_t fit_side = 0;  // 0: at full size; else the reduction that still covers this fit
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  jpeg_progress_mgr progress{};
  bool created = false;
  bool cmyk = false;
  J_COLOR_SPACE colour_out = JCS_EXT_RGBA;  // for files that are not CMYK
  std::span<const std::uint8_t> bytes;
  std::optional<RgbaBitmap> bitmap;
  std::vector<JSAMPROW> rows;
};

// Runs every libjpeg call; false when libjpeg failed or the image is too large.
bool run_jpeg_decode(JpegState& s) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  s.created = true;
  s.progress.progress_monitor = jpeg_scan_limit;
  s.cinfo.progress = &s.progress;
  jpeg_mem_src(&s.cinfo, s.bytes.data(), static_cast<unsigned long>(s.bytes.size()));
  jpeg_read_header(&s.cinfo, TRUE);
  s.cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
  s.cinfo.out_color_space = s.cmyk ? JCS_CMYK : s.colour_out;
  // The limits are those of the full image, whatever size it is decoded at.
  if (!image_size_allowed(s.cinfo.image_width, s.cinfo.image_height)) return false;
  s.cinfo.scale_num = 1;
  s.cinfo.scale_denom = jpeg_reduction_for(s.cinfo.image_width, s.cinfo.image_height, s.fit_side);
  jpeg_calc_output_dimensions(&s.cinfo);
  const JDIMENSION width = s.cinfo.output_width, height = s.cinfo.output_height;
  s.bitmap = allocate_rgba_bitmap(width, height);
  if (!s.bitmap) return false;
  s.rows.resize(height);
  jpeg_start_decompress(&s.cinfo);
  if (s.cinfo.output_width != width || s.cinfo.output_height != height || s.cinfo.output_components != 4)
    return false;
  // All row pointers at once: libjpeg then writes straight into the bitmap, with no
  // copy through its own buffer for the rows that upsampling produces together.
  for (JDIMENSION y = 0; y < height; ++y) s.rows[y] = s.bitmap->row(y);
  while (s.cinfo.output_scanline < height) {
    const JDIMENSION line = s.cinfo.output_scanline;
    jpeg_read_scanlines(&s.cinfo, s.rows.data() + line, height - line);
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

// The pixels with libjpeg's output in `colour_out` (CMYK files are converted to straight RGBA here).
std::optional<RgbaBitmap> decode_jpeg_at(std::span<const std::uint8_t> bytes, std::uint32_t fit_side,
                                         J_COLOR_SPACE colour_out, bool& cmyk) {
  if (bytes.empty() || bytes.size() > ULONG_MAX) return std::nullopt;
  JpegState s;
  s.fit_side = fit_side;
  s.colour_out = colour_out;
  s.bytes = bytes;
  s.cinfo.err = jpeg_std_error(&s.errors.mgr);
  s.errors.mgr.error_exit = jpeg_quiet_error;
  s.errors.mgr.emit_message = jpeg_message;
  s.errors.mgr.output_message = jpeg_no_output;
  bool ok = false;
  try {
    ok = run_jpeg_decode(s);
  } catch (const std::bad_alloc&) {
    note_allocation_failure();
    ok = false;
  }
  if (s.created) jpeg_destroy_decompress(&s.cinfo);
  if (!ok) return std::nullopt;
  cmyk = s.cmyk;
  if (s.cmyk) cmyk_to_rgba_in_place(*s.bitmap);
  return std::move(s.bitmap);
}

std::optional<RgbaBitmap> decode_jpeg_at(std::span<const std::uint8_t> bytes, std::uint32_t fit_side) {
  bool cmyk = false;
  return decode_jpeg_at(bytes, fit_side, JCS_EXT_RGBA, cmyk);
}

}  // namespace

unsigned jpeg_reduction_for(std::uint32_t width, std::uint32_t height, std::uint32_t fit_side) {
  if (fit_side == 0 || width == 0 || height == 0 || (width <= fit_side && height <= fit_side)) return 1;
  // The fitted size as reduce_to_fit makes it: round(side x k), k = min(fit / width, fit / height).
  const double k = std::fmin(static_cast<double>(fit_side) / width, static_cast<double>(fit_side) / height);
  const double fit_w = std::fmax(1.0, std::round(width * k)), fit_h = std::fmax(1.0, std::round(height * k));
  for (unsigned denom : {8u, 4u, 2u}) {
    // libjpeg rounds a reduced side up.
    const double w = std::ceil(static_cast<double>(width) / denom), h = std::ceil(static_cast<double>(height) / denom);
    if (w >= fit_w && h >= fit_h) return denom;
  }
  return 1;
}

std::optional<RgbaBitmap> decode_jpeg(std::span<const std::uint8_t> bytes) { return decode_jpeg_at(bytes, 0); }

std::optional<RgbaBitmap> decode_jpeg_reduced(std::span<const std::uint8_t> bytes, std::uint32_t fit_side) {
  return decode_jpeg_at(bytes, fit_side);
}

std::optional<PremultipliedPhoto> decode_jpeg_premultiplied(std::span<const std::uint8_t> bytes) {
  // A JPEG is opaque, and premultiplying an opaque pixel changes nothing: libjpeg writes the
  // native words' byte order directly.
  constexpr J_COLOR_SPACE kNativeWords = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  bool cmyk = false;
  auto bitmap = decode_jpeg_at(bytes, 0, kNativeWords, cmyk);
  if (!bitmap) return std::nullopt;
  if (cmyk) return premultiply_in_place(std::move(*bitmap));
  PremultipliedPhoto photo;
  photo.width = bitmap->width;
  photo.height = bitmap->height;
  photo.pixels = std::move(bitmap->pixels);
  return photo;
}

}  // namespace vantrel
