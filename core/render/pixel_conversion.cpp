/*
 * Undoes premultiplication by lookup: a pixel's alpha selects a run of 256 answers and each colour
 * channel indexes into it. Two tables, one truncating and one rounding, are built on first use and
 * only read afterwards. The whole-raster functions walk the source by its stride, call the
 * truncating row converters and pack the output rows without gaps.
 */
#include "render/pixel_conversion.h"

#include <array>
#include <cstring>

namespace vantrel {

namespace {

// Every (alpha, channel) pair answered once: the per-pixel division would dominate large exports.
using UnpremultiplyTable = std::array<std::uint8_t, 256 * 256>;

// Written as a negated comparison so that NaN also gives 0; converting NaN or an out-of-range
// float to a byte would be undefined.
std::uint8_t clamp_to_byte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v);
}

// Entry a × 256 + c answers channel c under alpha a. Alpha 0 is handled apart because it would
// divide by zero, and alpha 255 because the channel is already straight.
UnpremultiplyTable make_table(bool round_to_nearest) {
  UnpremultiplyTable t{};
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      std::uint8_t out;
      if (a == 0) {
        out = 0;
      } else if (a == 255) {
        out = static_cast<std::uint8_t>(c);
      } else {
        // Adding `a`, half the divisor, before the integer division does the rounding. For c = 64
        // and a = 128, q is 32768 / 256 = 128, while the float branch gets 127.5 and cuts it to
        // 127.
        if (round_to_nearest) {
          // Exact integer form of round(c / (a / 255)), halves away from zero.
          const int q = (2 * c * 255 + a) / (2 * a);
          // A channel above its alpha is not valid premultiplied data, yet it has an entry: c =
          // 200 under a = 100 gives 510, stored as 255.
          out = static_cast<std::uint8_t>(q > 255 ? 255 : q);
        } else {
          out = clamp_to_byte(static_cast<float>(c) / (static_cast<float>(a) / 255.0f));
        }
      }
      t[static_cast<std::size_t>(a) * 256 + static_cast<std::size_t>(c)] = out;
    }
  }
  return t;
}

// The static local is initialised once even when several threads arrive together; the first caller
// waits for all 65,536 entries.
const UnpremultiplyTable& truncating_table() {
  static const UnpremultiplyTable table = make_table(false);
  return table;
}

const UnpremultiplyTable& rounding_table() {
  static const UnpremultiplyTable table = make_table(true);
  return table;
}

// Copying the bytes puts no alignment demand on the row pointer and keeps the word in native
// order, as the shifts in the callers expect.
inline std::uint32_t load_pixel(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void row_to_rgba(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out, const UnpremultiplyTable& t) {
  for (std::uint32_t x = 0; x < width; ++x, out += 4) {
    const std::uint32_t v = load_pixel(row + static_cast<std::size_t>(x) * 4);
    const std::uint32_t a = v >> 24;
    // One alpha serves all three colour channels, so its run is located once per pixel.
    const std::uint8_t* ta = t.data() + a * 256;
    out[0] = ta[(v >> 16) & 0xFF];
    out[1] = ta[(v >> 8) & 0xFF];
    out[2] = ta[v & 0xFF];
    out[3] = static_cast<std::uint8_t>(a);
  }
}

}  // namespace

void premultiplied_row_to_rgba(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out) {
  row_to_rgba(row, width, out, truncating_table());
}

void premultiplied_row_to_rgba_rounded(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out) {
  row_to_rgba(row, width, out, rounding_table());
}

void premultiplied_row_to_rgb(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out) {
  const UnpremultiplyTable& t = truncating_table();
  for (std::uint32_t x = 0; x < width; ++x, out += 3) {
    const std::uint32_t v = load_pixel(row + static_cast<std::size_t>(x) * 4);
    const std::uint32_t a = v >> 24;
    if (a == 255) {  // the common case of a painted page: no table needed
      out[0] = static_cast<std::uint8_t>(v >> 16);
      out[1] = static_cast<std::uint8_t>(v >> 8);
      out[2] = static_cast<std::uint8_t>(v);
      continue;
    }
    // Must be caught before the lookup, whose entries for alpha 0 are all 0 and would turn empty
    // areas black instead of white.
    if (a == 0) {
      out[0] = out[1] = out[2] = 255;
      continue;
    }
    const std::uint8_t* ta = t.data() + a * 256;
    out[0] = ta[(v >> 16) & 0xFF];
    out[1] = ta[(v >> 8) & 0xFF];
    out[2] = ta[v & 0xFF];
  }
}

std::vector<std::uint8_t> premultiplied_to_rgba(const PremultipliedPixels& pixels) {
  const std::size_t row_bytes = static_cast<std::size_t>(pixels.width) * 4;
  std::vector<std::uint8_t> out(row_bytes * pixels.height);
  for (std::uint32_t y = 0; y < pixels.height; ++y) {
    // The source advances by `stride`, which may include padding, and the output by `row_bytes`,
    // so padding is not copied.
    premultiplied_row_to_rgba(pixels.data + y * pixels.stride, pixels.width, out.data() + y * row_bytes);
  }
  return out;
}

std::vector<std::uint8_t> premultiplied_to_rgb(const PremultipliedPixels& pixels) {
  // Three bytes per pixel without row alignment: a width of 5 gives rows of 15 bytes, which a
  // consumer expecting padded rows must allow for.
  const std::size_t row_bytes = static_cast<std::size_t>(pixels.width) * 3;
  std::vector<std::uint8_t> out(row_bytes * pixels.height);
  for (std::uint32_t y = 0; y < pixels.height; ++y) {
    premultiplied_row_to_rgb(pixels.data + y * pixels.stride, pixels.width, out.data() + y * row_bytes);
  }
  return out;
}

}  // namespace vantrel
