// Helpers shared by the tests: scratch folders, the seed corpus the fuzzers start from, and
// bitmaps painted pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/rgba_bitmap.h"

namespace vantrel::test {

// A fresh empty folder below the build's test-output folder, unique per call.
std::filesystem::path scratch_dir(std::string_view name);

// Stores bytes as a seed for the named fuzz target (test-output/corpus/TARGET/NAME).
void save_corpus(std::string_view target, std::string_view name, std::span<const std::uint8_t> bytes);
void save_corpus(std::string_view target, std::string_view name, std::string_view text);

// A whole raw deflate stream (no zlib header) of `in` at the given level and memory level.
std::vector<std::uint8_t> raw_deflate(std::span<const std::uint8_t> in, int level, int mem_level = 8);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

// A w x h bitmap whose pixel (x, y) is paint(x, y), four bytes RGBA.
template <class Paint>
RgbaBitmap painted_bitmap(std::uint32_t w, std::uint32_t h, Paint&& paint) {
  RgbaBitmap b;
  b.width = w;
  b.height = h;
  b.pixels.resize(std::size_t{w} * h * 4);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::array<std::uint8_t, 4> px = paint(x, y);
      std::uint8_t* p = b.row(y) + std::size_t{x} * 4;
      for (int c = 0; c < 4; ++c) p[c] = px[c];
    }
  return b;
}

}  // namespace vantrel::test
