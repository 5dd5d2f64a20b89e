#include "export/png_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

namespace vantrel {

namespace {

// Our compression choice: fastest deflate with the Sub filter, which keeps photo areas small
// without the cost of trying every filter on every row.
constexpr int kPngCompressionLevel = 1;
constexpr std::size_t kPngBufferSize = 1u << 20;

struct PngWriteState {
  OutputFile* file = nullptr;             // the bytes go to the file,
  std::vector<std::uint8_t>* memory = nullptr;  // or here
  char message[512] = {};  // first failure; fixed storage because libpng leaves by longjmp
};

void set_message(PngWriteState* st, const char* text) {
  if (st->message[0] == '\0') std::snprintf(st->message, sizeof st->message, "%s", text ? text : "error");
}

void on_png_error(png_structp png, png_const_charp message) {
  auto* st = static_cast<PngWriteState*>(png_get_error_ptr(png));
  set_message(st, message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void on_png_write(png_structp png, png_bytep data, png_size_t length) {
  auto* st = static_cast<PngWriteState*>(png_get_io_ptr(png));
  bool failed = false;
  {
    // Scoped so that the error text is gone before png_error leaves by longjmp.
    if (st->memory) {
      try {
        st->memory->insert(st->memory->end(), data, data + length);
      } catch (const std::bad_alloc&) {
        set_message(st, "Out of memory");
        failed = true;
      }
    } else if (Status written = st->file->write_all(std::span<const std::uint8_t>(data, length)); !written) {
      set_message(st, written.error().c_str());
      failed = true;
    }
  }
  if (failed) png_error(png, st->message);
}

void on_png_flush(png_structp) {}

// Kept free of C++ objects with destructors: libpng may leave it by longjmp.
// Without a `row` buffer the pixels are straight RGBA rows written as they are.
bool encode_rows(png_structp png, png_infop info, const PremultipliedPixels& pixels, std::uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_buffer_size(png, kPngBufferSize);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < pixels.height; ++y) {
    const std::uint8_t* src = pixels.data + y * pixels.stride;
    if (row) {
      premultiplied_row_to_rgba_rounded(src, pixels.width, row);
      png_write_row(png, row);
    } else {
      png_write_row(png, src);
    }
  }
  png_write_end(png, info);
  return true;
}

// `straight`: the pixels are straight RGBA rows, written without conversion.
Status encode_png_to(const PremultipliedPixels& pixels, PngWriteState& state, bool straight = false) {
  if (pixels.width == 0 || pixels.height == 0 || pixels.data == nullptr) {
    return make_error("Invalid image dimensions");
  }
  std::vector<std::uint8_t> row;
  try {
    if (!straight) row.resize(static_cast<std::size_t>(pixels.width) * 4);
  } catch (const std::bad_alloc&) {
    return make_error("Out of memory");
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_png_error, on_png_warning);
  if (!png) return make_error("Cannot create PNG writer");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return make_error("Cannot create PNG writer");
  }
  png_set_write_fn(png, &state, on_png_write, on_png_flush);
  const bool ok = encode_rows(png, info, pixels, straight ? nullptr : row.data());
  png_destroy_write_struct(&png, &info);
  if (!ok) return make_error(state.message[0] ? state.message : "PNG encoding failed");
  return {};
}

}  // namespace

Status write_png(const PremultipliedPixels& pixels, OutputFile& file) {
  PngWriteState state;
  state.file = &file;
  return encode_png_to(pixels, state);
}

Result<std::vector<std::uint8_t>> encode_png(const PremultipliedPixels& pixels) {
  std::vector<std::uint8_t> bytes;
  PngWriteState state;
  state.memory = &bytes;
  if (Status st = encode_png_to(pixels, state); !st) return make_error(st.error());
  return bytes;
}

Result<std::vector<std::uint8_t>> encode_png_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                  std::uint32_t height) {
  if (width == 0 || height == 0 || rgba.size() / 4 / width < height) return make_error("Invalid image dimensions");
  std::vector<std::uint8_t> bytes;
  PngWriteState state;
  state.memory = &bytes;
  const PremultipliedPixels rows{rgba.data(), width, height, static_cast<std::size_t>(width) * 4};
  if (Status st = encode_png_to(rows, state, true); !st) return make_error(st.error());
  return bytes;
}

}  // namespace vantrel
