// Large projects for the benchmarks, made by the benchmark itself and never committed: a comic
// of pages that each hold photos of camera size (12 megapixels, about 3 MB of JPEG each), and a
// project of many sample pages. Photos are encoded on every core; each one has its own bytes.
// `cached_project_file` writes a project once into a folder of the build and reuses it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "export/jpeg_encoder.h"
#include "model/records.h"
#include "model/sample_project.h"
#include "project/project_file.h"

namespace bench {

// A camera-like photo: gradients and shapes under a fine grain, so that it compresses as a real
// photograph does (about 3 MB at 4000 x 3000, quality 90). `seed` makes each one different.
inline std::vector<std::uint8_t> camera_photo_jpeg(std::uint32_t seed, std::uint32_t w = 4000,
                                                   std::uint32_t h = 3000, int quality = 90) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  std::uint32_t state = seed * 2654435761u + 12345u;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const int grain = static_cast<int>((state >> 24) % 17) - 8;
      const int cx = static_cast<int>(x) - static_cast<int>(w / 2 + seed * 37 % 500);
      const int cy = static_cast<int>(y) - static_cast<int>(h / 2);
      const bool disc = cx * cx + cy * cy < static_cast<int>(h * h / 9);
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
      p[0] = clamp(static_cast<int>(x * 200 / w) + static_cast<int>(seed * 13 % 50) + grain + (disc ? 40 : 0));
      p[1] = clamp(static_cast<int>(y * 180 / h) + 30 + grain);
      p[2] = clamp(static_cast<int>(((x / 97 + y / 83 + seed) % 3) * 60) + 40 + grain - (disc ? 30 : 0));
    }
  auto jpeg = vantrel::encode_jpeg_rgb(rgb, w, h, quality);
  return jpeg.ok() ? jpeg.value() : std::vector<std::uint8_t>{};
}

// `count` distinct camera photos, encoded on every core.
inline std::vector<vantrel::ImageData> camera_photos(std::uint32_t count, std::uint32_t first_seed = 1) {
  std::vector<vantrel::ImageData> out(count);
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (std::uint32_t i = t; i < count; i += threads) out[i] = vantrel::ImageData(camera_photo_jpeg(first_seed + i));
    });
  for (auto& th : pool) th.join();
  return out;
}

// A comic page of a letter page's size: four photo panels in a 2 x 2 grid, a balloon in each,
// a caption and a lettering, as a finished page of a real comic holds.
inline vantrel::ComicPage photo_comic_page(std::uint64_t number, const vantrel::ImageData* photos, std::size_t count) {
  using namespace vantrel;
  ComicPage page = ComicPage::create(number);
  page.elements.clear();
  for (std::size_t i = 0; i < count; ++i) {
    ComicElement panel = ComicElement::create(ElementKind::Panel, {0, 0});
    panel.frame = {{24.0 + static_cast<double>(i % 2) * 288.0, 24.0 + static_cast<double>(i / 2 % 2) * 372.0},
                   {276.0, 360.0}};
    panel.imageData = photos[i];
    page.elements.push_back(std::move(panel));
  }
  for (std::size_t i = 0; i < count; ++i) {
    ComicElement balloon = ComicElement::create(ElementKind::Balloon, {0, 0});
    balloon.frame.origin = {40.0 + static_cast<double>(i % 2) * 288.0, 50.0 + static_cast<double>(i / 2 % 2) * 372.0};
    balloon.frame.size = {150.0, 70.0};
    balloon.text = "Page " + std::to_string(number) + ", balloon " + std::to_string(i + 1);
    page.elements.push_back(std::move(balloon));
  }
  ComicElement caption = ComicElement::create(ElementKind::Caption, {306, 760});
  caption.text = "Meanwhile, on page " + std::to_string(number) + "...";
  page.elements.push_back(std::move(caption));
  ComicElement sound = ComicElement::create(ElementKind::Lettering, {420, 300});
  sound.text = "KRAKOOM!";
  page.elements.push_back(std::move(sound));
  return page;
}

// `pages` pages, each with `photos_per_page` photos of its own (50 x 4 is the comic of about 600 MiB).
inline vantrel::ComicProject photo_comic_project(std::size_t pages = 50, std::size_t photos_per_page = 4) {
  vantrel::ComicProject project = vantrel::create_sample_project();
  project.title = "Large Photo Comic";
  project.pages.clear();
  const auto photos = camera_photos(static_cast<std::uint32_t>(pages * photos_per_page));
  for (std::size_t p = 0; p < pages; ++p)
    project.pages.push_back(photo_comic_page(p + 1, photos.data() + p * photos_per_page, photos_per_page));
  return project;
}

// `pages` copies of the sample page, each with its own ids (the photos' bytes are shared, as
// duplicated pages share them).
inline vantrel::ComicProject sample_pages_project(std::size_t pages = 200) {
  using namespace vantrel;
  ComicProject project = create_sample_project();
  const ComicPage sample = build_sample_page();
  project.pages.clear();
  for (std::size_t p = 0; p < pages; ++p) {
    ComicPage page = sample;
    page.id = Uuid::random_v4();
    for (ComicElement& e : page.elements) {
      e.id = Uuid::random_v4();
      if (e.artwork) e.artwork->nextBalloonId.reset();
    }
    project.pages.push_back(std::move(page));
  }
  return project;
}

// The folder of generated projects: $VANTREL_BENCH_DATA, or bench-data in the working folder.
inline std::filesystem::path bench_data_dir() {
  const char* env = std::getenv("VANTREL_BENCH_DATA");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::path("bench-data");
  std::filesystem::create_directories(dir);
  return dir;
}

// `name` in the data folder, saved from `make()` the first time and reused after.
template <class Make>
std::filesystem::path cached_project_file(const std::string& name, Make&& make) {
  const std::filesystem::path path = bench_data_dir() / name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return path;
  std::fprintf(stderr, "generating %s ...\n", path.c_str());
  const vantrel::ComicProject project = make();
  const vantrel::Status saved = vantrel::save_project(project, path);
  if (!saved.ok()) std::fprintf(stderr, "could not save %s: %s\n", path.c_str(), saved.error().c_str());
  return path;
}

}  // namespace bench
