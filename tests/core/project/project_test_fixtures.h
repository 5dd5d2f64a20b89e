// Small in-memory projects and hand-built archives for the project file tests.
#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/records.h"

namespace vantrel::test {

// Bytes that do not compress, like a photo file.
inline ImageData random_photo(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return ImageData(std::move(bytes));
}

// Two pages: a panel with a photo, a balloon, and an image with a photo on page 2.
inline ComicProject two_page_project() {
  ComicProject p;
  p.id = Uuid::random_v4();
  p.title = "Two Pages";
  p.createdAt = UtcTimestamp{1'700'000'000, 5};
  p.modifiedAt = UtcTimestamp{1'700'000'100, 0};
  ComicPage one = ComicPage::create(1), two = ComicPage::create(2);
  ComicElement panel = ComicElement::create(ElementKind::Panel, {100, 100});
  panel.set_image(random_photo(3000, 1));
  one.elements = {panel, ComicElement::create(ElementKind::Balloon, {200, 200})};
  ComicElement image = ComicElement::create(ElementKind::Image, {300, 300});
  image.set_image(random_photo(5000, 2));
  two.elements = {image};
  p.pages = {one, two};
  return p;
}

// What a saved and reopened project holds: each photo named by its asset path.
inline ComicProject with_asset_paths(ComicProject p) {
  for (auto& page : p.pages)
    for (auto& e : page.elements)
      if (e.imageData) e.imageStoragePath = "Assets/" + e.id.to_string() + ".image";
  return p;
}

struct ZipEntryFixture {
  std::string name;
  std::string data;
  bool store = false;  // no compression, so that tests can damage the data in place
  std::uint32_t deflate_level = 0;  // 0: libzip's own choice
};

// An archive written by libzip's own writer (test fixtures only).
inline void write_zip(const std::filesystem::path& path, const std::vector<ZipEntryFixture>& entries) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip_open");
  for (const auto& e : entries) {
    zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    zip_int64_t i = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_RAW);
    if (i < 0) throw std::runtime_error("zip_file_add");
    if (e.store) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    if (e.deflate_level) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, e.deflate_level);
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close");
}

}  // namespace vantrel::test
