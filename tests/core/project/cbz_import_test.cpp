#include "project/cbz_import.h"
#include "project/project_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <png.h>
#include <zip.h>

#include "export/jpeg_encoder.h"
#include "export/stored_zip_writer.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

std::vector<std::uint8_t> tiny_png(std::uint8_t red) {
  std::vector<std::uint8_t> rgba(8 * 8 * 4, 255);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 8;
  image.height = 8;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> tiny_jpeg() {
  std::vector<std::uint8_t> rgb(16 * 16 * 3, 90);
  return encode_jpeg_rgb(rgb, 16, 16, 90).value();
}

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

struct Entry {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Raw names, stored entries, directory order as given.
std::filesystem::path write_stored_archive(const std::filesystem::path& path, const std::vector<Entry>& entries) {
  auto file = OutputFile::create(path);
  EXPECT_TRUE(file.ok());
  StoredZipWriter zip(*file);
  for (const Entry& e : entries) {
    EXPECT_TRUE(zip.begin_entry(e.name, e.bytes).ok());
    EXPECT_TRUE(zip.write_entry_data(e.bytes).ok());
  }
  EXPECT_TRUE(zip.finish().ok());
  EXPECT_TRUE(file->close().ok());
  return path;
}

std::vector<std::uint8_t> panel_bytes(const ComicPage& page) {
  EXPECT_EQ(page.elements.size(), 1u);
  const auto& data = page.elements.at(0).imageData;
  EXPECT_TRUE(data.has_value());
  auto span = data->bytes();
  return {span.begin(), span.end()};
}

TEST(CbzImport, KeepsOnlyReadableImagesInRawNameOrder) {
  const auto png_a = tiny_png(10), png_b = tiny_png(20), png_c = tiny_png(30);
  const auto jpeg = tiny_jpeg();
  auto truncated = tiny_png(40);
  truncated.resize(truncated.size() / 2);
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
  const std::vector<Entry> entries = {
      {"cover.PNG", png_a},
      {"notes.txt", bytes_of("hello")},
      {"extras/", {}},
      {"02.jpeg", jpeg},
      {"03.jpg", truncated},          // damaged: skipped
      {"01.jpg", png_b},              // PNG bytes under a .jpg name: the content counts
      {"art/00.png", bytes_of(svg)},  // SVG text under a .png name decodes too
      {"anim.gif", png_c},            // not an image extension: skipped unread
      {"\xe9t\xe9.png", png_c},       // raw non-UTF-8 name: sorts after every ASCII name
      {"Z.webp", bytes_of("RIFF....WEBPVP8 ")},  // truncated WebP: skipped
      {"back\\", {}},
  };
  const auto dir = test::scratch_dir("cbz_import");
  const auto path = write_stored_archive(dir / "My Comic.cbz", entries);
  test::save_corpus("cbz_import", "mixed.cbz", test::read_file(path));

  auto project = import_cbz(path);
  ASSERT_TRUE(project.ok()) << project.error();
  EXPECT_EQ(project->title, "My Comic");
  EXPECT_EQ(project->formatVersion, 2u);
  ASSERT_EQ(project->pages.size(), 5u);
  // Byte order: "01.jpg" < "02.jpeg" < "art/00.png" < "cover.PNG" < "\xe9t\xe9.png".
  EXPECT_EQ(panel_bytes(project->pages[0]), png_b);
  EXPECT_EQ(panel_bytes(project->pages[1]), jpeg);
  EXPECT_EQ(panel_bytes(project->pages[2]), bytes_of(svg));
  EXPECT_EQ(panel_bytes(project->pages[3]), png_a);
  EXPECT_EQ(panel_bytes(project->pages[4]), png_c);
  for (std::size_t i = 0; i < project->pages.size(); ++i) {
    const ComicPage& page = project->pages[i];
    EXPECT_EQ(page.name, "Page " + std::to_string(i + 1));
    EXPECT_EQ(page.width, 612.0);
    EXPECT_EQ(page.height, 792.0);
    EXPECT_EQ(page.backgroundHex, "#FFFDF9");
    const ComicElement& panel = page.elements.at(0);
    EXPECT_EQ(panel.kind, ElementKind::Panel);
    EXPECT_EQ(panel.frame, (CanvasRect{{24, 24}, {564, 744}}));
    EXPECT_EQ(panel.imageContentMode, ImageContentMode::Fill);
    EXPECT_FALSE(panel.imageStoragePath.has_value());
    EXPECT_EQ(panel.fillHex, "#E9EEF5");
    EXPECT_EQ(panel.strokeWidth, 3.0);
  }
}

TEST(CbzImport, SortsByBytesNotByNumbers) {
  // Deflated entries written by libzip, in an order the sort must undo.
  const auto dir = test::scratch_dir("cbz_sort");
  const auto path = dir / "book.tar.cbz";
  const char* names[] = {"p2.jpg", "p10.jpg", "P9.jpg", "p1.jpg"};
  std::vector<std::vector<std::uint8_t>> contents;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  for (int i = 0; i < 4; ++i) contents.push_back(tiny_png(static_cast<std::uint8_t>(50 + i)));
  for (int i = 0; i < 4; ++i) {
    zip_source_t* src = zip_source_buffer(za, contents[i].data(), contents[i].size(), 0);
    zip_int64_t idx = zip_file_add(za, names[i], src, 0);
    ASSERT_GE(idx, 0);
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
  }
  ASSERT_EQ(zip_close(za), 0);
  test::save_corpus("cbz_import", "deflated.cbz", test::read_file(path));

  auto project = import_cbz(path);
  ASSERT_TRUE(project.ok()) << project.error();
  EXPECT_EQ(project->title, "book.tar");
  ASSERT_EQ(project->pages.size(), 4u);
  // P9 (upper case first), p1, p10, p2.
  EXPECT_EQ(panel_bytes(project->pages[0]), contents[2]);
  EXPECT_EQ(panel_bytes(project->pages[1]), contents[3]);
  EXPECT_EQ(panel_bytes(project->pages[2]), contents[1]);
  EXPECT_EQ(panel_bytes(project->pages[3]), contents[0]);
}

TEST(CbzImport, ErrorTexts) {
  const auto dir = test::scratch_dir("cbz_errors");
  auto missing = import_cbz(dir / "absent.cbz");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Cannot open CBZ: No such file or directory");

  test::write_file(dir / "junk.cbz", "PK but not a zip archive at all");
  auto junk = import_cbz(dir / "junk.cbz");
  ASSERT_FALSE(junk.ok());
  EXPECT_EQ(junk.error().rfind("Invalid CBZ archive: ", 0), 0u) << junk.error();

  const auto texts = write_stored_archive(dir / "texts.cbz", {{"a.txt", bytes_of("x")}, {"b.xml", bytes_of("<a/>")}});
  auto none = import_cbz(texts);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "No readable images found inside CBZ archive.");

  auto empty = write_stored_archive(dir / "empty.cbz", {});
  EXPECT_EQ(import_cbz(empty).error(), "No readable images found inside CBZ archive.");

  // Neither a FIFO (whose open must not wait for a writer) nor a folder is an archive.
  ASSERT_EQ(::mkfifo((dir / "pipe.cbz").c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "folder.cbz");
  for (const char* name : {"pipe.cbz", "folder.cbz"}) {
    auto refused = import_cbz(dir / name);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Cannot open CBZ: not a regular file") << name;
  }
}

TEST(CbzImport, TitleFallsBackWhenTheStemIsNotUtf8) {
  const auto dir = test::scratch_dir("cbz_title");
  const auto path = write_stored_archive(dir / "\xff\xfe.cbz", {{"a.png", tiny_png(1)}});
  auto project = import_cbz(path);
  ASSERT_TRUE(project.ok()) << project.error();
  EXPECT_EQ(project->title, "Imported CBZ");
}

TEST(CbzImport, FromMemoryMatchesTheFile) {
  const auto dir = test::scratch_dir("cbz_memory");
  const auto path = write_stored_archive(dir / "m.cbz", {{"b.png", tiny_png(2)}, {"a.png", tiny_png(3)}});
  const std::string bytes = test::read_file(path);
  auto project = import_cbz_bytes(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "m");
  ASSERT_TRUE(project.ok()) << project.error();
  ASSERT_EQ(project->pages.size(), 2u);
  EXPECT_EQ(panel_bytes(project->pages[0]), tiny_png(3));
  EXPECT_FALSE(import_cbz_bytes({}, "x").ok());
}

TEST(CbzImport, OpenProjectRoutesComicArchivesInAnyCase) {
  const auto dir = test::scratch_dir("cbz_open");
  const auto path = write_stored_archive(dir / "Shout.CBZ", {{"1.png", tiny_png(9)}, {"2.png", tiny_png(8)}});
  auto opened = open_project(path);
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened->source, ProjectSource::ComicArchive);
  EXPECT_FALSE(opened->is_save_target);
  EXPECT_EQ(opened->project.title, "Shout");
  EXPECT_EQ(opened->project.pages.size(), 2u);

  const auto texts = write_stored_archive(dir / "t.cbz", {{"a.txt", bytes_of("x")}});
  auto failed = open_project(texts);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "No readable images found inside CBZ archive.");
}

}  // namespace
}  // namespace vantrel
