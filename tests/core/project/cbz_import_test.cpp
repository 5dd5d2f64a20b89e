#include "project/cbz_import.h"
#include "project/project_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <png.h>
#include <zip.h>
#include <zlib.h>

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

// ---- An archive of overlapping entries: many directory entries that all name one deflated
// stream, so a file of a few kilobytes claims many times its size inflated. Built here by hand,
// small, never committed large.

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

struct ZipMember {
  std::string name;
  std::uint16_t method;  // 0 stored, 8 deflated
  std::uint32_t crc, packed, size;
  std::uint32_t offset;  // of its local header
};

// `before` and `after` are stored as they are; between them `overlapping` entries all point at one
// local entry whose content is `bomb_head` followed by zeros up to `bomb_size` bytes.
std::vector<std::uint8_t> overlapping_cbz(const std::vector<Entry>& before, std::size_t overlapping,
                                          const std::vector<std::uint8_t>& bomb_head, std::size_t bomb_size,
                                          const std::vector<Entry>& after) {
  std::vector<std::uint8_t> out;
  std::vector<ZipMember> members;
  auto local = [&](const std::string& name, std::uint16_t method, std::uint32_t crc, std::uint32_t size,
                   const std::vector<std::uint8_t>& data) {
    ZipMember m{name, method, crc, static_cast<std::uint32_t>(data.size()), size, static_cast<std::uint32_t>(out.size())};
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, 0);
    put16(out, method);
    put16(out, 0);
    put16(out, 0x21);
    put32(out, crc);
    put32(out, m.packed);
    put32(out, size);
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());
    return m;
  };
  auto stored = [&](const Entry& e) {
    const auto crc = static_cast<std::uint32_t>(crc32(0, e.bytes.data(), static_cast<uInt>(e.bytes.size())));
    members.push_back(local(e.name, 0, crc, static_cast<std::uint32_t>(e.bytes.size()), e.bytes));
  };
  for (const Entry& e : before) stored(e);

  std::vector<std::uint8_t> bomb(bomb_size, 0);
  std::copy(bomb_head.begin(), bomb_head.end(), bomb.begin());
  const std::vector<std::uint8_t> packed = test::raw_deflate(bomb, 9);
  const auto crc = static_cast<std::uint32_t>(crc32(0, bomb.data(), static_cast<uInt>(bomb.size())));
  const ZipMember shared = local("bomb.png", 8, crc, static_cast<std::uint32_t>(bomb.size()), packed);
  for (std::size_t i = 0; i < overlapping; ++i) {
    ZipMember m = shared;
    char name[32];
    std::snprintf(name, sizeof name, "m%03zu.png", i);
    m.name = name;
    members.push_back(m);
  }
  for (const Entry& e : after) stored(e);

  const auto directory = static_cast<std::uint32_t>(out.size());
  for (const ZipMember& m : members) {
    put32(out, 0x02014b50);
    put16(out, 20);
    put16(out, 20);
    put16(out, 0);
    put16(out, m.method);
    put16(out, 0);
    put16(out, 0x21);
    put32(out, m.crc);
    put32(out, m.packed);
    put32(out, m.size);
    put16(out, static_cast<std::uint32_t>(m.name.size()));
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, m.offset);
    out.insert(out.end(), m.name.begin(), m.name.end());
  }
  const auto directory_size = static_cast<std::uint32_t>(out.size()) - directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(members.size()));
  put16(out, static_cast<std::uint32_t>(members.size()));
  put32(out, directory_size);
  put32(out, directory);
  put16(out, 0);
  return out;
}

// The head of a PNG file that declares a small image: it passes the header check, so only the
// inflate budget stops the bytes that follow.
std::vector<std::uint8_t> plausible_png_head() {
  std::vector<std::uint8_t> head = tiny_png(5);
  head.resize(33);  // signature and the whole IHDR chunk
  return head;
}

TEST(CbzImport, OverlappingEntriesStopAtTheInflateBudgetKeepingTheImagesBefore) {
  const auto dir = test::scratch_dir("cbz_overlap");
  const auto first = tiny_png(60), second = tiny_jpeg(), late = tiny_png(70);
  constexpr std::size_t kEntryBytes = 1u << 20;  // each overlapping entry inflates to 1 MiB
  constexpr std::uint64_t kBudget = 5u << 20;
  const auto bytes = overlapping_cbz({{"a.png", first}, {"b.jpg", second}}, 40, plausible_png_head(), kEntryBytes,
                                     {{"z.png", late}});
  EXPECT_LT(bytes.size(), 64u << 10);  // 40 MiB claimed by a few kilobytes
  // The fuzzer starts from the same shapes in a small form (a few inflated megabytes per run).
  test::save_corpus("cbz_import", "overlapping.cbz",
                    overlapping_cbz({{"a.png", first}}, 8, plausible_png_head(), 128u << 10, {{"z.png", late}}));
  test::save_corpus("cbz_import", "overlapping-no-image.cbz", overlapping_cbz({}, 8, {}, 128u << 10, {{"z.png", late}}));
  const std::string name = "overlap.cbz";
  test::write_file(dir / name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

  CbzImportCounts counts;
  auto project = import_cbz(dir / name, CbzImportLimits{kBudget}, &counts);
  ASSERT_TRUE(project.ok()) << project.error();
  EXPECT_LE(counts.inflated_bytes, kBudget);
  EXPECT_GT(counts.inflated_bytes, kBudget - kEntryBytes);  // the budget, not the archive, ended it
  // The images read before the budget ran out make the project; the one past it is skipped.
  ASSERT_EQ(project->pages.size(), 2u);
  EXPECT_EQ(panel_bytes(project->pages[0]), first);
  EXPECT_EQ(panel_bytes(project->pages[1]), second);

  // With no image before the budget runs out, the Part's own failure.
  const auto only_bombs = overlapping_cbz({}, 40, plausible_png_head(), kEntryBytes, {{"z.png", late}});
  auto none = import_cbz_bytes(only_bombs, "x", CbzImportLimits{kBudget}, &counts);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "No readable images found inside CBZ archive.");
  EXPECT_LE(counts.inflated_bytes, kBudget);
}

TEST(CbzImport, EntriesThatShowNoImageOrAnOversizedOneAreRefusedFromTheirHead) {
  constexpr std::size_t kEntryBytes = 4u << 20;
  constexpr std::size_t kEntries = 30;
  constexpr std::uint64_t kHeadRead = 64u << 10;  // at most this much of each is inflated
  std::vector<std::uint8_t> huge_png = plausible_png_head();
  for (std::size_t i : {16u, 20u}) {  // 65535 x 65535 pixels: over the decoded-image limit
    huge_png[i] = 0;
    huge_png[i + 1] = 0;
    huge_png[i + 2] = 0xFF;
    huge_png[i + 3] = 0xFF;
  }
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> heads = {
      {"zeros", {}}, {"text", bytes_of("not an image at all")}, {"over the limit", huge_png}};
  const auto late = tiny_png(80);
  for (const auto& [what, head] : heads) {
    SCOPED_TRACE(what);
    const auto bytes = overlapping_cbz({}, kEntries, head, kEntryBytes, {{"z.png", late}});
    CbzImportCounts counts;
    auto project = import_cbz_bytes(bytes, "x", CbzImportLimits{1ull << 30}, &counts);
    ASSERT_TRUE(project.ok()) << project.error();
    ASSERT_EQ(project->pages.size(), 1u);  // the image after them is still read
    EXPECT_EQ(panel_bytes(project->pages[0]), late);
    EXPECT_LE(counts.inflated_bytes, kEntries * kHeadRead + late.size());
  }
}

}  // namespace
}  // namespace vantrel
