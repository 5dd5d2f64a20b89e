/*
 * Pins how export names are built from a chosen path, by comparing exact strings. Page names keep
 * the directory and put the number between stem and extension, while target paths and display
 * stems follow separate rules for extensions and encoding.
 */
#include "export/file_naming.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PageFileName, StemNumberAndExtension) {
  struct Case {
    const char* chosen;
    std::uint64_t n;
    const char* fallback;
    const char* expected;
  };
  // A bare name gains "./", only the last extension is split off (book.tar.jpeg gives stem
  // book.tar), and a missing or non-UTF-8 stem becomes "comic".
  const Case cases[] = {
      {"/out/comic.png", 1, "png", "/out/comic-page-1.png"},
      {"/out/comic.png", 12, "png", "/out/comic-page-12.png"},
      {"story.png", 3, "png", "./story-page-3.png"},
      {"/out/story", 1, "png", "/out/story-page-1.png"},
      {"/out/story", 1, "jpg", "/out/story-page-1.jpg"},  // a path without extension takes the format's
      {"/out/book.tar.jpeg", 2, "jpg", "/out/book.tar-page-2.jpeg"},
      {"/out/", 4, "png", "/out/comic-page-4.png"},
      {"/out/\xff\xfe.png", 1, "png", "/out/comic-page-1.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_file_name(c.chosen, c.n, c.fallback).string(), c.expected) << c.chosen;
  }
}

TEST(ExportTargetPath, AddsTheFormatsExtensionOnlyWhenMissing) {
  EXPECT_EQ(export_target_path("/o/story", ExportFormat::Jpeg).string(), "/o/story.jpg");
  EXPECT_EQ(export_target_path("/o/story", ExportFormat::Cbz).string(), "/o/story.cbz");
  EXPECT_EQ(export_target_path("/o/story.PDF", ExportFormat::Pdf).string(), "/o/story.PDF");
  EXPECT_EQ(export_target_path("/o/story.png", ExportFormat::Jpeg).string(), "/o/story.png");
}

TEST(Utf8FileStem, LastExtensionDroppedOnlyForUtf8Names) {
  EXPECT_EQ(utf8_file_stem("/a/book.tar.cbz"), "book.tar");
  EXPECT_EQ(utf8_file_stem("/a/漫画.cbz"), "漫画");
  // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte.
  EXPECT_EQ(utf8_file_stem("/a/\xc3\x28.cbz"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
